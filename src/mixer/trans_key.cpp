// The key transitions: B keyed over A by its brightness, its channels or picked colours.
#include "mixer/trans_key.h"

#include <cstring>

#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/packed_forms.h"
#include "gfx/packed_scalar.h"
#include "gfx/ramp_store.h"
#include "mixer/compose_pass.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_kernels.h"
#include "mixer/trans_param.h"
#include "mixer/trans_pixels.h"
#include "mixer/trans_table.h"
#include "platform/input_context.h"

namespace tv {

namespace {
int64_t frame_pixels() {
    return trans_frame_pixels();
}
int32_t sum3(uint32_t p) {
    return trans_sum3(p);
}
uint8_t channel(uint32_t p, int c) {
    return trans_channel(p, c);
}

uint32_t border_colour() {
    const uint8_t* c = MIXER.outline_now[0];
    return rgb_pixel(Rgb{c[0], c[1], c[2]});
}
bool border_on() {
    return MIXER.fader[0].outline != 0;
}

// Every inner pixel i of dst with a 4-neighbour in src that passes the test takes the colour.
template <class Test> void mark_inner(uint32_t* dst, const uint32_t* src, uint32_t colour, Test test) {
    // The range leaves out enough at both ends for i - w and i + w to stay inside the frame.
    const int64_t w = FRAME_WIDTH, last = frame_pixels() - w - 2;
    // The tests read src while the marks go to dst, so a mark cannot set off further marks.
    for (int64_t i = w + 1; i <= last; ++i)
        if (test(src[i - 1]) || test(src[i + 1]) || test(src[i - w]) || test(src[i + w])) dst[i] = colour;
}

// Copies whole pixels, the fourth byte included. Run after mark_inner, it covers the marks
// wherever B itself passes, which leaves the border just outside the keyed shape.
template <class Test> void copy_where(uint32_t* dst, const uint32_t* src, Test test) {
    const int64_t n = frame_pixels();
    for (int64_t i = 0; i < n; ++i)
        if (test(src[i])) dst[i] = src[i];
}

// Channel by channel: the border colour's channel where a neighbour's channel passes, then B's channel.
template <class Test> void key_channels(uint32_t* a, const uint32_t* b, Test test) {
    const int64_t w = FRAME_WIDTH, n = frame_pixels();
    if (border_on()) {
        const uint32_t colour = border_colour();
        for (int c = 0; c < 3; ++c) {
            const uint32_t mask = 0xFFu << (8 * c);
            // Each channel is tested alone, so one pixel can take red from B and keep A's green.
            auto pass = [&](uint32_t p) { return test(channel(p, c)); };
            for (int64_t i = w + 1; i <= n - w - 2; ++i)
                if (pass(b[i - 1]) || pass(b[i + 1]) || pass(b[i - w]) || pass(b[i + w]))
                    a[i] = (a[i] & ~mask) | (colour & mask);
        }
    }
    // Runs after the border so that B's passing channels win over it. The fourth byte of A is
    // kept, as the loop covers three channels.
    for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const uint32_t mask = 0xFFu << (8 * c);
            if (test(channel(b[i], c))) a[i] = (a[i] & ~mask) | (b[i] & mask);
        }
}

// Also false without an event, so callers may read ctx->event once this is true.
bool ctrl_key(const TransCtx* ctx) {
    return ctx->event && ctx->event->type == INPUT_KEY_DOWN && ctx->event->lctrl;
}

// Left Ctrl with 'Z' or 'X' chooses the luma or the channel mode.
void mode_keys(TransCtx* ctx) {
    if (!ctrl_key(ctx)) return;
    if (ctx->event->key == 'Z') mixer_text_copy(ctx->param, "luma");
    if (ctx->event->key == 'X') mixer_text_copy(ctx->param, "rgb");
}

// Left Ctrl with A, S, D ... L sets the key level of the first fader; then the mode keys.
void level_keys(TransCtx* ctx) {
    static const char KEYS[] = "ASDFGHJKL";
    if (!ctrl_key(ctx)) return;
    for (int i = 0; i < 9; ++i)
        if (ctx->event->key == KEYS[i]) MIXER.fader_key_level[0] = i == 8 ? 127 : 16 * i;
    mode_keys(ctx);
}

// The soft-edge key of "lumakey" and "lumashade": the shared mode choice, activation, keys and ramp.
// Returns the slot to read when the handler has to mix.
int32_t soft_key_begin(uint8_t command, TransCtx* ctx, KeyMode* mode, uint32_t** a, uint32_t** b) {
    // Activation puts the mode text back to "luma". Outside a render, for a text that names no
    // mode, or when the fetch leaves nothing to mix, the result is -1 and the caller stops without
    // reading mode, a or b.
    if (command == TRANSCMD_ACTIVATE) mixer_text_copy(ctx->param, "luma");
    if (command == TRANSCMD_KEY) level_keys(ctx);
    if (command != TRANSCMD_RENDER) return -1;
    *mode = trans_key_mode(ctx->param, false);
    if (*mode == KEY_NONE) return -1;
    const int32_t slot = ctx->ramp_slot + 4;
    // The ramp is built from the current key level before the caller reads it, and just for fader
    // values between the two ends.
    if (ctx->value != 0 && ctx->value != 255) fader_build_ramp(slot, MIXER.fader_key_level[0]);
    return trans_fetch(ctx, a, b) ? slot : -1;
}

// Ramp words hold the blend level times 256, hence the division.
int32_t ramp_level(int32_t slot, int32_t p) {
    return RAMP_ROW[slot][ramp_index(p)] / 256;
}

// The luma cut without a border, as steps of the compose's pixel pass.
void run_luma_cut_above(const PassStep& step, int64_t first, int64_t count) {
    // A step may be run in parts, so both pointers move on by first; the threshold is the same for
    // all parts.
    mixer_kernels().luma_cut(step.dst + first, step.src + first, step.level, false, count);
}
void run_luma_cut_below(const PassStep& step, int64_t first, int64_t count) {
    mixer_kernels().luma_cut(step.dst + first, step.src + first, step.level, true, count);
}

// "lumacut" and "lumacutinv": luma-sum or channel thresholds, above or below.
void cut_transition(uint8_t command, TransCtx* ctx, bool inverse) {
    if (command == TRANSCMD_ACTIVATE) mixer_text_copy(ctx->param, "luma");
    if (command == TRANSCMD_KEY) mode_keys(ctx);
    if (command != TRANSCMD_RENDER) return;
    const KeyMode mode = trans_key_mode(ctx->param, !inverse);
    if (mode == KEY_NONE) return;
    uint32_t *a, *b;
    if (!trans_fetch(ctx, &a, &b)) return;
    const int32_t v = ctx->value;
    // Without a border each pixel depends on its own position alone, so the work can be queued as
    // a step of the pass.
    if (mode == KEY_LUMA && !border_on()) {
        PassStep step;
        step.run = inverse ? run_luma_cut_below : run_luma_cut_above;
        step.dst = a;
        step.src = b;
        // A channel sum lies in 0..765. At v = 100 the plain cut shows B where the sum is above
        // 465, the inverse one where it is below 300.
        step.level = inverse ? 3 * v : 765 - 3 * v;
        compose_pass_add(step);
        return;
    }
    compose_pass_flush(); // the border reads the neighbours of each pixel
    if (mode == KEY_LUMA) {
        const int32_t t = inverse ? 3 * v : 765 - 3 * v;
        auto pass = [=](uint32_t p) { return inverse ? sum3(p) < t : sum3(p) > t; };
        // Mark first, then copy, so the border does not cover B's own keyed pixels.
        mark_inner(a, b, border_colour(), pass);
        copy_where(a, b, pass);
    } else {
        // The same threshold on the scale of a single channel: at v = 100, above 155 or below 100.
        const int32_t t = inverse ? v : 255 - v;
        key_channels(a, b, [=](uint8_t c) { return inverse ? c < t : c > t; });
    }
}

// The keyed crossfade reads the ramp at blue + green + red of the source: 766 words.
constexpr int32_t KEYED_RAMP_WORDS = 3 * 255 + 1;
static_assert(KEYED_RAMP_WORDS <= 3 * 256, "the ramp fits a step's tables");

void run_keyed(const PassStep& step, int64_t first, int64_t count) {
    // The ramp was copied in as one run of words across the step's tables, so it is read from the
    // first word on.
    packed_forms().crossfade_keyed(&step.words[0][0], step.dst + first, step.src + first, count);
}

// Colour picking of "colorkey".
int32_t PICK_MODE = 0;
// -1 means no pick is waiting. The key command stores a position here and the next render that has
// both pictures uses it up.
int32_t PICK_X = -1;
int32_t PICK_Y = -1;
} // namespace

void trans_lumakey_copy(uint32_t* dst, const uint32_t* src, int32_t level) {
    // At level 100 the threshold is 465: pixels of src with a larger channel sum go over dst.
    mixer_kernels().luma_cut(dst, src, 765 - 3 * level, false, frame_pixels());
}

void trans_lumacut_copy(uint32_t* dst, const uint32_t* src, int32_t level) {
    // The same threshold as trans_lumakey_copy, with the test turned to the pixels below it.
    mixer_kernels().luma_cut(dst, src, 765 - 3 * level, true, frame_pixels());
}

// Draws just the border and copies nothing of src; it uses the same threshold as
// trans_lumakey_copy.
void trans_lumakey_border(uint32_t* dst, const uint32_t* src, int32_t level, uint32_t colour) {
    const int32_t t = 765 - 3 * level;
    mark_inner(dst, src, colour, [=](uint32_t p) { return sum3(p) > t; });
}

void trans_ramp_blend(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t level) {
    // These limits bound the index into RAMP_ROW3 below, which reaches 6 * 255 + 765 = 2295.
    if (slot < 0 || slot >= RAMP_SLOT_COUNT || level < 0 || level > 255) return;
    // The weight comes from the sum of the whole source pixel, so its three channels are mixed
    // alike.
    trans_each_channel(dst, src, [=](int64_t i, int, uint8_t d, uint8_t s) {
        return gfx_blend(ColtabTable, RAMP_ROW3[slot][6 * level + sum3(src[i])] / 256, s, d);
    });
}

void trans_lumakey(uint8_t command, TransCtx* ctx) {
    KeyMode mode;
    uint32_t *a, *b;
    const int32_t slot = soft_key_begin(command, ctx, &mode, &a, &b);
    if (slot < 0) return;
    const int32_t v = ctx->value;
    if (mode == KEY_LUMA) {
        // A step of the compose's pixel pass, with its own copy of the ramp it reads.
        PassStep step;
        step.run = run_keyed;
        step.dst = a;
        step.src = b;
        // The step can run after this handler has returned, when the slot's ramp may have been
        // built anew, so the words are copied and not pointed to.
        std::memcpy(step.words, pk_keyed_ramp(slot, v), KEYED_RAMP_WORDS * 4);
        compose_pass_add(step);
        return;
    }
    // The loop below changes A at once, so steps already queued have to be finished first.
    compose_pass_flush();
    trans_each_channel(a, b, [=](int64_t, int, uint8_t d, uint8_t s) {
        // Each channel looks up its own weight: v = 128 and s = 200 give the ramp position 200.
        // The position can be negative, -256 at the lowest.
        return gfx_blend(ColtabTable, ramp_level(slot, 2 * v - 256 + s), s, d);
    });
}

void trans_lumashade_luma(int32_t slot, uint32_t* dst, const uint32_t* src, int32_t level) {
    if (slot < 0 || slot >= RAMP_SLOT_COUNT || level < 0 || level > 255 || !ColtabTable) return;
    trans_each_channel(dst, src, [=](int64_t i, int, uint8_t d, uint8_t) {
        // B's colour does not reach the result; its brightness picks the table row applied to A's
        // channel. A ramp level of 27 picks row 100, a level of 127 row 0.
        return ColtabTable[((127 - RAMP_ROW3[slot][6 * level + sum3(src[i])] / 256) << 8) + d];
    });
}

void trans_lumashade(uint8_t command, TransCtx* ctx) {
    KeyMode mode;
    uint32_t *a, *b;
    const int32_t slot = soft_key_begin(command, ctx, &mode, &a, &b);
    if (slot < 0) return;
    const int32_t v = ctx->value;
    if (mode == KEY_LUMA) return trans_lumashade_luma(slot, a, b, v);
    trans_each_channel(a, b, [=](int64_t, int, uint8_t d, uint8_t s) {
        // As in the luma mode, but each channel of B picks the row for the same channel of A.
        return ColtabTable[((127 - ramp_level(slot, 2 * v - 256 + s)) << 8) + d];
    });
}

void trans_lumacut(uint8_t command, TransCtx* ctx) {
    cut_transition(command, ctx, false);
}
void trans_lumacutinv(uint8_t command, TransCtx* ctx) {
    cut_transition(command, ctx, true);
}

// Keeps a table of colour classes in which 1 marks a class of B that lets A through. Clicks in
// pick mode add to the table, and Ctrl+C empties it. Deactivation ends pick mode but keeps the
// table.
void trans_colorkey(uint8_t command, TransCtx* ctx) {
    uint8_t* table = FADERS.key_table;
    if (command == TRANSCMD_ACTIVATE) ctx->param[0] = 0;
    if (command == TRANSCMD_DEACTIVATE) PICK_MODE = 0;
    if (command == TRANSCMD_KEY && ctx->event) {
        if (ctrl_key(ctx)) {
            if (ctx->event->key == 'C' && table) std::memset(table, 0, KEY_TABLE_BYTES);
            if (ctx->event->key == 'X') PICK_MODE = 1;
            if (ctx->event->key == 'Z') PICK_MODE = 0;
        }
        const InputPointer* p = mixer_pointer();
        // The click is just noted here; the colour is read at render time, when B's picture is at
        // hand.
        if (PICK_MODE == 1 && ctx->event->type == INPUT_POINTER && p->button) {
            PICK_X = p->x;
            PICK_Y = p->y;
        }
    }
    if (command != TRANSCMD_RENDER || !table) return;
    uint32_t* a = FADERS.getter_a();
    uint32_t* b = FADERS.getter_b();
    if (!a || !b) return;
    if (PICK_X != -1) {
        // A pick outside the frame is dropped. Otherwise the pixel is found by row: x 5, y 2 in a
        // frame 1280 wide is pixel 2565.
        if (PICK_X >= 0 && PICK_X < FRAME_WIDTH && PICK_Y >= 0 && PICK_Y < FRAME_HEIGHT)
            table[fader_key_index(b[int64_t{PICK_Y} * FRAME_WIDTH + PICK_X])] = 1;
        // Resetting the position makes one click add one colour.
        PICK_X = PICK_Y = -1;
    }
    // With an empty table every pixel of B passes and covers A.
    auto shows = [=](uint32_t p) { return table[fader_key_index(p)] == 0; };
    if (border_on()) mark_inner(a, b, border_colour(), shows);
    copy_where(a, b, shows);
}

} // namespace tv
