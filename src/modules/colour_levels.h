// The background colour of black, barok and grass: three levels that keys, knobs and the panel edit in
// a module's template, that save writes, and that the render fills the frame with from a row's copy.
#pragma once

#include <cstdint>
#include <string>

#include "base/module_call.h"

namespace tv {

struct ColourLevels {
    int32_t red_level;
    int32_t green_level;
    int32_t blue_level;
};

// Key-down events without Ctrl: Q W E R T set red to 0, 64, 128, 192, 255, A S D F G green and
// Z X C V B blue. Knob events: knobs 0, 1, 2 of the call's row add their step times 8 (16 with left
// Ctrl) to red, green and blue, unclamped.
void colour_levels_input(ColourLevels* levels, const ModuleCall* call);
// "red_level,%d", "green_level,%d", "blue_level,%d".
void colour_levels_save(const ColourLevels* levels, ModuleCall* call);
// The word of one of those lines. barok and grass save the levels of their template but do not read
// them back from a line: their parsers take the words as their own and leave them.
bool colour_levels_saved_word(const std::string& word);
// Every pixel becomes red << 16 | green << 8 | blue; a colour of 0 clears the frame.
void colour_levels_fill(uint32_t* frame, const ColourLevels* levels);

} // namespace tv
