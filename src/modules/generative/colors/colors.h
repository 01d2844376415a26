// colors: the tool that owns the shared five-colour palette. It draws nothing; its panel edits the
// palette and the 3D model viewer's dot styles. The palette exists and keeps its defaults (white)
// whether or not the tool is loaded, so every reader can take it at any time.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

// Only the low byte of each word is used.
struct PaletteEntry {
    int32_t blue;
    int32_t green;
    int32_t red;
    int32_t spare;
};

constexpr int32_t TOOL_PALETTE_SIZE = 5;
// Colour k (1..5) is entry k - 1.
extern PaletteEntry TOOL_PALETTE[TOOL_PALETTE_SIZE];

void colors_dispatch(uint8_t command, ModuleCall* call);
// Builds the palette and dot-style panel into the call record.
void colors_panel(ModuleCall* call);

} // namespace tv
