// The modules' own panels: what each builds, and a slider on a shown panel editing only its row.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/startup_state.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "gui/widgets.h"
#include "gui_live/live_screen.h"
#include "live_fixture.h"
#include "modules/generative/barok/barok.h"

namespace tv {
namespace {

// Compares the widget lists of module panels with a table of expected titles, counts and cell
// positions, then clicks on a shown panel and reads the outcome from the rows' state and from
// rendered pixels. The first test takes a panel from MODULE_TABLE or, where the table holds none,
// from a direct MODCMD_BUILD_PANEL call, and a panel from such a call has to be released by the
// test. The second works through LAYER_SLOTS: a module is attached to a row, frames are run, a
// click lands, and the row's state_buf holds the new value.
class ModulePanelsTest : public test::LiveScreenTest {
  protected:
    // Each entry is a module name behind "source_". Both tests lean on this list: starfield has to
    // come out as loaded in the first, and barok is attached to two rows in the second.
    std::vector<const char*> extra_lines() const override {
        return {"source_black",   "source_barok",  "source_vq-3d",
                "source_picblur", "source_copper", "source_starfield"};
    }
    // The slot's module index must be written before the attach, because module_attach is given
    // the row alone. The index is not checked here, so the name has to be that of an existing
    // module.
    void put(int32_t row, const char* name) {
        LAYER_SLOTS[row].module = module_index(name);
        module_attach(row);
    }
};

// A widget's kind and its position in panel cells, not pixels; the slider test below turns cells
// into pixels at 8 to a cell.
struct Place {
    int32_t kind, x, y;
};
// One row of the expectation table. The counts have to cover the whole panel, while the places may
// be a sample or empty.
struct PanelCase {
    const char* module;
    const char* title;
    std::map<int32_t, int32_t> kinds; // widgets of each kind
    std::vector<Place> places;        // some of them where the layout puts them
};

// Each case checks the title, the exact count per widget kind, the kind of the first widget and
// the sampled places. The modules without a panel follow after the table.
TEST_F(ModulePanelsTest, EachBuiltPanelHoldsItsWidgets) {
    // Shared by black, barok and grass, which pass it as the pointer range levels to levels + 4;
    // the 4 has to follow the length of this array.
    const Place levels[] = {{WK_CUSTOM, 0, 0}, {WK_SLIDER, 1, 0}, {WK_SLIDER, 7, 0}, {WK_SLIDER, 13, 0}};
    // A changed panel needs its counts updated in full, but its places only where a listed widget
    // moved. Copper, for example, counts 1 + 35 + 7 = 43 widgets and places five of them; solar
    // has an empty place list, so its title, counts and first widget are all that is checked.
    const PanelCase cases[] = {
        {"black", "BLACK", {{WK_CUSTOM, 1}, {WK_SLIDER, 3}}, {levels, levels + 4}},
        {"barok", "BLACK", {{WK_CUSTOM, 1}, {WK_SLIDER, 3}}, {levels, levels + 4}},
        {"screw",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 8}, {WK_BUTTON, 1}},
         {{WK_SLIDER, 1, 0}, {WK_SLIDER, 25, 0}, {WK_SLIDER, 33, 0}, {WK_BUTTON, 28, 0}}},
        {"stellar",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 9}, {WK_TOGGLE, 1}, {WK_BUTTON, 2}},
         {{WK_SLIDER, 31, 0},
          {WK_TOGGLE, 1, 10},
          {WK_SLIDER, 6, 14},
          {WK_BUTTON, 1, 20},
          {WK_BUTTON, 43, 21}}},
        {"copper",
         "QX-COPPER",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 35}, {WK_TOGGLE, 7}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 43, 0},
          {WK_SLIDER, 1, 10},
          {WK_SLIDER, 30, 10},
          {WK_TOGGLE, 35, 21}}},
        {"picblur",
         "PICBLUR",
         {{WK_CUSTOM, 1}, {WK_CALLBACK, 1}, {WK_ANIM, 1}, {WK_TEXT_ROW, 1}, {WK_SLIDER, 4}, {WK_TOGGLE, 1}},
         {{WK_CALLBACK, 0, 0},
          {WK_ANIM, 1, 0},
          {WK_TEXT_ROW, 12, 1},
          {WK_SLIDER, 30, 1},
          {WK_SLIDER, 42, 1},
          {WK_TOGGLE, 34, 7}}},
        {"vq-3d",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 65}, {WK_NUMBER, 4}, {WK_TOGGLE, 13}, {WK_BUTTON, 3}},
         {{WK_CUSTOM, 0, 0},
          {WK_SLIDER, 1, 0},
          {WK_SLIDER, 45, 0},
          {WK_SLIDER, 1, 11},
          {WK_SLIDER, 26, 11},
          {WK_NUMBER, 6, 9},
          {WK_NUMBER, 16, 20},
          {WK_TOGGLE, 6, 10},
          {WK_TOGGLE, 30, 9},
          {WK_TOGGLE, 27, 21},
          {WK_SLIDER, 42, 10},
          {WK_BUTTON, 28, 10},
          {WK_BUTTON, 28, 20},
          {WK_BUTTON, 43, 21}}},
        {"colors",
         "VQ-COLORS",
         {{WK_CUSTOM, 1}, {WK_COLOUR, 5}, {WK_NUMBER, 6}, {WK_SLIDER, 21}, {WK_TOGGLE, 3}},
         {{WK_COLOUR, 1, 0},
          {WK_COLOUR, 25, 0},
          {WK_NUMBER, 1, 7},
          {WK_NUMBER, 1, 19},
          {WK_SLIDER, 18, 7},
          {WK_SLIDER, 33, 20},
          {WK_TOGGLE, 15, 20}}},
        {"launchpad",
         "LAUNCHPAD",
         {{WK_CUSTOM, 1}, {WK_TOGGLE, 3}, {WK_SLIDER, 9}, {WK_BOX, 4}},
         {{WK_TOGGLE, 15, 1},
          {WK_TOGGLE, 30, 1},
          {WK_SLIDER, 1, 3},
          {WK_SLIDER, 41, 3},
          {WK_BOX, 7, 13},
          {WK_BOX, 18, 15}}},
        {"gridconnect",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_COLOUR, 2}, {WK_NUMBER, 1}, {WK_SLIDER, 1}},
         {{WK_COLOUR, 1, 0}, {WK_COLOUR, 7, 0}, {WK_NUMBER, 1, 10}, {WK_SLIDER, 1, 12}}},
        {"vecwrl",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 14}, {WK_TOGGLE, 2}, {WK_BUTTON, 2}},
         {{WK_SLIDER, 41, 0},
          {WK_SLIDER, 36, 10},
          {WK_SLIDER, 6, 14},
          {WK_TOGGLE, 1, 16},
          {WK_BUTTON, 1, 20},
          {WK_BUTTON, 43, 21}}},
        {"shifter",
         "SHIFTER",
         {{WK_CUSTOM, 1}, {WK_CALLBACK, 1}, {WK_PAD, 1}, {WK_TEXT_ROW, 1}, {WK_SLIDER, 2}, {WK_ANIM, 1}},
         {{WK_PAD, 5, 0}, {WK_TEXT_ROW, 13, 5}, {WK_SLIDER, 14, 0}, {WK_SLIDER, 1, 0}, {WK_ANIM, 1, 9}}},
        {"solar", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"earth",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 9}, {WK_PAD, 1}},
         {{WK_SLIDER, 1, 0}, {WK_SLIDER, 41, 0}, {WK_PAD, 1, 10}}},
        {"picblock",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 12}, {WK_TOGGLE, 7}, {WK_TEXT_ROW, 1}, {WK_BUTTON, 1}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 41, 0},
          {WK_SLIDER, 41, 10},
          {WK_SLIDER, 31, 10},
          {WK_TOGGLE, 1, 10},
          {WK_TOGGLE, 1, 20},
          {WK_TOGGLE, 20, 20},
          {WK_TEXT_ROW, 20, 10},
          {WK_BUTTON, 43, 21}}},
        {"picslicer",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 22}, {WK_TOGGLE, 5}, {WK_TEXT_ROW, 1}, {WK_BUTTON, 1}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 41, 0},
          {WK_SLIDER, 23, 10},
          {WK_SLIDER, 41, 10},
          {WK_SLIDER, 1, 12},
          {WK_SLIDER, 41, 12},
          {WK_SLIDER, 23, 21},
          {WK_TOGGLE, 6, 10},
          {WK_TOGGLE, 16, 10},
          {WK_TOGGLE, 7, 21},
          {WK_TEXT_ROW, 1, 10},
          {WK_BUTTON, 43, 21}}},
        {"picliner",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 16}, {WK_TOGGLE, 5}, {WK_TEXT_ROW, 1}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 37, 0},
          {WK_SLIDER, 43, 0},
          {WK_SLIDER, 21, 12},
          {WK_SLIDER, 30, 12},
          {WK_TOGGLE, 1, 10},
          {WK_TOGGLE, 1, 18},
          {WK_TEXT_ROW, 20, 10}}},
        {"vq-schm",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 9}, {WK_TOGGLE, 1}, {WK_TEXT_ROW, 2}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 41, 0},
          {WK_TOGGLE, 1, 10},
          {WK_TEXT_ROW, 20, 10},
          {WK_TEXT_ROW, 20, 12}}},
        {"mapping",
         "MAPPING",
         {{WK_CUSTOM, 1},
          {WK_COUNTER, 1},
          {WK_TEXT, 1},
          {WK_TEXT_ROW, 1},
          {WK_LABEL, 1},
          {WK_FLOAT, 15},
          {WK_NUMBER, 1}},
         {{WK_COUNTER, 1, 1},
          {WK_TEXT, 12, 1},
          {WK_TEXT_ROW, 23, 1},
          {WK_LABEL, 1, 3},
          {WK_FLOAT, 1, 5},
          {WK_FLOAT, 23, 7},
          {WK_FLOAT, 3, 8},
          {WK_FLOAT, 25, 9},
          {WK_NUMBER, 1, 11}}},
        {"mtadist",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 12}},
         {{WK_SLIDER, 1, 0}, {WK_SLIDER, 37, 0}, {WK_SLIDER, 1, 10}, {WK_SLIDER, 5, 10}}},
        {"tembrik", "BLACK", {{WK_CUSTOM, 1}}, {{WK_CUSTOM, 0, 0}}},
        {"twister", "BLACK", {{WK_CUSTOM, 1}, {WK_SLIDER, 1}}, {{WK_SLIDER, 38, 0}}},
        {"grass", "BLACK", {{WK_CUSTOM, 1}, {WK_SLIDER, 3}}, {levels, levels + 4}},
        {"v_backgrshow", "BLACK", {{WK_CUSTOM, 1}, {WK_NUMBER, 1}}, {{WK_NUMBER, 1, 10}}},
        {"v_claimshow", "BLACK", {{WK_CUSTOM, 1}, {WK_TOGGLE, 1}}, {{WK_TOGGLE, 1, 9}}},
        {"v_prodshow", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"v_slideshow", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"v_themeshow", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"v_bmove", "BLOCKMOVE", {{WK_CUSTOM, 1}, {WK_TOGGLE, 1}}, {{WK_TOGGLE, 1, 11}}},
        {"v_net", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"v_netsp", "BLACK", {{WK_CUSTOM, 1}}, {}},
        {"v_packf", "BLACK", {{WK_CUSTOM, 1}, {WK_COLOUR, 2}}, {{WK_COLOUR, 1, 0}, {WK_COLOUR, 7, 0}}},
        {"v_qr",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_COLOUR, 1}, {WK_TOGGLE, 2}},
         {{WK_COLOUR, 1, 0}, {WK_TOGGLE, 1, 9}, {WK_TOGGLE, 1, 11}}},
        {"pemrin", "BLACK", {{WK_CUSTOM, 1}, {WK_SLIDER, 1}}, {{WK_SLIDER, 1, 1}}},
        {"render", "RENDER", {{WK_CUSTOM, 1}, {WK_ANIM, 1}}, {{WK_ANIM, 1, 0}}},
        {"capture", "CAPTURE", {{WK_CUSTOM, 1}, {WK_ANIM, 1}}, {{WK_ANIM, 1, 0}}},
        {"slider",
         "SLIDER",
         {{WK_CUSTOM, 1},
          {WK_ANIM, 1},
          {WK_LABEL, 1},
          {WK_TEXT, 1},
          {WK_KNOB_CB, 2},
          {WK_COUNTER, 2},
          {WK_TOGGLE, 1},
          {WK_ICON_GRID, 1}},
         {{WK_ANIM, 1, 0},
          {WK_LABEL, 12, 0},
          {WK_TEXT, 12, 1},
          {WK_KNOB_CB, 12, 3},
          {WK_COUNTER, 12, 6},
          {WK_KNOB_CB, 23, 3},
          {WK_COUNTER, 23, 6},
          {WK_TOGGLE, 38, 6},
          {WK_ICON_GRID, 1, 8}}},
        {"alfapic",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 30}, {WK_TOGGLE, 4}, {WK_COUNTER, 2}, {WK_NUMBER, 1}},
         {{WK_SLIDER, 1, 0}, {WK_SLIDER, 40, 0}, {WK_SLIDER, 1, 8}, {WK_TOGGLE, 1, 6}, {WK_COUNTER, 12, 14}}},
        {"rotozoom",
         "BLACK",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 21}, {WK_TOGGLE, 2}, {WK_COUNTER, 2}, {WK_NUMBER, 1}},
         {{WK_SLIDER, 1, 0}, {WK_SLIDER, 25, 7}, {WK_TOGGLE, 30, 0}, {WK_TOGGLE, 30, 7}, {WK_SLIDER, 1, 14}}},
        {"poemviz",
         "POEMVIZ",
         {{WK_CUSTOM, 1}, {WK_SLIDER, 24}, {WK_BUTTON, 2}},
         {{WK_SLIDER, 1, 0},
          {WK_SLIDER, 37, 0},
          {WK_SLIDER, 36, 9},
          {WK_BUTTON, 1, 19},
          {WK_BUTTON, 12, 19}}},
        {"aviplay",
         "AVIPLAY",
         {{WK_CUSTOM, 2},
          {WK_ANIM, 1},
          {WK_TEXT, 1},
          {WK_DRAG, 3},
          {WK_ZONES, 2},
          {WK_TOGGLE, 2},
          {WK_LABEL, 3},
          {WK_SLIDER, 2},
          {WK_PAD_CB, 1},
          {WK_CHOICE, 2},
          {WK_BOX_CB, 1},
          {WK_ICON_GRID, 1}},
         {{WK_ANIM, 1, 0},
          {WK_TEXT, 11, 6},
          {WK_CUSTOM, 12, 0},
          {WK_DRAG, 12, 0},
          {WK_ZONES, 14, 3},
          {WK_TOGGLE, 25, 8},
          {WK_TOGGLE, 32, 8},
          {WK_LABEL, 33, 0},
          {WK_SLIDER, 33, 1},
          {WK_LABEL, 37, 0},
          {WK_SLIDER, 37, 1},
          {WK_LABEL, 39, 0},
          {WK_PAD_CB, 39, 1},
          {WK_CHOICE, 12, 8},
          {WK_CHOICE, 21, 8},
          {WK_BOX_CB, 1, 10},
          {WK_ZONES, 9, 10},
          {WK_ICON_GRID, 1, 12}}},
    };
    // A failed EXPECT lets the remaining cases run, whereas a failed ASSERT returns from the whole
    // test and skips them.
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.module);
        const int32_t m = module_index(c.module);
        // A negative index must stop the test here, since m is used as an index into MODULE_TABLE
        // right after.
        ASSERT_GE(m, 0);
        // A module whose data is missing here is not loaded: its panel is asked for directly.
        ModuleCall call{};
        // The call starts zeroed, so call.panel stays null unless this dispatch fills it in. That
        // null later tells a panel of the table from one built for this case.
        if (!MODULE_TABLE[m].panel) MODULE_TABLE[m].dispatch(MODCMD_BUILD_PANEL, &call);
        // The table's panel wins when there is one; otherwise p is whatever the direct call
        // returned, which may still be null.
        Panel* p = MODULE_TABLE[m].panel ? MODULE_TABLE[m].panel : call.panel;
        ASSERT_NE(p, nullptr);
        // Releases a directly built panel at the end of each pass through the loop, after the last
        // check has read its widgets.
        struct Release {
            Panel* p;
            // True when call.panel was filled in. A panel taken from MODULE_TABLE stays with the
            // table and must not be released here.
            bool own;
            ~Release() {
                if (own) panel_release(p);
            }
        } release{p, call.panel != nullptr};
        EXPECT_STREQ(p->name, c.title);
        // Starts empty for each case, and the first widget of a kind creates its entry at zero
        // before the increment, so kinds the panel lacks have no entry.
        std::map<int32_t, int32_t> kinds;
        for (const WidgetNode* n = p->first; n; n = n->next) ++kinds[n->kind];
        // Map equality works both ways: a missing widget, an extra one or a kind absent from the
        // table all fail. For black the list has to give exactly one WK_CUSTOM and three
        // WK_SLIDER.
        EXPECT_EQ(kinds, c.kinds);
        // Order in the list matters for this one widget: the custom one has to be the head. In
        // aviplay, which has two, the one at 12, 0 is looked up separately among the places.
        EXPECT_EQ(p->first->kind, WK_CUSTOM);
        for (const Place& want : c.places) {
            bool found = false;
            // Kind, x and y must all match on the same node, so a slider at the right cell does
            // not satisfy a toggle expected there. The search ends at the first match.
            for (const WidgetNode* n = p->first; n && !found; n = n->next)
                found = n->kind == want.kind && n->x == want.x && n->y == want.y;
            // The message gives the kind as its number, followed by the expected cell; the
            // module's name comes from the trace.
            EXPECT_TRUE(found) << want.kind << " at " << want.x << ", " << want.y;
        }
    }
    // A loaded module without a panel keeps answering with none.
    const int32_t starfield = module_index("starfield");
    ASSERT_GE(starfield, 0);
    // Being loaded shows that the null panel checked next is the module's own answer and not the
    // result of missing data.
    EXPECT_EQ(MODULE_TABLE[starfield].load_state, MODSTATE_LOADED);
    EXPECT_EQ(MODULE_TABLE[starfield].panel, nullptr);
    // The modules that have no panel answer with none and say nothing.
    for (const char* name : {"-krond-", "morvax", "noise"}) {
        SCOPED_TRACE(name);
        const int32_t m = module_index(name);
        ASSERT_GE(m, 0);
        ModuleCall call{};
        // No ASSERT may stand between this and GetCapturedStderr, as an early return would leave
        // the capture open. The capture also has to end before the next name starts another.
        testing::internal::CaptureStderr();
        MODULE_TABLE[m].dispatch(MODCMD_BUILD_PANEL, &call);
        // Other output on stderr is accepted; the text "not built" is what must not appear.
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("not built"), std::string::npos);
        EXPECT_EQ(call.panel, nullptr);
    }
}

// Two rows carry the same module, so a value kept per module instead of per row would show up in
// the wrong row. Each row is edited once and both are checked after each click.
TEST_F(ModulePanelsTest, ASliderOnTheShownPanelEditsOnlyItsRowAndItsFrame) {
    put(0, "barok");
    put(1, "barok");
    frame();
    frame();
    // The green slider of the panel in the row frame's module slot: a click at its top row is 255.
    const int32_t px = (LIVE_RIGHT_X + 7) * 8 + 4, py = (LIVE_ROW_FRAME_Y + 10) * 8;
    click(px, py);
    frame();
    // The cast holds because put attached barok to both rows. These pointers are used again after
    // the second click, so the rows' state buffers have to stay where they are until the end of
    // the test.
    const auto* row0 = reinterpret_cast<const BarokState*>(LAYER_SLOTS[0].state_buf);
    const auto* row1 = reinterpret_cast<const BarokState*>(LAYER_SLOTS[1].state_buf);
    EXPECT_EQ(row0->colour.green_level, 255);
    EXPECT_EQ(row0->colour.red_level, 0);
    EXPECT_EQ(row1->colour.green_level, 0);
    // The vector starts at zero and has room for one line more than the frame. The size_t cast
    // makes the multiplication run in that type.
    std::vector<uint32_t> pixels(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1));
    FrameSlot slot = pixels.data();
    // The slot points at the vector's memory, which the vector keeps owning, and the checks read
    // the vector directly.
    module_render_plain(0, &slot);
    // The mask drops the fourth byte. With red 0 and green 255 the pixel has to be 0x00FF00.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);
    module_render_plain(1, &slot);
    // The buffer still held row 0's green before this render, so a zero here proves that row 1
    // drew its own black over it.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    // The other row's panel shows its own value and edits it alone.
    key(2);
    frame();
    frame();
    // Cell 1 is the first slider, red, clicked at the same height for 255. No frame is run before
    // the checks, so the value has to be in the state once click returns.
    click((LIVE_RIGHT_X + 1) * 8 + 4, py);
    EXPECT_EQ(row1->colour.red_level, 255);
    EXPECT_EQ(row1->colour.green_level, 0);
    // Row 0 has to keep exactly what the first click left, red 0 and green 255, although the same
    // kind of panel was edited for row 1.
    EXPECT_EQ(row0->colour.red_level, 0);
    EXPECT_EQ(row0->colour.green_level, 255);
}

} // namespace
} // namespace tv
