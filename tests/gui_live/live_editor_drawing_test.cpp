// The posteffects editor's pages drawn with the made pictures: nothing is drawn past a page's frame,
// nothing of one page stays when another is shown, and a page reached by its function key looks as
// when its tab is clicked.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gui_live/live_pictures.h"
#include "live_fixture.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_effects.h"
#include "posteffects/pfx_settings.h"

namespace tv {
namespace {

class LiveEditorDrawing : public test::LiveScreenContentTest {
  protected:
    // The editor's frame on the surface: 376 pixels wide from the right column, below its page tabs.
    static constexpr int32_t FRAME_X = LIVE_RIGHT_X * 8, FRAME_Y = (LIVE_CHANNEL_FRAME_Y + 1) * 8;
    static constexpr int32_t FRAME_W = 376, FRAME_H = 424;
    void frames(int n = 3) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The pixels of a rectangle, row by row.
    std::vector<uint32_t> area(int32_t x0, int32_t y0, int32_t w, int32_t h) const {
        std::vector<uint32_t> px;
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x) px.push_back(at(x, y));
        return px;
    }
    std::vector<uint32_t> right_of_frame() const {
        return area(FRAME_X + FRAME_W, FRAME_Y, GUI_SURFACE_WIDTH - FRAME_X - FRAME_W, FRAME_H);
    }
    std::vector<uint32_t> editor() const {
        return area(FRAME_X, LIVE_CHANNEL_FRAME_Y * 8, GUI_SURFACE_WIDTH - FRAME_X, FRAME_H + 8);
    }
    void page_tab(int32_t page) {
        const int32_t left[4] = {0, 44, 88, 152};
        click((LIVE_RIGHT_X + 22) * 8 + 4 + left[page] + 8, LIVE_CHANNEL_FRAME_Y * 8 + 4);
    }
};

TEST_F(LiveEditorDrawing, PipelineBoxesStayInsideTheFrameAndLeaveNothingBehind) {
    // The default layout right-aligns a column of boxes at 360: every box fits the area there.
    pfx_layout_pipeline();
    for (int32_t i = 0; i < PFX_EFFECT_COUNT; ++i)
        EXPECT_LE(PFX_EDIT.pipeline[i].x + LIVE_EFFECT_NAMES[i].width, 360) << PFX_EFFECTS[i].label;
    PfxSettings& s = *PFX_CHANNEL[0];
    std::copy(PFX_EDIT.pipeline, PFX_EDIT.pipeline + PFX_EFFECT_COUNT, s.pipeline);
    // A position read from a file may lie at 360 itself: that box shows at the area's edge.
    s.pipeline[0].x = 360;
    frames();
    const std::vector<uint32_t> beside = right_of_frame();
    page_tab(2);
    frames();
    ASSERT_TRUE(LIVE_PAGE[2].visible);
    EXPECT_EQ(right_of_frame(), beside);
    const int32_t edge = FRAME_X + 8 + 360 - LIVE_EFFECT_NAMES[0].width, top = FRAME_Y + 31 + s.pipeline[0].y;
    EXPECT_NE(at(edge, top), 0u);
    EXPECT_NE(at(edge + LIVE_EFFECT_NAMES[0].width - 1, top + 8), 0u);
    page_tab(3);
    frames();
    EXPECT_EQ(right_of_frame(), beside);
}

TEST_F(LiveEditorDrawing, FunctionKeysShowThePagesAsTheirTabsDo) {
    // F12 also flips the GUI switch, whose redraw of the whole screen must keep the pictures.
    frames();
    page_tab(3);
    frames();
    const std::vector<uint32_t> combos = editor();
    page_tab(0);
    frames();
    const std::vector<uint32_t> page1 = editor();
    key(12);
    frames();
    ASSERT_TRUE(LIVE_PAGE[3].visible);
    EXPECT_EQ(editor(), combos);
    key(9);
    frames();
    EXPECT_EQ(editor(), page1);
    // The switch back off redraws nothing; on again redraws it all as it was.
    const std::vector<uint32_t> whole = area(0, 0, GUI_SURFACE_WIDTH, LIVE_STATUS_Y * 8);
    live_screen_redraw_all();
    frames();
    EXPECT_EQ(area(0, 0, GUI_SURFACE_WIDTH, LIVE_STATUS_Y * 8), whole);
}

TEST_F(LiveEditorDrawing, ComboNamesStayUnderTheirIconsAndGoWithThem) {
    // Two wide names side by side in the grid's second row (slots 5 and 6); the first icon's column
    // starts 8 pixels inside the frame.
    combo_clear_all();
    for (int32_t s : {5, 6}) {
        ComboSlot& slot = COMBO_SLOTS[s];
        slot.used = 1;
        std::snprintf(slot.name, sizeof slot.name, "%s", "WWWWWWWWWWWWW");
        combo_label_render(s);
        ASSERT_GT(slot.label.width, 72);
    }
    COMBO_COUNT = 2;
    frames();
    page_tab(3);
    frames();
    const int32_t gx = FRAME_X + 8, ny = FRAME_Y + 8 + 36 + 25;
    // Left of the grid: the frame and its hatch as on an empty row; between the icons: black.
    EXPECT_EQ(area(FRAME_X, ny, 8, 7), area(FRAME_X, ny + 36, 8, 7));
    EXPECT_EQ(area(gx + 64, ny, 8, 7), std::vector<uint32_t>(8 * 7, 0u));
    EXPECT_NE(area(gx, ny, 64, 7), std::vector<uint32_t>(64 * 7, 0u));
    // Deleting the first leaves nothing of its name.
    PFX_RUNTIME[0].delete_marks[5] = 1;
    click(FRAME_X + 39 * 8 + 4, FRAME_Y + 48 * 8 + 4);
    frames();
    EXPECT_EQ(COMBO_SLOTS[5].used, 0);
    EXPECT_EQ(area(gx, ny, 72, 7), std::vector<uint32_t>(72 * 7, 0u));
    PFX_RUNTIME[0] = PfxRuntime{};
    combo_clear_all();
}

TEST_F(LiveEditorDrawing, TheRightColumnKeepsClearOfThePreviewsBorder) {
    // A view change redraws the preview's two border lines right of the preview in the view's colour;
    // the menus and the editor beside them stay as they are.
    frames();
    const int32_t x0 = LIVE_RIGHT_X * 8, w = GUI_SURFACE_WIDTH - x0;
    const std::vector<uint32_t> column = area(x0, 0, w, LIVE_PREVIEW_H + 2);
    click(3 + 56 + 4, 60 * 8 + 3 + 4);
    frames();
    ASSERT_EQ(LIVE_VIEW_TABS.selected, 1);
    EXPECT_EQ(area(x0, 0, w, LIVE_PREVIEW_H + 2), column);
    EXPECT_NE(at(641, 100), 0u);
}

} // namespace
} // namespace tv
