#include "modules/generative/colors/colors.h"

namespace tv {

PaletteEntry TOOL_PALETTE[TOOL_PALETTE_SIZE] = {
    {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0},
};

namespace {
uint8_t STATE[1]; // the tool keeps nothing per row
} // namespace

void colors_dispatch(uint8_t command, ModuleCall* call) {
    if (command == MODCMD_BUILD_PANEL) colors_panel(call);
    call->state = STATE;
    call->state_size = sizeof STATE;
}

} // namespace tv
