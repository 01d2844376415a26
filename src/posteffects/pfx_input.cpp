#include "posteffects/pfx_input.h"

#include <algorithm>
#include <cstring>

#include "base/engine_settings.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "control/midi_store.h"
#include "gui/gui_flags.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_keywords.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

#define F(member) PFX_FIELD(member)
constexpr PfxField NONE{-1, 0, PFX_IN_RECORD};

// The modifiers as bits, so that a row can ask for some and rule out others.
enum Mod : uint8_t { RCTRL = 1, LCTRL = 2, CTRL = 4, ALT = 8, LALT = 16, RALT = 32, SHIFT = 64 };

uint8_t mods_of(const InputEvent& ev) {
    return uint8_t((ev.rctrl ? RCTRL : 0) | (ev.lctrl ? LCTRL : 0) |
                   (ev.ctrl || ev.lctrl || ev.rctrl ? CTRL : 0) | (ev.alt || ev.lalt || ev.ralt ? ALT : 0) |
                   (ev.lalt ? LALT : 0) | (ev.ralt ? RALT : 0) | (ev.shift ? SHIFT : 0));
}

// The count a cycling key wraps at: fixed, or the loaded fonts or offset maps.
constexpr int32_t FONTS = -1, OFFSETS = -2;

enum Act : uint8_t {
    TOGGLE,      // flip a; b (when given) takes a's new value
    TOGGLE_ONLY, // flip a; b and c off
    SET,         // a = n
    SET_IF_ON,   // a = n while switch b is on
    RADIO,       // switch a, type b, chosen type n
    NEXT,        // a = (a + 1) mod n
    PREVIOUS,    // a = a - 1, from 0 to n - 1
    UP_TO,       // a + 1 while below n
    DOWN_TO,     // a - 1 while above n
    RESET,       // the channel back to the defaults
    SCREENSHOT,  // clear a held screenshot, else take one
    FADER_SNAP,  // the one-shot fader snap
    RANDOM_FLIPS,
};

struct KeyRow {
    char key;
    Act act;
    PfxField a, b, c;
    int32_t n;
};

constexpr KeyRow key(char k, Act act, PfxField a, int32_t n = 0, PfxField b = NONE, PfxField c = NONE) {
    return {k, act, a, b, c, n};
}
constexpr KeyRow toggle(char k, PfxField a, PfxField b = NONE) {
    return {k, TOGGLE, a, b, NONE, 0};
}
constexpr KeyRow radio(char k, PfxField sw, PfxField type, int32_t n) {
    return {k, RADIO, sw, type, NONE, n};
}

// Right Ctrl, no Shift, no Alt.
constexpr KeyRow GROUP_RCTRL[] = {
    radio('0', F(lens_twirl), F(twirl_mode), 0),
    key('1', SET_IF_ON, F(dither_type), 0, F(dither)),
    key('2', SET_IF_ON, F(dither_type), 1, F(dither)),
    key('3', SET_IF_ON, F(dither_type), 2, F(dither)),
    key('4', SET_IF_ON, F(dither_type), 3, F(dither)),
    key('5', SET_IF_ON, F(dither_type), 4, F(dither)),
    key('6', SET, F(blur_size), 1),
    key('7', SET, F(blur_size), 3),
    key('8', SET, F(blur_size), 5),
    key('9', NEXT, F(font_face), FONTS),
    key('A', TOGGLE_ONLY, F(posterize), 0, F(trashhold), F(dither)),
    toggle('B', F(blur)),
    toggle('C', F(vectorize)),
    key('D', TOGGLE_ONLY, F(dither), 0, F(trashhold), F(posterize)),
    key('E', SET, F(shift_x), 0),
    toggle('F', F(font)),
    toggle('G', F(gray)),
    toggle('H', F(flip_hor)),
    key('I', RESET, NONE),
    radio('J', F(lens_twirl), F(twirl_mode), 1),
    toggle('K', F(mirror_hor_cross)),
    toggle('L', F(mirror_ver_cross)),
    toggle('M', F(mirror_ver)),
    toggle('N', F(mirror_hor)),
    toggle('P', F(mosaic)),
    key('Q', SET, F(pos_x), 0),
    key('R', SET, F(shift_y), 0),
    key('S', SCREENSHOT, NONE),
    key('T', TOGGLE_ONLY, F(trashhold), 0, F(posterize), F(dither)),
    toggle('V', F(flip_ver)),
    key('W', SET, F(pos_y), 0),
    toggle('X', F(zoom2x), F(zoom2x_target)),
    toggle('Z', F(zoom)),
};

// Right Ctrl and Shift, no Alt.
constexpr KeyRow GROUP_RCTRL_SHIFT[] = {
    toggle('0', F(gausian_toggle)),
    key('1', PREVIOUS, F(vertical3d_type), 5),
    key('2', NEXT, F(vertical3d_type), 5),
    toggle('3', F(vertical3d)),
    radio('4', F(sphere3d), F(sphere3d_type), 0),
    radio('5', F(sphere3d), F(sphere3d_type), 1),
    key('6', SET, F(blur_size), 2),
    key('7', SET, F(blur_size), 4),
    key('8', SET, F(blur_size), 6),
    radio('B', F(emboss), F(emboss_type), 0),
    key('D', NEXT, F(feedback_fader), 10),
    key('E', UP_TO, F(luma_blur_type), 3),
    toggle('F', F(feedback)),
    toggle('G', F(gausian)),
    toggle('H', F(hue)),
    radio('J', F(difference), F(difference_type), 0),
    radio('K', F(difference), F(difference_type), 1),
    radio('L', F(difference), F(difference_type), 2),
    radio('M', F(emboss), F(emboss_type), 2),
    radio('N', F(emboss), F(emboss_type), 1),
    toggle('O', F(offset)),
    key('P', NEXT, F(offset_map), OFFSETS),
    toggle('Q', F(luma_blur)),
    toggle('R', F(pixelate_interpol)),
    toggle('S', F(saturation)),
    toggle('T', F(offset)),
    key('U', NEXT, F(offset_map), OFFSETS),
    toggle('V', F(emboss_blur)),
    key('W', DOWN_TO, F(luma_blur_type), 0),
    key('X', RANDOM_FLIPS, NONE),
    key('Y', PREVIOUS, F(offset_map), OFFSETS),
};

// Alt and Right Ctrl, Shift either way.
constexpr KeyRow GROUP_ALT_RCTRL[] = {
    toggle('0', F(anaglyph)),
    toggle('3', F(plane3d)),
    toggle('8', F(kaleido)),
    key('9', NEXT, F(kaleido_type), 2),
    toggle('A', F(gamma)),
    toggle('B', F(copper_shade)),
    toggle('C', F(copper)),
    toggle('F', F(gapper_xfd)),
    toggle('G', F(gapper)),
    toggle('H', F(histodistort)),
    key('J', DOWN_TO, F(luma_pixel_type), 0),
    key('K', UP_TO, F(luma_pixel_type), 3),
    toggle('L', F(luma_pixel)),
    toggle('M', F(merge)),
    key('N', NEXT, F(merge_fader), 10),
    toggle('O', F(countour)),
    key('P', NEXT, F(countour_type), 6),
    toggle('Q', F(stretch)),
    toggle('R', F(rotate_90)),
    key('S', FADER_SNAP, F(fader_snap)),
    toggle('T', F(rotate_90_dir)),
    toggle('U', F(modulo)),
    key('V', NEXT, F(copper_type), 7),
    key('W', NEXT, F(stretch_type), 4),
    toggle('X', F(tile)),
    toggle('Y', F(rotate_90_fit)),
};

struct KeyGroup {
    uint8_t need, forbid;
    const KeyRow* rows;
    size_t count;
};
constexpr KeyGroup KEY_GROUPS[] = {
    {RCTRL, SHIFT | ALT, GROUP_RCTRL, std::size(GROUP_RCTRL)},
    {RCTRL | SHIFT, ALT, GROUP_RCTRL_SHIFT, std::size(GROUP_RCTRL_SHIFT)},
    {ALT | RCTRL, 0, GROUP_ALT_RCTRL, std::size(GROUP_ALT_RCTRL)},
};

bool matches(uint8_t mods, uint8_t need, uint8_t forbid) {
    return (mods & need) == need && (mods & forbid) == 0;
}

int32_t get(const PfxSettings* s, PfxField f) {
    return pfx_field_get(s, f);
}
void set(PfxSettings* s, PfxField f, int32_t v) {
    pfx_field_set(s, f, v);
}

void act(const KeyRow& row, PfxSettings* s, ModuleCall* call) {
    const int32_t count = row.n == FONTS ? PFX_FONT_COUNT : row.n == OFFSETS ? PFX_OFFSET_COUNT : row.n;
    switch (row.act) {
    case TOGGLE: {
        const int32_t on = get(s, row.a) ? 0 : 1;
        set(s, row.a, on);
        if (row.b.offset >= 0) set(s, row.b, on);
        break;
    }
    case TOGGLE_ONLY:
        set(s, row.a, get(s, row.a) ? 0 : 1);
        set(s, row.b, 0);
        set(s, row.c, 0);
        break;
    case SET: set(s, row.a, row.n); break;
    case SET_IF_ON:
        if (get(s, row.b)) set(s, row.a, row.n);
        break;
    case RADIO:
        if (!get(s, row.a)) {
            set(s, row.a, 1);
            set(s, row.b, row.n);
        } else if (get(s, row.b) == row.n) {
            set(s, row.a, 0);
        } else {
            set(s, row.b, row.n);
        }
        break;
    // With nothing to cycle through (no font or offset map loaded) the keys do nothing.
    case NEXT:
        if (count > 0) set(s, row.a, (get(s, row.a) + 1) % count);
        break;
    case PREVIOUS:
        if (count > 0) set(s, row.a, get(s, row.a) <= 0 ? count - 1 : get(s, row.a) - 1);
        break;
    case UP_TO:
        if (get(s, row.a) < row.n) set(s, row.a, get(s, row.a) + 1);
        break;
    case DOWN_TO:
        if (get(s, row.a) > row.n) set(s, row.a, get(s, row.a) - 1);
        break;
    case RESET:
        pfx_reset(call->layer);
        std::memcpy(s, &PFX_EDIT, sizeof *s);
        break;
    case SCREENSHOT:
        if (s->screenshot_present)
            s->screenshot_present = 0;
        else
            s->screenshot_take = 1;
        break;
    case FADER_SNAP:
        // The GUI redraws the faders' map previews once the snap has written the map.
        s->fader_snap = 1;
        if (GUI_SHOWN) gui_fader_snap_marks();
        break;
    case RANDOM_FLIPS:
        for (uint8_t* sw : {&s->flip_hor, &s->flip_ver, &s->mirror_hor_cross, &s->mirror_ver_cross})
            if (rand_next() & 1) *sw = *sw ? 0 : 1;
        break;
    }
}

void keys(const InputEvent& ev, uint8_t mods, PfxSettings* s, ModuleCall* call) {
    const auto k = static_cast<int8_t>(ev.key);
    if (k < 0) return;
    for (const KeyGroup& g : KEY_GROUPS) {
        if (!matches(mods, g.need, g.forbid)) continue;
        for (size_t i = 0; i < g.count; ++i)
            if (g.rows[i].key == k) act(g.rows[i], s, call);
    }
    if (k == ' ') {
        if (mods & LCTRL) s->nega = s->nega ? 0 : 1;
        if (mods & RCTRL) {
            s->strobo = s->strobo ? 0 : 1;
            s->strobo_fade_dir = s->strobo;
        }
    }
}

// How a knob row changes its field by the delta d (m: 4 with Left Ctrl, else 1).
enum Turn : uint8_t {
    ADD,        // f += step x d, clamped to [lo, hi]
    ADD_M,      // f += m x step x d, clamped
    ADD_M_FROM, // f += m x d, not below lo
    SUB,        // f -= d, clamped
    SUB_M_WRAP, // f -= m x d, wrapped into the frame height
    ADD_M_WRAP, // f += m x d, wrapped into the frame width
    BYTE_WRAP,  // the byte + d, mod 256
    HUE,        // f += 4 x d, by true modulo 384
    LEVELS,     // the levels of THRESHOLD, POSTERIZE and DITHER that are on
};

struct KnobRow {
    uint8_t need, forbid;
    Turn turn;
    PfxField f;
    int32_t step, lo, hi;
};

constexpr int32_t OPEN = 0; // a bound that the row does not use
const KnobRow KNOB_4[] = {
    {RCTRL | SHIFT, ALT, ADD, F(countour_step), 1, 16, 255},
    {LALT, SHIFT | CTRL, ADD, F(high_color_b), 16, 0, 255},
    {LALT | SHIFT, CTRL, ADD, F(low_color_b), 16, 0, 255},
    {SHIFT, CTRL | ALT, BYTE_WRAP, F(sphere3d), 1, OPEN, OPEN},
    {RCTRL, SHIFT | ALT, ADD, F(blue_level), 4, 0, 255},
    {0, 0, ADD, F(zoom_size), 1, 0, 320},
};
const KnobRow KNOB_3[] = {
    {RCTRL | SHIFT, ALT, ADD, F(luma_pixel_size), 2, 0, 127},
    {LALT, SHIFT | CTRL, ADD, F(high_color_g), 16, 0, 255},
    {LALT | SHIFT, CTRL, ADD, F(low_color_g), 16, 0, 255},
    {RCTRL, SHIFT | ALT, ADD, F(green_level), 4, 0, 255},
    {SHIFT, CTRL | ALT, ADD, F(vertical3d_size), 1, 0, 255},
    {0, 0, ADD_M_FROM, F(mosaic_size), 1, 0, OPEN},
};
const KnobRow KNOB_2[] = {
    {RCTRL | SHIFT, ALT, ADD, F(pixelate_interpol_size), 2, 0, 255},
    {SHIFT, CTRL | ALT, SUB, F(shift_y), 1, -64, 64},
    {LALT, SHIFT | CTRL, ADD, F(high_color_r), 16, 0, 255},
    {LALT | SHIFT, CTRL, ADD, F(low_color_r), 16, 0, 255},
    {0, RCTRL, SUB_M_WRAP, F(pos_y), 1, OPEN, OPEN},
    {0, 0, ADD, F(red_level), 4, 0, 255},
};
const KnobRow KNOB_1[] = {
    {RCTRL | SHIFT, ALT, ADD, F(luma_blur_size), 1, 0, 127},
    {SHIFT, 0, ADD_M, F(shift_x), 1, -64, 64},
    {RCTRL, 0, ADD, F(saturation_level), 2, 0, 127},
    {RALT, 0, ADD, F(gausian_size), 1, 0, 239},
    {0, 0, ADD_M_WRAP, F(pos_x), 1, OPEN, OPEN},
};
const KnobRow KNOB_0[] = {
    {RCTRL | SHIFT, ALT, ADD, F(emboss_blur_size), 1, 0, 255},
    {RCTRL, 0, HUE, F(hue_level), 4, OPEN, OPEN},
    {SHIFT, 0, LEVELS, NONE, 1, OPEN, OPEN},
    {0, 0, ADD, F(feedback_level), 2, 0, 255},
};

struct Knob {
    const KnobRow* rows;
    size_t count;
};
// In the order the knobs are read: 4 down to 0.
const Knob KNOBS[] = {{KNOB_4, std::size(KNOB_4)},
                      {KNOB_3, std::size(KNOB_3)},
                      {KNOB_2, std::size(KNOB_2)},
                      {KNOB_1, std::size(KNOB_1)},
                      {KNOB_0, std::size(KNOB_0)}};

// v by true modulo n (n > 0).
int32_t wrap(int64_t v, int32_t n) {
    if (n <= 0) return 0;
    v %= n;
    return static_cast<int32_t>(v < 0 ? v + n : v);
}

void add_clamped(PfxSettings* s, PfxField f, int64_t delta, int32_t lo, int32_t hi) {
    set(s, f, static_cast<int32_t>(std::clamp<int64_t>(get(s, f) + delta, lo, hi)));
}

void turn(const KnobRow& row, PfxSettings* s, int32_t d, int32_t m) {
    const int64_t v = get(s, row.f);
    switch (row.turn) {
    case ADD: add_clamped(s, row.f, int64_t{row.step} * d, row.lo, row.hi); break;
    case ADD_M: add_clamped(s, row.f, int64_t{m} * row.step * d, row.lo, row.hi); break;
    case ADD_M_FROM:
        set(s, row.f, static_cast<int32_t>(std::clamp<int64_t>(v + int64_t{m} * d, row.lo, INT32_MAX)));
        break;
    case SUB: add_clamped(s, row.f, -int64_t{d}, row.lo, row.hi); break;
    // The SHIFT position wraps into the frame, as the scroll would take it there.
    case SUB_M_WRAP: set(s, row.f, wrap(v - int64_t{m} * d, FRAME_HEIGHT)); break;
    case ADD_M_WRAP: set(s, row.f, wrap(v + int64_t{m} * d, FRAME_WIDTH)); break;
    case BYTE_WRAP: set(s, row.f, wrap(v + d, 256)); break;
    case HUE: set(s, row.f, wrap(v + int64_t{row.step} * d, 384)); break;
    case LEVELS:
        if (s->trashhold) add_clamped(s, PFX_FIELD(trashhold_level), int64_t{m} * d, 0, 255);
        if (s->posterize) add_clamped(s, PFX_FIELD(posterize_level), int64_t{m} * d, 2, 255);
        if (s->dither) add_clamped(s, PFX_FIELD(dither_level), int64_t{m} * d, 0, 128);
        break;
    }
}

void knobs(const InputEvent& ev, uint8_t mods, PfxSettings* s, int32_t channel) {
    if (channel < 0 || channel >= 4) return;
    const int32_t m = (mods & LCTRL) ? 4 : 1;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t k = 4 - i;
        if (!ev.knob_changed[channel][k]) continue;
        const Knob& knob = KNOBS[i];
        for (size_t r = 0; r < knob.count; ++r) {
            if (!matches(mods, knob.rows[r].need, knob.rows[r].forbid)) continue;
            turn(knob.rows[r], s, ev.knob_delta[channel][k], m);
            break;
        }
    }
}

} // namespace

void pfx_input(ModuleCall* call) {
    auto* s = static_cast<PfxSettings*>(call->layer_state);
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!s || !ev) return;
    const uint8_t mods = mods_of(*ev);
    switch (ev->type) {
    case INPUT_KEY_DOWN: keys(*ev, mods, s, call); break;
    case INPUT_POINTER:
        if (s->zoom2x && s->zoom2x_mouse) {
            // Kept inside the ranges the ZOOM2X centre has.
            const InputPointer* p = mixer_pointer();
            s->zoom2x_pos_x = std::clamp(p->x, 0, std::max(FRAME_WIDTH - 1, 0));
            s->zoom2x_pos_y = std::clamp(p->y, 0, std::max(FRAME_HEIGHT - 1, 0));
        }
        break;
    case INPUT_KNOBS: knobs(*ev, mods, s, call->layer); break;
    default: break;
    }
    // The outline controller; COUNTOUR needs a step of at least 16.
    if (midi_changed("midi_posteffects_outline"))
        s->countour_step = std::max(midi_value("midi_posteffects_outline"), 16);
}

} // namespace tv
