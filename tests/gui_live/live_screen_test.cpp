#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "control/midi_inputs.h"
#include "control/midi_monitor.h"
#include "gfx/picture_ops.h"
#include "gui/gui_hooks.h"
#include "gui_live/combo_save.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "live_fixture.h"
#include "mixer/mixer_state.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_settings.h"

namespace tv {
namespace {

using test::LiveScreenTest;

TEST_F(LiveScreenTest, BuilderRegistersEveryPanelWithItsWidgets) {
    frame();
    EXPECT_TRUE(LIVE_VIEW.visible && LIVE_TOP.visible && LIVE_STATUS.visible && LIVE_ROW_TABS_PANEL.visible);
    EXPECT_EQ(LIVE_SLOTS[1].panel, &LIVE_FADER[0]);
    EXPECT_EQ(LIVE_SLOTS[3].panel, &LIVE_MASTER);
    EXPECT_TRUE(LIVE_FADER[0].visible && LIVE_FADER[1].visible && LIVE_MASTER.visible);
    EXPECT_TRUE(LIVE_ROW_FRAME[0].visible && !LIVE_ROW_FRAME[1].visible);
    EXPECT_TRUE(LIVE_PFX_FRAME[0].visible && !LIVE_PFX_FRAME[3].visible);
    EXPECT_TRUE(LIVE_PAGE[0].visible);
    auto count = [](const Panel& p) {
        int n = 0;
        for (WidgetNode* w = p.first; w; w = w->next) ++n;
        return n;
    };
    EXPECT_EQ(count(LIVE_VIEW), 5);
    EXPECT_EQ(count(LIVE_TOP), 8);
    EXPECT_EQ(count(LIVE_STATUS), 14);
    EXPECT_EQ(count(LIVE_FADER[0]), 37); // the mixer background, map 3rd and invert are fader 1's
    EXPECT_EQ(count(LIVE_FADER[1]), 34);
    EXPECT_EQ(count(LIVE_PAGE[1]), 145); // the painter, 15 knob groups of 4, 60 others, 24 shared
    EXPECT_EQ(count(LIVE_ROW_FRAME[0]), 16);
    EXPECT_EQ(count(LIVE_ROW_FRAME[4]), 8);
    EXPECT_EQ(count(LIVE_PFX_FRAME[2]), 4);
    ASSERT_NE(live_panel_node(&LIVE_VIEW, &LIVE_VIEW_TABS), nullptr);
    EXPECT_EQ(live_panel_node(&LIVE_VIEW, &LIVE_VIEW_TABS)->y, 60);
    // The status texts sit at the bottom row, inside the surface.
    EXPECT_EQ(LIVE_TOP.y + 33, 95);
    EXPECT_LE(LIVE_TOP.x + 144 + 4, 128);
}

TEST_F(LiveScreenTest, ViewTabsAndFunctionKeysSetTheView) {
    struct Case {
        int tab;
        bool by_key;
        int layout;
    };
    const Case cases[] = {{1, false, 7}, {2, false, 6}, {3, true, 5}, {4, false, 1},
                          {5, true, 2},  {6, false, 3}, {7, true, 4}, {0, false, 0}};
    const int32_t left[8] = {0, 56, 113, 164, 215, 284, 353, 422};
    for (const Case& c : cases) {
        if (c.by_key)
            key(c.tab + 1);
        else
            click(3 + left[c.tab] + 4, 60 * 8 + 3 + 4);
        EXPECT_EQ(MIXER_LAYOUT, c.layout) << "tab " << c.tab;
        EXPECT_EQ(LIVE_VIEW_TABS.selected, c.tab);
    }
    // The selected tab again changes nothing, not even the dirty flag.
    frame();
    ASSERT_EQ(LIVE_PREVIEW_DIRTY, 0);
    key(1);
    EXPECT_EQ(LIVE_PREVIEW_DIRTY, 0);
}

TEST_F(LiveScreenTest, ThePreviewScalesAnyFrameSizeIntoItsPlace) {
    const int32_t w0 = FRAME_WIDTH, h0 = FRAME_HEIGHT;
    struct Case {
        int32_t w, h;
    } cases[] = {{160, 120}, {1, 1}, {40, 30}, {160, 7}};
    for (const Case& c : cases) {
        FRAME_WIDTH = c.w;
        FRAME_HEIGHT = c.h;
        for (int32_t i = 0; i < c.w * c.h; ++i) OUTPUT_FRAME[i] = uint32_t(i * 7919) & 0xFFFFFF;
        frame();
        for (auto [px, py] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 100}})
            EXPECT_EQ(at(px, py), OUTPUT_FRAME[size_t(py * c.h / 480) * c.w + px * c.w / 640])
                << c.w << "x" << c.h << " at " << px << "," << py;
    }
    FRAME_WIDTH = w0;
    FRAME_HEIGHT = h0;
}

TEST_F(LiveScreenTest, QuitButtonAsksUnlessFastquit) {
    const int32_t qx = (LIVE_RIGHT_X + 44) * 8, qy = LIVE_STATUS_Y * 8;
    struct Case {
        bool fastquit;
        int start;
        int dx, dy;
        int expected;
    };
    const Case cases[] = {
        {false, 0, 5, 5, 1},   // asks
        {true, 0, 5, 5, 2},    // "fastquit" skips the question
        {false, 1, 3, 27, 2},  // yes
        {false, 1, 19, 27, 0}, // no
        {false, 1, 11, 27, 1}, // between the answers: still asking
        {false, 1, 5, 5, 1},   // on the button: still asking
    };
    for (const Case& c : cases) {
        config_clear();
        if (c.fastquit) config_add_line("fastquit");
        QUIT_STATE = c.start;
        click(qx + c.dx, qy + c.dy);
        EXPECT_EQ(QUIT_STATE.load(), c.expected)
            << c.fastquit << " " << c.start << " " << c.dx << "," << c.dy;
    }
    QUIT_STATE = 0;
}

TEST_F(LiveScreenTest, FrameRateGraphColours) {
    Picture graph{};
    ASSERT_TRUE(gfx_pic_alloc(&graph, 80, 31));
    auto column = [&graph](int32_t row) { return graph.pixels32()[size_t(30 - row) * 80 + 79] & 0xFFFFFF; };
    // 31.9: every row lit in entry 31 blended toward entry 32 by 115 / 127.
    live_fps_graph_step(&graph, 31.9f);
    const uint32_t lit = 212u + (255 - 212) * 115 / 127;
    const uint32_t expect = lit << 16 | 255u << 8 | (213u + (255 - 213) * 115 / 127);
    for (int32_t r = 0; r < 31; ++r) EXPECT_EQ(column(r), expect) << r;
    // 32.0: the white column, the older one moved left.
    live_fps_graph_step(&graph, 32.0f);
    for (int32_t r = 0; r < 31; ++r) EXPECT_EQ(column(r), 0xFFFFFFu) << r;
    EXPECT_EQ(graph.pixels32()[78] & 0xFFFFFF, expect);
    // 15.5: rows 0..15 in the blend of entries 15 and 16, row 16 from grey, the rest grey.
    live_fps_graph_step(&graph, 15.5f);
    uint8_t rgb[3];
    live_fps_colour(15.5f, rgb);
    EXPECT_EQ(column(15), uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
    EXPECT_EQ(rgb[0], 255 - (255 - 232) * 64 / 127);
    EXPECT_EQ(column(17), 0x404040u);
    gfx_pic_free(&graph);
}

TEST_F(LiveScreenTest, FaderDragMovesTheFaderAndTheListPicksItsTransition) {
    frame();
    MIXER.fader_pos[0] = 0;
    // Fader 1's slider: cells (1, 1) of the panel in the second slot, 5 x 8 cells.
    const int32_t x = 8 + 20, top = (LIVE_MIXER_Y + 1) * 8;
    drag(x, top + 60, x, top + 2);
    EXPECT_GT(MIXER.fader_pos[0], 200);
    const int32_t high = MIXER.fader_pos[0];
    drag(x, top + 2, x, top + 40);
    EXPECT_LT(MIXER.fader_pos[0], high);
    // The list: "add" at (5, 0) of the list at (1, 11).
    click((1 + 5) * 8 + 4, (LIVE_MIXER_Y + 11) * 8 + 4);
    EXPECT_STREQ(MIXER.trans[0].name, "add");
    EXPECT_EQ(newest_event().rfind("fader=add", 0), 0u) << newest_event();
}

TEST_F(LiveScreenTest, PipelineDropsThatTouchAnotherBoxAreRefused) {
    PfxSettings s = PFX_EDIT;
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        s.order[i] = PFX_EFFECT_COUNT - 1 - i;
        s.pipeline[i] = PfxBox{0, 353 - 7 * i};
    }
    s.pipeline[1] = PfxBox{200, 100};
    s.pipeline[2] = PfxBox{0, 100 + 3};
    struct Case {
        int x, y;
        bool conflict;
    };
    const int32_t w1 = LIVE_EFFECT_NAMES[1].width;
    const Case cases[] = {
        {200, 100, true},             // the y of another box
        {200 + 1, 353 - 7 * 5, true}, // the same y as effect 5
        {200, 100 + 9, true},         // touching effect 1's bottom edge
        {200 - w1 - 1, 94, true},     // touching its left side
        {300, 60, false},             // free
    };
    for (const Case& c : cases)
        EXPECT_EQ(live_pipeline_conflict(s, 0, c.x, c.y), c.conflict) << c.x << "," << c.y;
    s.pipeline[0] = PfxBox{300, 60};
    live_pipeline_sort(&s);
    for (int32_t k = 0; k + 1 < PFX_EFFECT_COUNT; ++k)
        EXPECT_LT(s.pipeline[s.order[k]].y, s.pipeline[s.order[k + 1]].y) << k;
}

TEST_F(LiveScreenTest, PipelineDragMovesABoxAndReordersTheChannel) {
    PfxSettings& s = *PFX_CHANNEL[0];
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i) {
        s.order[i] = i;
        s.pipeline[i] = PfxBox{(i % 2) * 180, (i / 2) * 10};
    }
    frame();
    key(11);
    frame();
    ASSERT_TRUE(LIVE_PAGE[2].visible);
    const int32_t ox = LIVE_RIGHT_X * 8 + 8, oy = (LIVE_CHANNEL_FRAME_Y + 1) * 8 + 31;
    struct Case {
        int effect, to_x, to_y; // pointer target in area pixels (the grab point is (1, 1) of the box)
        int want_x, want_y;
    };
    const Case cases[] = {
        {0, 101, 331, 100, 330}, // a free place: effect 0 goes last
        {1, 101, 21, 180, 0},    // the y of effect 5: refused
        {2, 1000, 351, 0, 350},  // beyond the right edge: stops at 360 - w
    };
    for (const Case& c : cases) {
        const PfxBox from = s.pipeline[c.effect];
        drag(ox + from.x + 1, oy + from.y + 1, ox + c.to_x, oy + c.to_y);
        const int32_t want_x = c.to_x >= 1000 ? 360 - LIVE_EFFECT_NAMES[c.effect].width : c.want_x;
        EXPECT_EQ(s.pipeline[c.effect].x, want_x) << c.effect;
        EXPECT_EQ(s.pipeline[c.effect].y, c.want_y) << c.effect;
    }
    EXPECT_EQ(s.order[PFX_EFFECT_COUNT - 1], 2);
    EXPECT_EQ(s.order[PFX_EFFECT_COUNT - 2], 0);
    EXPECT_EQ(s.order[0], 1);
}

TEST_F(LiveScreenTest, SourceMenuPutsAModuleOnTheRowAndRecordsIt) {
    frame();
    const int32_t black = module_index("black"), copper = module_index("copper");
    ASSERT_GE(black, 0);
    ASSERT_GE(copper, 0);
    // The source list at cell (2, 1) of the row frame: entries in columns of four.
    const int32_t lx = (LIVE_RIGHT_X + 2) * 8, ly = (LIVE_ROW_FRAME_Y + 1) * 8;
    int32_t entry_black = black < copper ? 0 : 1, entry_copper = 1 - entry_black;
    click(lx + 4, ly + entry_copper * 8 + 4);
    EXPECT_EQ(LAYER_SLOTS[0].module, copper);
    EXPECT_EQ(newest_event(), "source=down,copper done");
    frame();
    EXPECT_EQ(LIVE_ROW_FRAME[0].first != nullptr, true);
    // F2 moves the edit to row 1; F2 again changes nothing; the list there puts black on row 1.
    key(2);
    EXPECT_EQ(GUI_EDIT_ROW, 1);
    EXPECT_TRUE(LIVE_ROW_FRAME[1].visible && !LIVE_ROW_FRAME[0].visible);
    click(lx + 4, ly + entry_black * 8 + 4);
    EXPECT_EQ(LAYER_SLOTS[1].module, black);
    EXPECT_EQ(LAYER_SLOTS[0].module, copper);
    // "none" empties the row (the name text shows it from the frame after the module's first).
    frame();
    frame();
    click((LIVE_RIGHT_X + 12) * 8 + 4, (LIVE_ROW_FRAME_Y + 6) * 8 + 4);
    EXPECT_EQ(LAYER_SLOTS[1].module, -1);
    key(1);
    EXPECT_EQ(GUI_EDIT_ROW, 0);
}

TEST_F(LiveScreenTest, ChannelSwitchKeepsEachChannelsEdits) {
    frame();
    // The gray toggle of effects page 1 at (33, 3) of the page (page at row 1 of the frame).
    const int32_t gx = (LIVE_RIGHT_X + 33) * 8 + 4, gy = (LIVE_CHANNEL_FRAME_Y + 1 + 3) * 8 + 4;
    click(gx, gy);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 1);
    key(6);
    EXPECT_EQ(GUI_EDIT_CHANNEL, 1);
    EXPECT_EQ(PFX_CHANNEL[1]->nega, 0);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 1);
    key(5);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 1);
    EXPECT_EQ(PFX_CHANNEL[1]->nega, 0);
}

TEST_F(LiveScreenTest, CombosPageWithoutStoredCombosIgnoresClicksAndDeleteClearsMarks) {
    frame();
    key(12);
    frame();
    frame();
    ASSERT_TRUE(LIVE_PAGE[3].visible);
    EXPECT_TRUE(live_combo_grid_empty());
    // The first icon of the grid at (1, 1) of the page: black, and neither button marks it.
    const int32_t gx = (LIVE_RIGHT_X + 1) * 8 + 10, gy = (LIVE_CHANNEL_FRAME_Y + 2) * 8 + 10;
    EXPECT_EQ(at(gx, gy), 0u);
    click(gx, gy, true);
    click(gx, gy);
    EXPECT_EQ(PFX_RUNTIME[0].combo_marks[0], 0);
    // Marks of the shown page go with "delete"; another page's stay.
    PFX_RUNTIME[0].combo_page = 2;
    PFX_RUNTIME[0].delete_marks[100] = PFX_RUNTIME[0].delete_marks[149] = PFX_RUNTIME[0].delete_marks[150] =
        1;
    click((LIVE_RIGHT_X + 38) * 8 + 12, (LIVE_CHANNEL_FRAME_Y + 1 + 48) * 8 + 4);
    EXPECT_EQ(PFX_RUNTIME[0].delete_marks[100] + PFX_RUNTIME[0].delete_marks[149], 0);
    EXPECT_EQ(PFX_RUNTIME[0].delete_marks[150], 1);
    // Switching the manual fade off stops a running fade.
    PFX_RUNTIME[0].morph_pos_external = 1;
    PFX_RUNTIME[0].morph_running = 1;
    PFX_RUNTIME[0].morph_pos = 90;
    frame();
    click((LIVE_RIGHT_X + 28) * 8 + 4, (LIVE_CHANNEL_FRAME_Y + 1 + 50) * 8 + 4);
    EXPECT_EQ(PFX_RUNTIME[0].morph_pos_external, 0);
    EXPECT_EQ(PFX_RUNTIME[0].morph_running, 0);
    EXPECT_EQ(PFX_RUNTIME[0].morph_pos, 0);
    PFX_RUNTIME[0] = PfxRuntime{};
}

// A stored combo shows its icon in its page's grid, and a click puts it on the edited channel.
TEST_F(LiveScreenTest, AStoredCombosIconShowsOnItsPageAndAClickPutsItOnTheChannel) {
    ComboSlot& slot = COMBO_SLOTS[52]; // page 2, third icon
    slot.used = 1;
    mem_alloc(&slot.settings, sizeof(PfxSettings));
    ASSERT_NE(slot.settings, nullptr);
    *slot.settings = *PFX_CHANNEL[0];
    slot.settings->nega = 1;
    uint32_t* icon = reinterpret_cast<uint32_t*>(gfx_pic_alloc(&slot.icon, 64, 24));
    ASSERT_NE(icon, nullptr);
    std::fill(icon, icon + 64 * 24, 0x00C03010u);
    frame();
    key(12);
    PFX_RUNTIME[0].combo_page = 1;
    frame();
    frame();
    ASSERT_FALSE(live_combo_grid_empty());
    const int32_t gx = (LIVE_RIGHT_X + 1) * 8 + 2 * 72 + 10, gy = (LIVE_CHANNEL_FRAME_Y + 2) * 8 + 10;
    EXPECT_EQ(at(gx, gy), 0x00C03010u);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 0);
    click(gx, gy);
    EXPECT_EQ(PFX_CHANNEL[0]->nega, 1);
    PFX_RUNTIME[0] = PfxRuntime{};
    combo_clear_all();
}

// The name typed into the combos page's input and SAVE store a combo in the first free slot, which the
// grid then shows; SAVE without a name stores nothing; delete frees the marked combos of the page.
TEST_F(LiveScreenTest, CombosPageNameSaveAndDelete) {
    std::filesystem::create_directories("dat/tarvelin/combos");
    combo_clear_all();
    COMBO_PENDING_NAME[0] = COMBO_PENDING_DESC[0] = 0;
    frame();
    key(12);
    frame();
    frame();
    ASSERT_TRUE(LIVE_PAGE[3].visible);
    const int32_t px = (LIVE_RIGHT_X)*8, py = (LIVE_CHANNEL_FRAME_Y + 1) * 8;
    const auto cell = [&](int32_t cx, int32_t cy) { return std::pair{px + cx * 8 + 4, py + cy * 8 + 4}; };
    const auto [save_x, save_y] = cell(22, 47);
    click(save_x, save_y);
    EXPECT_EQ(combo_stored_count(), 0);

    // Typing into the name field (upper case comes in lower, and it stops at 13 characters).
    const auto type = [&](int32_t cy, const std::string& text) {
        const auto [x, y] = cell(8, cy);
        click(x, y);
        for (const char c : text) gui_char(uint8_t(c));
        gui_char(13);
        frame();
    };
    type(47, "Dusk Over The Sea");
    EXPECT_STREQ(COMBO_PENDING_NAME, "dusk over the");
    type(49, "calm");
    EXPECT_STREQ(COMBO_PENDING_DESC, "calm");

    struct Case {
        int32_t taken; // slots taken before the save
        int32_t slot;  // where the combo goes
        int32_t page;  // the page shown after it
    };
    for (const Case& c : {Case{0, 0, 0}, Case{57, 57, 1}}) {
        SCOPED_TRACE(c.slot);
        for (int32_t k = 1; k < c.taken; ++k) COMBO_SLOTS[k].used = 1;
        if (c.taken) std::snprintf(COMBO_PENDING_NAME, sizeof COMBO_PENDING_NAME, "%s", "tide");
        click(save_x, save_y);
        EXPECT_EQ(COMBO_SLOTS[c.slot].used, 1);
        EXPECT_STREQ(COMBO_SLOTS[c.slot].name, c.taken ? "TIDE" : "DUSK OVER THE");
        EXPECT_STREQ(COMBO_PENDING_NAME, "");
        EXPECT_EQ(PFX_RUNTIME[0].combo_page, c.page);
        frame();
        frame();
        EXPECT_FALSE(live_combo_grid_empty());
        for (int32_t k = 1; k < c.taken; ++k) COMBO_SLOTS[k].used = 0;
    }
    EXPECT_STREQ(COMBO_SLOTS[0].desc, "CALM");

    // Delete on page 2 frees only its marked combo.
    PFX_RUNTIME[0].delete_marks[57] = PFX_RUNTIME[0].delete_marks[0] = 1;
    const auto [del_x, del_y] = cell(39, 48);
    click(del_x, del_y);
    EXPECT_EQ(COMBO_SLOTS[57].used, 0);
    EXPECT_EQ(COMBO_SLOTS[57].settings, nullptr);
    EXPECT_EQ(COMBO_SLOTS[0].used, 1);
    EXPECT_EQ(PFX_RUNTIME[0].delete_marks[0], 1);
    EXPECT_TRUE(live_combo_grid_empty());
    PFX_RUNTIME[0] = PfxRuntime{};
    combo_clear_all();
}

// The information panel's tabs: each shows its own window, the scope the output's colour bars, the
// empty tab a cleared window, the log tab the newest log lines, the events and MIDI tabs their lines or
// their notice.
TEST_F(LiveScreenTest, InformationPanelTabsShowTheirWindows) {
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        for (int32_t x = 0; x < FRAME_WIDTH; ++x) OUTPUT_FRAME[size_t(y) * FRAME_WIDTH + x] = 0x804020u;
    const int32_t ix = LIVE_INFO_X * 8, iy = LIVE_INFO_Y * 8;
    frame();
    frame();
    EXPECT_EQ(live_info_tab(), 0);
    EXPECT_GT(info_window_ink(), 0);
    struct Case {
        int32_t tab_x; // a pixel inside the tab
        int32_t tab;
        bool ink;
    };
    log("live info test line");
    event_post(500, "fader1", "40", 1, POST_DIRECT);
    for (const Case& c :
         {Case{50, 1, false}, Case{120, 3, true}, Case{90, 2, true}, Case{140, 4, true}, Case{20, 0, true}}) {
        SCOPED_TRACE(c.tab);
        click(ix + c.tab_x, iy + 7);
        frame();
        frame();
        EXPECT_EQ(live_info_tab(), c.tab);
        EXPECT_EQ(info_window_ink() > 0, c.ink);
    }
}

// With a MIDI input open the monitor tab shows the newest controller messages, and a new one redraws
// it; the monitor keeps the last eight.
TEST_F(LiveScreenTest, TheMidiMonitorTabShowsTheNewestMessages) {
    midi_monitor_clear();
    MIDI_ON = 1;
    const int32_t ix = LIVE_INFO_X * 8, iy = LIVE_INFO_Y * 8;
    frame();
    click(ix + 140, iy + 7);
    frame();
    frame();
    EXPECT_EQ(info_window_ink(), 0); // an input, no message yet
    midi_monitor_add(7, 127);
    frame();
    frame();
    const int32_t one = info_window_ink();
    EXPECT_GT(one, 0);
    midi_monitor_add(1, 0);
    frame();
    frame();
    EXPECT_GT(info_window_ink(), one);
    for (int32_t k = 2; k < 10; ++k) midi_monitor_add(uint8_t(k), uint8_t(100 + k));
    EXPECT_STREQ(midi_monitor_line(0), "009 109");
    EXPECT_STREQ(midi_monitor_line(7), "002 102");
    EXPECT_EQ(midi_monitor_line(8), nullptr);
    EXPECT_EQ(midi_monitor_line(-1), nullptr);
    MIDI_ON = 0;
    midi_monitor_clear();
}

// Effects page 1's strobe, zoom and blur controls write the edited channel's settings (zoom and the
// zoom 2x pointer follow start on, so their clicks switch them off).
TEST_F(LiveScreenTest, EffectsPageOneStrobeZoomAndBlurControls) {
    frame();
    struct Case {
        int32_t cx, cy; // cell of the page clicked
        int32_t PfxSettings::*field;
        uint8_t PfxSettings::*byte;
        int32_t expected;
    };
    const Case cases[] = {
        {21, 11, nullptr, &PfxSettings::zoom, 0},      {6, 15, nullptr, &PfxSettings::zoom2x_mouse, 0},
        {34, 5, nullptr, &PfxSettings::strobo, 1},     {34, 5, nullptr, &PfxSettings::strobo_count, 1},
        {2, 11, nullptr, &PfxSettings::zoom2x, 1},     {2, 11, nullptr, &PfxSettings::zoom2x_target, 1},
        {34, 11, nullptr, &PfxSettings::blur, 1},      {38, 15, &PfxSettings::blur_size, nullptr, 5},
        {42, 14, &PfxSettings::blur_size, nullptr, 4}, {42, 1, nullptr, &PfxSettings::strobo_xfd, 1},
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        // Two cases of one control share its click: the second reads what the first click left.
        if (row == 1 || cases[row - 2].cx != c.cx || cases[row - 2].cy != c.cy) {
            click((LIVE_RIGHT_X + c.cx) * 8 + 4, (LIVE_CHANNEL_FRAME_Y + 1 + c.cy) * 8 + 4);
            frame();
        }
        const PfxSettings& s = *PFX_CHANNEL[0];
        GUI_HOOKS.pfx_from_edit(0);
        EXPECT_EQ(c.field ? s.*c.field : int32_t{s.*c.byte}, c.expected);
    }
}

} // namespace
} // namespace tv
