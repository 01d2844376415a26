/*
 * Builds one output frame from globals: MIXER holds settings and animations, FADER_POS_MIX the
 * positions the faders render at. mixer_compose moves time and the animations on, lets faders 1
 * and 2 mix into MIX_FRAME, takes that through blur and colour to OUTPUT_FRAME, and mixes fader 3
 * on top. Per-pixel work is queued in the compose pass, so code here that touches a whole frame
 * directly flushes the pass first. Frames trade places by pointer swaps, so a pointer kept across
 * a swap may name another frame. mixer_fader_automation goes before the channel renders and
 * mixer_fader_swap_prev after them, both before the compose.
 */
#include "mixer/mixer_compose.h"

#include <cstdio>
#include <cstring>

#include "base/engine_settings.h"
#include "base/fields.h"
#include "base/mem.h"
#include "base/mixer_flags.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "mixer/compose_pass.h"
#include "mixer/fader_block.h"
#include "mixer/fader_settings.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_getters.h"
#include "mixer/mixer_hooks.h"
#include "mixer/mixer_output.h"
#include "mixer/mixer_post.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_tdistort.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"
#include "mixer/trans_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

int32_t TICK_REMAINDER = 0;
int32_t ROW_TICK_REMAINDER[4] = {};
uint8_t HISTORY_USERS = 0;
uint8_t HISTORY_STORE_POINT = 0;
uint8_t HISTORY_INDEX = 0;
int32_t HISTORY_USERS_SEEN = 0;

namespace {

// The name and parameter text each fader uses in this frame.
struct FrameNames {
    // Borrowed pointers to the texts in MIXER, not copies, so those texts must not be rewritten
    // before the faders and the blur have run.
    const char* name[FADER_COUNT];
    const char* param[FADER_COUNT];
    const char* blur;
};

// The short cuts that replace the whole compose; true when one ran.
bool short_cuts(int32_t t20) {
    if (MONOSCOPE_ON) {
        // With the two pointers exchanged, whatever is drawn through MIX_FRAME lands in the output
        // buffer. Without the second swap the buffers would stay exchanged for the next frame.
        mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
        mixer_draw_monoscope();
        mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
        return true;
    }
    if (LOGO_SHOW) {
        mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
        MIXER_HOOKS.logo_frame(t20);
        mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
        return true;
    }
    const int32_t row = MIXER_HOOKS.exclusive_row();
    // A negative row means that none claims the whole output; row 0 is a valid claim.
    if (row < 0) return false;
    mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
    MIXER_HOOKS.render_channel(row, nullptr, 0);
    mem_swap(&MIX_FRAME, &OUTPUT_FRAME);
    mixer_output_post();
    return true;
}

void rotate_faders(int32_t t20) {
    for (FaderGroup& g : MIXER.fader) {
        if (g.rotate) {
            // The product is taken in 64 bits before it becomes a float. With t20 2, rotate_add 50
            // and rotate_dir 1 the angle moves by 2.0.
            g.angle +=
                static_cast<float>(int64_t{t20} * g.rotate_add) * 0.02f * static_cast<float>(g.rotate_dir);
            if (g.angle < 0.0f) g.angle += 255.0f;
        }
        // The mask keeps the byte in range where the angle itself has grown past it: 300 gives 44.
        g.angle_byte = util_float_to_int(g.angle) & 0xFF;
    }
}

void pointer_generator(int32_t t20) {
    Generator& g = MIXER.mouse_gen;
    gen_step(&g, t20, 2);
    // A generator at rest posts no event and leaves the pointer alone. A movement lasts until
    // mixer_compose puts the entry position back, so the stages in between see the moved pointer.
    if (g.out_y == 0 && g.out_x == 0) return;
    InputPointer& p = ENGINE_POINTER;
    p.x = util_clamp(p.x + g.out_y, 0, FRAME_WIDTH - 1);
    p.y = util_clamp(p.y + g.out_x, 0, FRAME_HEIGHT - 1);
    INPUT_EVENT.type = INPUT_POINTER;
    MIXER_INPUT.type = INPUT_POINTER;
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", p.x, p.y);
    mixer_post_done("mouse_position", text);
    MIXER_HOOKS.keys_route();
}

void invert_map(int32_t index) {
    FaderMap* entry = fader_map_entry(index);
    if (!entry) return;
    Picture* map = &entry->map;
    const int64_t n = int64_t{map->width} * map->height;
    // Complementing a byte mirrors it in 0 to 255, so 10 becomes 245, and a second inversion
    // restores the map.
    for (int64_t i = 0; i < n; ++i) map->pixels[i] = static_cast<uint8_t>(~map->pixels[i]);
    // The thumbnail belongs to the map the index stands for.
    Picture& thumb = entry->thumb;
    if (thumb.pixels)
        for (int64_t i = 0; i < int64_t{thumb.width} * thumb.height; ++i)
            thumb.pixels[i] = static_cast<uint8_t>(~thumb.pixels[i]);
}

void invert_maps() {
    if (MIXER.fader[0].invert) {
        invert_map(MIXER.fader_map);
        // The request is used up here; left set, it would flip the map back and forth on every
        // compose. Two requests for the same map in one frame cancel out.
        MIXER.fader[0].invert = 0;
    }
    if (MIXER.fader[1].invert) {
        invert_map(MIXER.fader2_map);
        MIXER.fader[1].invert = 0;
    }
}

FrameNames sequences() {
    FrameNames names{};
    for (int f = 0; f < FADER_COUNT; ++f) {
        FaderGroup& g = MIXER.fader[f];
        if (!g.seq_play) {
            names.name[f] = MIXER.trans[f].name;
            names.param[f] = MIXER.trans[f].param;
            continue;
        }
        const int32_t i = util_clamp(util_float_to_int(g.seq_pos), 0, FADER_LIST_SIZE - 1);
        names.name[f] = g.names[i];
        names.param[f] = g.params[i];
        // The step is per compose, not per elapsed time. The factor is about 1/127: seq_delay 0
        // moves one whole entry, 64 about half an entry, and 127 practically stands still.
        g.seq_pos = g.seq_pos + 1.0f - static_cast<float>(g.seq_delay) * 0.007874016f;
        // Past 7 the position drops by 7, so 7.5 goes on at 0.5.
        if (g.seq_pos > 7.0f) g.seq_pos -= 7.0f;
    }
    if (!MIXER.blur_seq_play) {
        names.blur = MIXER.blur_name;
    } else {
        const int32_t i = util_clamp(util_float_to_int(MIXER.blur_seq_pos), 0, FADER_LIST_SIZE - 1);
        names.blur = MIXER.blur_list[i];
        MIXER.blur_seq_pos += 1.0f;
        if (MIXER.blur_seq_pos >= 8.0f) MIXER.blur_seq_pos -= 8.0f;
    }
    return names;
}

void border_colours() {
    for (int f = 0; f < FADER_COUNT; ++f) {
        const int32_t v = FADER_POS_MIX[f];
        for (int c = 0; c < 3; ++c) {
            const int32_t colour = MIXER.outline_rgb[f][c];
            // With outline_fade the colour follows the fader: 200 at position 128 gives 200 * 128
            // / 255 = 100. Without it the colour stays at full strength.
            MIXER.outline_now[f][c] =
                static_cast<uint8_t>(MIXER.fader[f].outline_fade ? (colour & 0xFF) * v / 255 : colour & 0xFF);
        }
    }
}

// The transitions whose pixel work is steps of the compose's pixel pass; the others work on whole
// frames, so the steps before them run first.
bool transition_in_pass(TransHandler handler) {
    static const TransHandler IN_PASS[] = {trans_cross,      trans_add,     trans_addsatur, trans_dif,
                                           trans_colorize,   trans_alfa,    trans_map,      trans_mapalfa,
                                           trans_mapalfarot, trans_lumakey, trans_lumacut,  trans_lumacutinv};
    for (TransHandler h : IN_PASS)
        if (h == handler) return true;
    return false;
}

// Runs a fader's transition, if its name is in the table, with the getters and the context set.
void run_fader(int fader, const FrameNames& names, FrameGetter a, FrameGetter b) {
    // The index counts from 0, so 0 is the fader 1 of mixer_compose. The getters must be in place
    // before the handler runs, since it fetches its inputs through them.
    FADERS.getter_a = a;
    FADERS.getter_b = b;
    const int32_t row = trans_find(names.name[fader]);
    // An unknown name leaves the frames as they were.
    if (row < 0) return;
    if (!transition_in_pass(TRANSITIONS[row].handler)) compose_pass_flush();
    TransCtx ctx{};
    ctx.value = FADER_POS_MIX[fader];
    mixer_text_copy(ctx.param, names.param[fader]);
    ctx.ramp_slot = fader == 2 ? 2 : 1;
    // Faders 0, 1 and 2 select contexts 1, 2 and 0.
    mixer_select_context(fader == 2 ? 0 : fader + 1);
    TRANSITIONS[row].handler(TRANSCMD_RENDER, &ctx);
}

void single_channel_views() {
    const uint8_t layout = MIXER_LAYOUT;
    // The done flags keep a channel that a fader's getter already rendered from being rendered
    // again in this frame.
    if ((layout == LAYOUT_CH0 || layout == LAYOUT_QUAD) && !CHANNEL_DONE[0]) {
        if (RENDER_THREADS == 0) {
            mixer_render_into_channel(0);
        } else {
            compose_pass_flush();
            MIXER_HOOKS.render_channel(0, &CHANNEL_FRAME[0], 0);
            CHANNEL_DONE[0] = 1;
        }
    }
    // With render workers the getters take channels 1 to 3 as finished frames, so nothing is left
    // to render here.
    if (RENDER_THREADS != 0) return;
    if ((layout == LAYOUT_CH1 || layout == LAYOUT_QUAD) && !CHANNEL_DONE[1]) mixer_render_into_channel(1);
    if ((layout == LAYOUT_CH2 || layout == LAYOUT_QUAD) && !CHANNEL_DONE[2]) mixer_render_into_channel(2);
    if (layout == LAYOUT_CH3 && !CHANNEL_DONE[3]) mixer_render_into_channel(3);
}

void history_store(uint8_t point, const uint32_t* frame) {
    if (HISTORY_USERS == 0 || HISTORY_STORE_POINT != point) return;
    HISTORY_INDEX = static_cast<uint8_t>((HISTORY_INDEX + 1) % RENDER_HISTORY_COUNT);
    // The user count is compared with that of the last full compose. If it changed, every slot
    // gets the current frame, so a new user does not read old pictures.
    if (HISTORY_USERS == HISTORY_USERS_SEEN) {
        compose_pass_copy(RENDER_HISTORY[HISTORY_INDEX], frame);
        return;
    }
    for (FrameSlot slot : RENDER_HISTORY) compose_pass_copy(slot, frame);
}

// A row offset moved by its rate and its random rate over t20 steps, then taken modulo size. In 64
// bits: a frame hours into the clock brings millions of steps.
int32_t row_scroll(int32_t offset, int32_t rate, int32_t random_rate, int32_t t20, int32_t size) {
    // Offset 475 at rate 3 over 2 steps is 481, which in size 480 becomes 1. The remainder keeps
    // the sign, so a negative rate can give a negative offset.
    int64_t v = int64_t{rate} * t20 + offset;
    // One random draw serves all t20 steps of the call.
    if (random_rate != 0) v += int64_t{util_mod0(rand_next(), random_rate)} * t20;
    return size == 0 ? 0 : static_cast<int32_t>(v % size);
}

void effect_row_scroll(int32_t t20) {
    MixerState& m = MIXER;
    m.effect_row_start = row_scroll(m.effect_row_start, m.effect_row_start_add, m.effect_row_start_add_rand,
                                    t20, FRAME_HEIGHT);
    m.effect_row_pos =
        row_scroll(m.effect_row_pos, m.effect_row_pos_add, m.effect_row_pos_add_rand, t20, FRAME_WIDTH);
    if (m.effect_row_size_rand != 0) m.effect_row_size = util_mod0(rand_next(), m.effect_row_size_rand);
    if (m.effect_row_start_add + m.effect_row_start_add_rand == 0 &&
        m.effect_row_pos_add + m.effect_row_pos_add_rand == 0) {
        m.effect_row_start = 0;
        m.effect_row_pos = 0;
    }
    // Nothing is displaced, so leave before the flush and keep the queued stages together.
    if (m.effect_row_start == 0 && m.effect_row_pos == 0 && m.effect_row_size == 0) return;
    compose_pass_flush();
    const int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    const uint32_t* src = MIX_FRAME;
    uint32_t* dst = CHANNEL_SCRATCH[0];
    // d is where the first source pixel goes: start row 2 and position 10 at width 640 give 1290.
    // It then runs once round the whole frame, so each target pixel is written exactly once and
    // the scratch frame needs no clearing.
    int64_t d = int64_t{m.effect_row_start} * FRAME_WIDTH + m.effect_row_pos;
    if (d < 0 || d >= n) d = 0;
    int64_t s = 0;
    for (int64_t k = 0; k < n; ++k) {
        dst[d] = src[s];
        if (++d >= n) d = 0;
        ++s;
        // After each row's worth of pixels the source skips effect_row_size more. With size 1 and
        // width 640 the second row reads from pixel 641, which slants the picture.
        if ((k + 1) % FRAME_WIDTH == 0) s += m.effect_row_size;
        if (s >= n || s < 0) s = 0;
    }
    mem_swap(&MIX_FRAME, &CHANNEL_SCRATCH[0]); // the scrolled mix; the scratch frame takes the old one
}
} // namespace

void mixer_fader_automation() {
    // Keeps the base positions so that the offsets start from them again next frame. A second call
    // without mixer_fader_swap_prev between would take the modulated positions as the base, and
    // the offsets would add up.
    for (int f = 0; f < FADER_COUNT; ++f) FADER_POS_MIX[f] = FADER_POS[f];
    gen_step(&MIXER.gen, FRAME_DELTA_MS, 1);
    for (int f = 0; f < FADER_COUNT; ++f) {
        Generator& g = MIXER.fader_gen[f];
        gen_step(&g, FRAME_DELTA_MS, 2);
        if (g.on != 0 && g.out_y != 0) FADER_POS[f] = util_clamp(FADER_POS[f] + g.out_y, 0, 255);
    }
}

void mixer_fader_swap_prev() {
    for (int f = 0; f < FADER_COUNT; ++f) mem_swap(&FADER_POS[f], &FADER_POS_MIX[f]);
}

void mixer_compose_clear() {
    TICK_REMAINDER = 0;
    for (int32_t& rest : ROW_TICK_REMAINDER) rest = 0;
}

void mixer_compose(int32_t elapsed) {
    // The pointer as it is on entry comes back before fader 3.
    const int32_t kept_x = ENGINE_POINTER.x, kept_y = ENGINE_POINTER.y;
    mixer_stage_cut_snapshot();
    mixer_stage_overlay_snapshots();
    // A remainder of 15 ms plus 30 ms elapsed gives 2 steps and leaves 5 ms, so no time is lost
    // between frames.
    const int32_t total = TICK_REMAINDER + elapsed;
    const int32_t t20 = total / 20;
    TICK_REMAINDER = total % 20;
    MIXER_HOOKS.tick(elapsed, t20);
    // The tick has already run, so time moves on under a short cut too, but the animations below
    // stand still and HISTORY_USERS_SEEN keeps its value.
    if (short_cuts(t20)) return;
    rotate_faders(t20);
    pointer_generator(t20);
    invert_maps();
    const FrameNames names = sequences();
    border_colours();

    // From fader 1 to the scene cut, the per-pixel stages run together in bands of rows.
    compose_pass_begin();
    // Fader 1: channels 0 and 1 into MIX_FRAME.
    if (!(FADER_POS_MIX[1] == 255 && MIXER_LAYOUT != LAYOUT_FADER1))
        run_fader(0, names, mixer_src_ch0, mixer_src_ch1);
    // Copied now because fader 2 may overwrite MIX_FRAME.
    if (MIXER_LAYOUT == LAYOUT_FADER1) compose_pass_copy(LAYOUT_COPY_FRAME, MIX_FRAME);
    // Fader 2: the fader-1 result and channel 2 into MIX_FRAME.
    if (FADER_POS_MIX[1] != 0 && FADER_POS_MIX[2] != 255) {
        // Below 255 the fader-1 result is parked in CHANNEL_FRAME[0], and mixer_src_fader1_result
        // swaps it back when the transition fetches it. At 255 that getter does not swap, so
        // neither may this.
        const bool exchanged = FADER_POS_MIX[1] != 255;
        if (exchanged) mem_swap(&MIX_FRAME, &CHANNEL_FRAME[0]);
        const FaderSettings kept = fader_settings_take(1);
        const FrameSlot held = CHANNEL_FRAME[0];
        run_fader(1, names, mixer_src_fader1_result, mixer_src_ch2);
        // A transition that never fetched its first input leaves the exchange: undo it, so the output
        // does not show a stale block.
        if (exchanged && CHANNEL_FRAME[0] == held) mem_swap(&MIX_FRAME, &CHANNEL_FRAME[0]);
        fader_settings_put_back(kept);
    }
    if (MIXER_LAYOUT == LAYOUT_FADER2) compose_pass_copy(LAYOUT_COPY_FRAME, MIX_FRAME);
    single_channel_views();
    // Point 0 stores the mix before posteffects, blur and colour.
    history_store(0, MIX_FRAME);
    // In this mode mixer_src_ch3 asks for channel 3 without its posteffects, and they run over the
    // mix here.
    if (MASTER_WITH_FX == 0) {
        compose_pass_flush();
        MIXER_HOOKS.master_pfx(&MIX_FRAME);
    }
    effect_row_scroll(t20);
    mixer_stage_blur(names.blur);
    mixer_stage_color();
    mixer_blur_keep();
    if (MIXER.time_distort_type != 0) compose_pass_flush();
    mixer_stage_tdistort();
    ENGINE_POINTER.x = kept_x;
    ENGINE_POINTER.y = kept_y;
    // Queued before fader 3, so the stored picture lacks channel 3's share.
    history_store(1, OUTPUT_FRAME);
    // Fader 3: the colour-staged mix and channel 3 into OUTPUT_FRAME.
    if (FADER_POS_MIX[2] != 0) {
        const FaderSettings kept = fader_settings_take(2);
        run_fader(2, names, mixer_src_fader2_result, mixer_src_ch3);
        fader_settings_put_back(kept);
    }
    // Set after both store points, so whichever is active notices a change in the count.
    HISTORY_USERS_SEEN = HISTORY_USERS;
    compose_pass_end();
    mixer_stage_scene_cut();
    mixer_stage_overlays();
    mixer_output_post();
}

} // namespace tv
