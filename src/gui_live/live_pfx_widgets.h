// Widgets shared by the effects pages of the posteffects editor: toggles over a settings byte of the
// edit copy with their switch looks, the generator links and the knob groups, and the names of the
// blends the feedback and merge effects fade with.
#pragma once

#include <cstdint>

#include "gui/widgets.h"
#include "gui_live/live_layout.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// A toggle over a byte of the edit copy: its caption, glyph 166 and the switch.
#define LIVE_PFX_TOGGLE(byte, caption)                                                                       \
    ToggleWidget {                                                                                           \
        &PFX_EDIT.byte, -1, caption "~166~#05#~160~~161~", nullptr, caption "~166~#01#~162~~163~", nullptr   \
    }
// The "mix" toggles (luma or rgb) and the "dir" toggles (up or down) show their own switches.
#define LIVE_PFX_MIX_TOGGLE(byte, caption)                                                                   \
    ToggleWidget {                                                                                           \
        &PFX_EDIT.byte, -1, caption "~166~#00#~136~~137~", nullptr, caption "~166~#00#~138~~139~", nullptr   \
    }
#define LIVE_PFX_DIR_TOGGLE(byte, caption)                                                                   \
    ToggleWidget {                                                                                           \
        &PFX_EDIT.byte, -1, caption "~166~#00#~24~", nullptr, caption "~166~#00#~25~", nullptr               \
    }

// A generator link over a selector byte: the page's two generators (page 0: 1 and 2, page 1: 3 and 4),
// all four while the all-generators switch is on.
TpadCbWidget live_gen_link(uint8_t* selector, int32_t page);

// A knob group: the knob at (x, y), its on toggle at (x + 3, y), the generator link at (x + 8, y) and
// the number with the group's caption at (x, y + 3), knob and number over the same level.
struct LiveKnobGroup {
    KnobWidget knob;
    ToggleWidget on;
    TpadCbWidget link;
    NumberWidget number;
};
void live_knob_group(LiveKnobGroup& g, const char* caption, int32_t min, int32_t max, int32_t* level,
                     uint8_t* on, uint8_t* selector, int32_t page);
// Appends the group's four layout entries; the cursor moves on.
void live_knob_group_add(WidgetLayoutEntry*& at, LiveKnobGroup& g, int32_t x, int32_t y);

// The blends of the feedback and merge effects, 0..9.
constexpr int32_t LIVE_FADE_BLENDS = 10;
extern const BoxEntry LIVE_FADE_BLEND_NAMES[LIVE_FADE_BLENDS];

} // namespace tv
