/*
 * Edits, saves and draws a colour held as three separate integers. A key sets a level outright, a
 * knob step is added to it, saving writes the levels as text lines and filling packs them into one
 * pixel value. No state is kept here: the caller passes in the levels to work on, and keeping them
 * in range is its part.
 */
#include "modules/colour_levels.h"

#include <algorithm>

#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {
// The row picks the level and the column its value: D is row 1, column 2, so it sets green to 128.
constexpr char LEVEL_KEYS[3][6] = {"QWERT", "ASDFG", "ZXCVB"};
constexpr int32_t KEY_LEVELS[5] = {0, 64, 128, 192, 255};

// An index other than 0 or 1 gives blue, so callers keep i within 0..2.
int32_t* level_of(ColourLevels* levels, int32_t i) {
    return i == 0 ? &levels->red_level : i == 1 ? &levels->green_level : &levels->blue_level;
}
} // namespace

void colour_levels_input(ColourLevels* levels, const ModuleCall* call) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    if (ev->type == INPUT_KEY_DOWN && !ev->ctrl) {
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t k = 0; k < 5; ++k)
                if (ev->key == static_cast<uint8_t>(LEVEL_KEYS[i][k])) *level_of(levels, i) = KEY_LEVELS[k];
    } else if (ev->type == INPUT_KNOBS && call->layer < 4) {
        // The layer is checked first because it indexes the knob tables. A step of 3 adds 24, or
        // 48 with left Ctrl.
        const int32_t factor = ev->lctrl ? 16 : 8;
        for (int32_t i = 0; i < 3; ++i)
            if (ev->knob_changed[call->layer][i])
                *level_of(levels, i) += ev->knob_delta[call->layer][i] * factor;
    }
}

void colour_levels_save(const ColourLevels* levels, ModuleCall* call) {
    module_writef(call, "red_level,%d", levels->red_level);
    module_writef(call, "green_level,%d", levels->green_level);
    module_writef(call, "blue_level,%d", levels->blue_level);
}

bool colour_levels_saved_word(const std::string& word) {
    return word == "red_level" || word == "green_level" || word == "blue_level";
}

void colour_levels_fill(uint32_t* frame, const ColourLevels* levels) {
    if (!frame) return;
    // Levels of 1, 2 and 3 give 0x010203. Each level needs to be within 0..255 here, as a green of
    // 256 would land in red's lowest bit.
    const uint32_t colour = static_cast<uint32_t>(levels->red_level) << 16 |
                            static_cast<uint32_t>(levels->green_level) << 8 |
                            static_cast<uint32_t>(levels->blue_level);
    if (colour == 0)
        gfx_clear(frame);
    else
        std::fill(frame, frame + int64_t{FRAME_WIDTH} * FRAME_HEIGHT, colour);
}

} // namespace tv
