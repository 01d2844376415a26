// The live control screen on a small engine: two sources loaded, the screen built on its in-memory
// surface with the test font, a fixed clock, and the pointer and keys handed over as the key
// processing and the pointer poll hand them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../engine/small_engine.h"
#include "../gui/gui_fixture.h"
#include "base/mixer_flags.h"
#include "base/show_time.h"
#include "control/event.h"
#include "gui/gui_main.h"
#include "gui_live/live_screen.h"
#include "modules/module_table.h"
#include "platform/display_settings.h"

namespace tv::test {

class LiveScreenTest : public SmallEngineTest {
  protected:
    std::vector<const char*> extra_lines() const override { return {"source_black", "source_copper"}; }
    void SetUp() override {
        SmallEngineTest::SetUp();
        write_file("dat/tarvelin/gui/guidev4.fnt", gui_test_font());
        content();
        module_pfx_init();
        LIVE_CLOCK = [] { return 12 * 3600 + 34 * 60 + 56; };
        MIXER_LAYOUT = 0;
        ASSERT_TRUE(live_screen_start());
        SHOW_TIME_MS = 1000;
    }
    void TearDown() override {
        live_screen_release();
        MIXER_LAYOUT = 0;
        SmallEngineTest::TearDown();
    }
    // Files the screen loads besides the test font.
    virtual void content() {}
    // The screen's pictures and font as tvcontent made them, in place of the test font.
    static void copy_gui_pack() {
        const std::filesystem::path pack =
            std::filesystem::path(TV_BUILD_DIR) / "content" / "pack" / "tarvelin" / "gui";
        std::filesystem::create_directories("dat/tarvelin/gui/live");
        for (const auto& f : std::filesystem::directory_iterator(pack / "live"))
            std::filesystem::copy_file(f.path(),
                                       std::filesystem::path("dat/tarvelin/gui/live") / f.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(pack / "guidev4.fnt", "dat/tarvelin/gui/guidev4.fnt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void frame() { live_screen_draw(); }
    uint32_t at(int32_t x, int32_t y) const {
        return LIVE_SURFACE[size_t(y) * GUI_SURFACE_WIDTH + x] & 0xFFFFFF;
    }
    // The lit pixels of the information panel's 148 x 35 window.
    int32_t info_window_ink() const {
        int32_t lit = 0;
        for (int32_t y = 0; y < 35; ++y)
            for (int32_t x = 0; x < 148; ++x)
                lit += at(LIVE_INFO_X * 8 + 2 + x, LIVE_INFO_Y * 8 + 12 + y) != 0;
        return lit;
    }
    // A click: press and release at (x, y).
    void click(int32_t x, int32_t y, bool right = false) {
        gui_pointer(x, y, !right, right, !right, right, 0, 0);
        gui_pointer(x, y, 0, 0, 0, 0, 0, 0);
    }
    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        gui_pointer(x0, y0, 1, 0, 1, 0, 0, 0);
        gui_pointer(x1, y1, 1, 0, 0, 0, 0, 0);
        gui_pointer(x1, y1, 0, 0, 0, 0, 0, 0);
    }
    void key(int32_t function) {
        const uint8_t scan = function <= 10 ? uint8_t(0x3B + function - 1) : function == 11 ? 0x57 : 0x58;
        gui_key(1, 0, scan, 0, 0, 0);
    }
    // The newest event's key and value, "" when the list is empty.
    static std::string newest_event() {
        if (EVENT_HEAD == EVENT_FIRST || !EVENT_HEAD->next) return "";
        const Event* e = EVENT_HEAD->next;
        return std::string(e->key ? e->key : "") + "=" + (e->value ? e->value : "") +
               (e->done ? " done" : "");
    }
    static int32_t module_index(const char* name) {
        for (int32_t m = 0; m < MODULE_COUNT; ++m)
            if (MODULE_TABLE[m].name && std::strcmp(MODULE_TABLE[m].name, name) == 0) return m;
        return -1;
    }
};

// The same with the pictures and the font that tvcontent made.
class LiveScreenContentTest : public LiveScreenTest {
  protected:
    void content() override { copy_gui_pack(); }
};

} // namespace tv::test
