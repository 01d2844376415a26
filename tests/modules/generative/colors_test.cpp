// The palette tool: the shared palette is white whether or not the tool is loaded; the tool draws
// nothing and reports its one-byte state to every command.
#include <gtest/gtest.h>

#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/generative/colors/colors.h"
#include "modules/module_harness.h"

namespace tv::test {
namespace {

void expect_white() {
    for (const PaletteEntry& e : TOOL_PALETTE) {
        EXPECT_EQ(e.blue, 255);
        EXPECT_EQ(e.green, 255);
        EXPECT_EQ(e.red, 255);
        EXPECT_EQ(e.spare, 0);
    }
}

TEST(Colors, ThePaletteIsWhiteLoadedOrNot) {
    expect_white();
    ModuleHarness h;
    ASSERT_TRUE(harness_open(&h, "colors", 160, 120, {"tool_colors"}));
    harness_attach(&h, 4);
    harness_parse(&h, 4, "col1_r,7");
    harness_tick(&h, 4, 20);
    EXPECT_TRUE(harness_save(&h, 4).empty());
    expect_white();
    for (int command = 0; command < MODULE_COMMAND_COUNT; ++command) {
        ModuleCall call{};
        colors_dispatch(static_cast<uint8_t>(command), &call);
        EXPECT_NE(call.state, nullptr) << command;
        EXPECT_EQ(call.state_size, 1) << command;
        EXPECT_EQ(call.init_error, 0) << command;
        EXPECT_EQ(call.has_panel, 0) << command;
        if (call.panel) panel_release(call.panel);
    }
    harness_close(&h);
    expect_white();
}

// Each picker of the panel edits its palette colour, whose words are stored blue first.
TEST(Colors, EachPickerEditsItsPaletteColour) {
    ModuleCall call{};
    colors_dispatch(MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    int32_t k = 0;
    for (WidgetNode* n = call.panel->first; n; n = n->next) {
        if (n->kind != WK_COLOUR) continue;
        auto* c = static_cast<ColourWidget*>(n->record);
        *c->red = static_cast<uint8_t>(10 + k);
        *c->green = static_cast<uint8_t>(20 + k);
        *c->blue = static_cast<uint8_t>(30 + k);
        ASSERT_LT(k, TOOL_PALETTE_SIZE);
        EXPECT_EQ(TOOL_PALETTE[k].red, 10 + k) << k;
        EXPECT_EQ(TOOL_PALETTE[k].green, 20 + k) << k;
        EXPECT_EQ(TOOL_PALETTE[k].blue, 30 + k) << k;
        TOOL_PALETTE[k] = PaletteEntry{255, 255, 255, 0};
        ++k;
    }
    EXPECT_EQ(k, TOOL_PALETTE_SIZE);
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
