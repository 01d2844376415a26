// The GUI on an in-memory 1024 x 768 surface, in a temporary folder that holds a small test font
// under dat/, with no panel registered and the dirty list empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui/gui_main.h"
#include "gui/panel.h"
#include "platform/dirty_rects.h"
#include "platform/input_devices.h"
#include "platform/windows.h"

namespace tv::test {

// Glyph g, row r: a fixed mixed pattern, so that every glyph draws differently; 32 and 255 blank.
inline std::string gui_test_font() {
    std::string font(2048, '\0');
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 8; ++r)
            font[size_t(g) * 8 + r] = (g == 32 || g == 255) ? 0 : char((g * 37 + r * 11 + 1) & 0xFF);
    return font;
}

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file("dat/tarvelin/gui/guidev4.fnt", gui_test_font());
        gui_init(0);
        // Without the setup screen: no panel, no printed cell.
        panel_release_all();
        gui_cells_clear(0, 0, CELLS.cols, CELLS.rows);
        GUI_KEYS_TAKEN = 0;
        GUI.target = surface.data();
        GUI.pitch = 1024 * 4;
        DIRTY_COUNT = 0;
        FULL_REDRAW = 0;
        INPUT_EVENT = InputEvent{};
    }
    void TearDown() override { gui_shutdown(); }

    uint32_t at(int32_t x, int32_t y) const { return surface[size_t(y) * 1024 + x]; }
    void clear_surface(uint32_t v = 0) { std::fill(surface.begin(), surface.end(), v); }
    // The rows of the picture at (x, y), one character a pixel through the legend.
    void expect_picture(int32_t x, int32_t y, const std::vector<std::string>& rows,
                        const std::map<char, uint32_t>& legend) const {
        for (size_t j = 0; j < rows.size(); ++j)
            for (size_t i = 0; i < rows[j].size(); ++i)
                EXPECT_EQ(at(x + int32_t(i), y + int32_t(j)), legend.at(rows[j][i]))
                    << "pixel " << x + int32_t(i) << "," << y + int32_t(j);
    }
    // Dirty rectangles reported since the list was last emptied.
    std::vector<DirtyRect> dirty() const {
        return std::vector<DirtyRect>(DIRTY_RECTS, DIRTY_RECTS + DIRTY_COUNT);
    }

    TempFolder folder;
    std::vector<uint32_t> surface = std::vector<uint32_t>(1024 * 768, 0);
};

// One registered panel over the whole surface for the widgets under test, with the GUI hooks put
// back after each test.
class GuiPanelTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        panel_init(&panel, "TEST", 0, 0, 128, 96);
        panel_register(&panel);
        saved_hooks = GUI_HOOKS;
    }
    void TearDown() override {
        GUI_HOOKS = saved_hooks;
        // The widget records were the test's own: a test that ended before finish() leaves them.
        panel.first = nullptr;
        GuiTest::TearDown();
    }
    // The end of a test: the widgets' pictures and the panel's nodes go while the records still exist.
    void finish() { panel_release(&panel); }
    void add(int32_t cx, int32_t cy, void* record, int32_t kind) {
        panel_add_widget(&panel, cx, cy, record, kind);
    }
    void open() {
        panel_prepare(&panel);
        panel_open(&panel);
    }
    void frame() { gui_draw(surface.data(), 4096); }
    // The glyphs of n cells of row cy from cell cx; with n of -1 up to the first cell never printed.
    std::string cells_text(int32_t cx, int32_t cy, int32_t n = -1) {
        std::string s;
        for (int32_t x = cx;
             x < CELLS.cols && (n < 0 ? CELLS.want_char[cy * CELLS.cols + x] != 255 : x < cx + n); ++x)
            s += char(CELLS.want_char[cy * CELLS.cols + x]);
        return s;
    }
    void mods(uint8_t lctrl, uint8_t lalt) {
        INPUT_EVENT.lctrl = lctrl;
        INPUT_EVENT.lalt = lalt;
    }
    Panel panel{};
    GuiHooks saved_hooks{};
};

// A pointer event at surface position (x, y) through the GUI's pointer entry.
inline void gui_pointer_at(int32_t x, int32_t y, bool left, bool pressed = false, int32_t wheel = 0,
                           bool right = false, bool right_pressed = false) {
    gui_pointer(x, y, left, right, pressed, right_pressed, wheel, 0);
}

} // namespace tv::test
