/*
 * Holds the mixer's shared state and buffers, and sets them up, resets and releases them.
 * mixer_init allocates the buffers and fills the lookup tables and preset texts, while mixer_reset
 * puts the settings back to their defaults without touching the buffers. The two are separate:
 * init does not call reset. FRAME_WIDTH and FRAME_HEIGHT must be set before either, since buffer
 * sizes and scanline limits come from them.
 */
#include "mixer/mixer_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/config.h"
#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_vars.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"
#include "platform/input_context.h"

namespace tv {

MixerState MIXER{};

// These references are other names for fields of MIXER, not copies, so clearing the fields in
// mixer_reset shows through them at once.
uint8_t (&CHANNEL_DONE)[4] = MIXER.channel_done;
uint8_t (&CHANNEL_REQUEST)[16] = MIXER.channel_request;
uint8_t (&CHANNEL_WANTED)[4] = MIXER.channel_wanted;
int32_t (&FADER_POS)[FADER_COUNT] = MIXER.fader_pos;
int32_t (&FADER_POS_MIX)[FADER_COUNT] = MIXER.fader_pos_mix;
int32_t& FRAME_DELTA_MS = MIXER.frame_delta_ms;

FrameSlot MOTION_BLUR_FRAME = nullptr;
uint32_t* TDISTORT_RING = nullptr;
uint8_t* TDISTORT_MAP = nullptr;
Picture MIXER_MASK{};
uint8_t SATURATION_TABLE[512] = {};
uint8_t GREY_TABLE[768] = {};
const char* PRESET_TEXTS[10] = {};
const char* PRESET_CROSS_TEXTS[10] = {};

// Text longer than the field is cut to MIXER_NAME_SIZE - 1 bytes, and the result is terminated
// even when the text is empty.
void mixer_text_copy(char (&dest)[MIXER_NAME_SIZE], std::string_view text) {
    size_t n = text.size() < MIXER_NAME_SIZE - 1 ? text.size() : MIXER_NAME_SIZE - 1;
    std::memcpy(dest, text.data(), n);
    dest[n] = 0;
}

namespace {
int32_t scanline_height(const char* key) {
    if (!config_has(key)) return 60;
    // Half the frame is the most one bar may take, so two configured bars can meet but not
    // overlap.
    return config_int_clamped(key, 1, FRAME_HEIGHT / 2);
}
} // namespace

void mixer_init() {
    log("> mixer < init");
    // Releasing first lets init run again without leaking the earlier buffers.
    mixer_release();
    // The engine thread initialises the mixer: its pointer state is the one events and keys use.
    mixer_input_engine_thread();
    file_load_picture(file_dat_name(FileOrigin{"mixer_init"}, "tarvelin\\motionblur\\mask.tga"), &MIXER_MASK);
    const int64_t pixels = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    // The motion-blur frame takes MIX_FRAME's place in turns, so it has the spare row of every frame.
    MOTION_BLUR_FRAME = frame_alloc();
    mem_alloc(&TDISTORT_RING, static_cast<uint32_t>(pixels * 4 * TDISTORT_RING_FRAMES));
    mem_alloc(&TDISTORT_MAP, static_cast<uint32_t>(pixels));
    // Indexes above 255 stay at 255, so 300 reads as 255.
    for (int i = 0; i < 512; ++i) SATURATION_TABLE[i] = static_cast<uint8_t>(i < 256 ? i : 255);
    // Maps a sum of three bytes to their average: 765 gives 255, as do the two spare entries after
    // it.
    for (int i = 0; i < 768; ++i) GREY_TABLE[i] = static_cast<uint8_t>(i / 3);
    for (int n = 1; n <= 10; ++n) {
        char key[8];
        std::snprintf(key, sizeof key, "f%d", n);
        // A missing key leaves the entry as it was, null on the first run. The pointer is stored,
        // not a copy of the text.
        if (config_has(key)) PRESET_TEXTS[n - 1] = config_text(key);
        std::snprintf(key, sizeof key, "cf%d", n);
        if (config_has(key)) PRESET_CROSS_TEXTS[n - 1] = config_text(key);
    }
    mixer_cut_mesh_init();
    mixer_fx_alloc();
}

// Also runs at the head of mixer_init, before anything is allocated, so each step here must accept
// an empty state.
void mixer_release() {
    mixer_compose_clear();
    mixer_vars_forget();
    mixer_fx_release();
    mixer_cut_mesh_release();
    mem_release(&TDISTORT_MAP);
    mem_release(&TDISTORT_RING);
    mem_release(&MOTION_BLUR_FRAME);
    gfx_pic_free(&MIXER_MASK);
}

void mixer_reset() {
    MixerState& m = MIXER;
    // Clears one run of memory from channel_done through master_levels, so the order of the fields
    // in MixerState decides what is reset. A field moved outside that run keeps its old value.
    auto* first = reinterpret_cast<uint8_t*>(&m.channel_done);
    auto* end = reinterpret_cast<uint8_t*>(&m.master_levels) + sizeof m.master_levels;
    std::memset(first, 0, static_cast<size_t>(end - first));
    // Defaults other than zero must be set after the clearing above.
    m.brightness = 64;
    m.master_levels = 255;
    for (int f = 0; f < FADER_COUNT; ++f) {
        FaderGroup& g = m.fader[f];
        g.rotate_add = 32;
        g.rotate_dir = 1;
        g.outline_fade_dir = 1;
        m.fader_gen[f].on = 1;
        mixer_text_copy(m.trans[f].name, "cross");
        for (auto& name : g.names) mixer_text_copy(name, "cross");
    }
    mixer_text_copy(m.blur_name, "motion");
    for (auto& name : m.blur_list) mixer_text_copy(name, "motion");
    m.scanline_on = config_has("output_scanline_blank") ? 1 : 0;
    m.scanline_top = scanline_height("output_scanline_blank_top_hei");
    m.scanline_bottom = scanline_height("output_scanline_blank_bottom_hei");
}

void mixer_joystick_faders(int32_t x, int32_t y) {
    // 32767 is the stick's centre. The division drops fractions, so deflections below 2048 move
    // nothing, while y = 0 adds 15 and y = 65535 takes 16 away. x works with the opposite sign on
    // the second fader.
    FADER_POS[0] = std::clamp(FADER_POS[0] - (y - 32767) / 2048, 0, 255);
    FADER_POS[1] = std::clamp(FADER_POS[1] + (x - 32767) / 2048, 0, 255);
}

} // namespace tv
