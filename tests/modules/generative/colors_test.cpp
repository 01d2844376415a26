// The palette tool: the shared palette is white whether or not the tool is loaded; the tool reads no
// lines or keys, draws nothing and reports its one-byte state to every command; its pickers edit the
// palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/startup_state.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/generative/colors/colors.h"
#include "modules/generative/vq_3d/vq3d.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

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
    harness_tick(&h, 4, 20);
    expect_white();
    harness_close(&h);
    expect_white();
}

std::vector<std::string> SAVED;

// The tool has no parameter lines, no keys and draws nothing: every command but the panel's leaves
// the palette (as its pickers set it), the dot styles, the frame it is handed and the call's answers
// as they were, writes no line, and reports the one-byte state block.
TEST(Colors, EveryCommandButThePanelsChangesNothing) {
    ModuleHarness h;
    ASSERT_TRUE(harness_open(&h, "colors", 160, 120, {"tool_colors"}));
    uint8_t dot_defaults[sizeof VQ3D_DOT_STYLE];
    std::memcpy(dot_defaults, VQ3D_DOT_STYLE, sizeof dot_defaults);
    for (int32_t k = 0; k < TOOL_PALETTE_SIZE; ++k)
        TOOL_PALETTE[k] = PaletteEntry{10 * k, 20 + k, 200 - k, 0};
    for (int32_t s = 0; s < VQ3D_DOT_STYLES; ++s)
        VQ3D_DOT_STYLE[s].colour = 7 + s, VQ3D_DOT_STYLE[s].zsub = 30 + s;
    uint8_t palette[sizeof TOOL_PALETTE], dots[sizeof VQ3D_DOT_STYLE];
    std::memcpy(palette, TOOL_PALETTE, sizeof palette);
    std::memcpy(dots, VQ3D_DOT_STYLE, sizeof dots);
    std::vector<uint32_t> pixels(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u);
    const std::vector<uint32_t> before = pixels;
    InputEvent key{};
    key.type = INPUT_KEY_DOWN;
    key.key = 'W';
    // Lines in the forms that colour parameters take elsewhere.
    const char* const lines[] = {"col1_r,7", "col_r,7", "red,7", "1,7"};
    for (int command = 0; command < MODULE_COMMAND_COUNT; ++command) {
        if (command == MODCMD_BUILD_PANEL) continue;
        for (const char* line : lines) {
            uint32_t* frame = pixels.data();
            ModuleCall call{};
            call.time_ms = 20;
            call.arg = &key;
            call.layer = 4;
            call.speed = 100;
            call.next_layer = -1;
            call.name = "colors";
            call.write_line = [](const char* text) { SAVED.emplace_back(text); };
            call.line = line;
            call.frame = &frame;
            colors_dispatch(static_cast<uint8_t>(command), &call);
            EXPECT_EQ(std::memcmp(palette, TOOL_PALETTE, sizeof palette), 0) << command << " " << line;
            EXPECT_EQ(std::memcmp(dots, VQ3D_DOT_STYLE, sizeof dots), 0) << command << " " << line;
            EXPECT_EQ(frame, pixels.data()) << command;
            EXPECT_TRUE(pixels == before) << command;
            EXPECT_TRUE(SAVED.empty()) << command;
            EXPECT_EQ(call.pfx_status + call.unload + call.flag + call.init_error + call.realtime +
                          call.has_panel,
                      0)
                << command;
            EXPECT_EQ(call.panel, nullptr) << command;
            EXPECT_NE(call.state, nullptr) << command;
            EXPECT_EQ(call.state_size, 1) << command;
        }
    }
    for (int32_t k = 0; k < TOOL_PALETTE_SIZE; ++k) TOOL_PALETTE[k] = PaletteEntry{255, 255, 255, 0};
    std::memcpy(VQ3D_DOT_STYLE, dot_defaults, sizeof dot_defaults);
    harness_close(&h);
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
