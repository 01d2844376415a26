// aviplay on the module harness, over clip lists and AVI clips the tests write under dat/aviplay/.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/file_fixture.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "modules/module_harness.h"
#include "modules/picture/aviplay/aviplay.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "modules/picture/picture_fixture.h"
#include "os/media_fixtures.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// A raw clip of the frames' colours under dat/aviplay/ (pixel (x, y) of frame n: colour n ^ (x + 16 y)).
inline void write_clip(const std::string& name, int32_t w, int32_t h, std::vector<uint32_t> colours,
                       int32_t rate = 25) {
    AviFixture f;
    f.width = w;
    f.height = h;
    f.rate = rate;
    f.scale = 1;
    f.colours = std::move(colours);
    std::filesystem::create_directories("dat/aviplay");
    ASSERT_TRUE(write_avi("dat/aviplay/" + name, f)) << name;
}

// n frames whose colours count up in the red byte: frame k is (k << 16).
inline std::vector<uint32_t> counting_frames(int32_t n) {
    std::vector<uint32_t> c;
    for (int32_t k = 0; k < n; ++k) c.push_back(uint32_t(k) << 16);
    return c;
}

inline InputEvent key(uint8_t k, const char* mods = "", int32_t type = INPUT_KEY_DOWN) {
    InputEvent ev{};
    const std::string m = mods;
    ev.type = type;
    ev.key = k;
    ev.lctrl = m.find('c') != std::string::npos;
    ev.rctrl = m.find('r') != std::string::npos;
    ev.lalt = m.find('a') != std::string::npos;
    ev.shift = m.find('s') != std::string::npos;
    ev.ctrl = ev.lctrl || ev.rctrl;
    ev.alt = ev.lalt;
    return ev;
}

class AviplayTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;

    void SetUp() override {
        GUI_SHOWN = 0;
        harness_set_time(0);
    }
    void TearDown() override {
        harness_close(&h);
        GUI_SHOWN = 0;
    }

    void list(const std::string& text) { write_file("dat/aviplay/list.txt", text); }
    bool open(int32_t w = 160, int32_t hgt = 120, std::vector<std::string> extra = {}) {
        std::vector<std::string> lines = {"source_aviplay"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        return harness_open(&h, "aviplay", w, hgt, lines);
    }
    AviplayState* st(int row) { return static_cast<AviplayState*>(harness_row_state(&h, row)); }
    static ClipEntry& clip(int i) { return aviplay::bank.clips[i]; }
    static int count() { return aviplay::bank.clip_count; }
    static int users(int i) { return std::atomic_ref<int32_t>(aviplay::bank.clips[i].users).load(); }
    uint32_t pixel(int row, int x, int y) { return harness_frame(&h, row)[y * FRAME_WIDTH + x] & 0xFFFFFF; }
    void parse(int row, const std::string& line) { harness_parse(&h, row, line.c_str()); }
    void press(int row, uint8_t k, const char* mods = "") { harness_input(&h, row, key(k, mods)); }
    // Ticks the row at the show time (20 ms a tick, as the frame loop does).
    void tick_at(int row, int32_t ms) {
        harness_set_time(ms);
        harness_tick(&h, row, 20);
    }
};

} // namespace tv::test
