/*
 * Runs timed effects over the finished output picture, each with an attack, a hold and a release.
 * mixer_fx_activate fills a row of OVERLAY_FX and marks it active; from then on the two stage
 * functions do the work once per frame. mixer_stage_overlay_snapshots has to run before
 * mixer_stage_overlays, because a start time of -1 marks an effect not yet drawn and the second
 * stage replaces it with the show time. An effect's level runs from 0 to 2047, and a negative one
 * ends it. The parameter is parsed once at activation and passed to the render function on every
 * frame.
 */
#include "mixer/overlay_fx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/frames.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/packed_ops.h"
#include "gfx/registry.h"
#include "mixer/fx_param_read.h"
#include "mixer/trans_pixels.h"

namespace tv {

// Table order is drawing order, so "pic" goes over the other effects when several run together. A
// row without a parameter reader has its text read as a plain number, and the null name ends every
// loop over the table.
OverlayFx OVERLAY_FX[OVERLAY_FX_COUNT + 1] = {
    {"fade", 0, mixer_fx_fade, nullptr, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"rgb_split", 0, mixer_fx_rgb_split, mixer_fx_rgb_split_parse, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"fft_osci", 0, mixer_fx_fft_osci, mixer_fx_fft_osci_parse, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"fft_hex", 0, mixer_fx_fft_hex, mixer_fx_fft_parse, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"fft_lines", 0, mixer_fx_fft_lines, mixer_fx_fft_parse, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"flash", 0, mixer_fx_flash, nullptr, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {"pic", 0, mixer_fx_pic, mixer_fx_pic_parse, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, nullptr, 0, -1, 0, 0, 0, 0, 0, 0},
};
// The number of active rows, which lets both stages return at once when nothing runs. It has to
// change together with the active flags.
uint8_t OVERLAY_COUNT = 0;
// The picture "pic" draws. It is set as a side effect of mixer_fx_pic_parse, not stored in the
// effect's row.
Picture* OVERLAY_PICTURE = nullptr;

namespace {
int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}
uint32_t grey(int32_t v) {
    // Copies one value into the three colour bytes: 127 becomes 0x7F7F7F. The value has to stay
    // within 0..255, or it would carry into the next byte.
    return static_cast<uint32_t>(v) * 0x010101u;
}
} // namespace

void mixer_fx_alloc() {
    const uint32_t bytes = static_cast<uint32_t>(trans_frame_pixels() * 4);
    for (int i = 0; OVERLAY_FX[i].name; ++i)
        if (OVERLAY_FX[i].needs_snapshot) mem_alloc(&OVERLAY_FX[i].snapshot, bytes);
}

void mixer_fx_release() {
    for (int i = 0; OVERLAY_FX[i].name; ++i) {
        OverlayFx& fx = OVERLAY_FX[i];
        mem_release(&fx.snapshot);
        // The flags are cleared along with the buffers and the count, so an effect cut off here
        // can be activated again from the beginning.
        fx.active = fx.started = 0;
        fx.start_time = -1;
    }
    OVERLAY_COUNT = 0;
}

int32_t mixer_fx_find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; OVERLAY_FX[i].name; ++i)
        if (std::strcmp(OVERLAY_FX[i].name, name) == 0) return i;
    return -1;
}

namespace {
// The effect's parameter as its reader takes it, its answer in the fault record.
int32_t read_parameter(const OverlayFx& fx, const char* text, LineFault* fault) {
    return fx.parse ? fx.parse(text, fault) : mixer_param_number(text, fault);
}
} // namespace

bool mixer_fx_activate(const char* name, int32_t attack, int32_t hold, int32_t release, int32_t start_level,
                       int32_t peak_level, const char* param_text, LineFault* fault) {
    const int32_t row = mixer_fx_find(name);
    if (row < 0) return false;
    OverlayFx& fx = OVERLAY_FX[row];
    const char* text = param_text ? param_text : "";
    if (fx.active) {
        // The start is ignored, but its parameter is read for the answer, the picture shown kept.
        if (fault) {
            // Reading the parameter of "pic" replaces OVERLAY_PICTURE, which would swap the
            // picture in the middle of the running effect.
            Picture* const shown = OVERLAY_PICTURE;
            read_parameter(fx, text, fault);
            OVERLAY_PICTURE = shown;
        }
        return false;
    }
    // Each time is at most 9999999, so the sum of the three stays below 30 million and fits an
    // int32_t.
    fx.attack = clamp(attack, 0, 9999999);
    fx.hold = clamp(hold, 0, 9999999);
    fx.release = clamp(release, 0, 9999999);
    fx.duration = fx.attack + fx.hold + fx.release;
    fx.start_level = clamp(start_level, 0, 100);
    fx.peak_level = clamp(peak_level, 0, 100);
    // The effect's clock starts with the first frame that draws it and not here, so a delay before
    // that frame does not shorten the attack.
    fx.start_time = -1;
    fx.param = read_parameter(fx, text, fault);
    fx.active = 1;
    ++OVERLAY_COUNT;
    return true;
}

// With attack 1000, hold 500, release 2000 and levels 0 to 100, t = 250 gives 511, t = 1200 gives
// 2047, t = 2500 gives 1024 and t = 3500 gives -1, the end. An attack or release of 0 is never
// divided by, since its time test cannot be true. With all three at 0 the effect ends on its first
// frame without being drawn.
int32_t mixer_fx_level(const OverlayFx& fx, int64_t t) {
    if (t < 0) t = 0; // a clock set back counts as the start
    const int64_t lo = int64_t{fx.start_level} * 2047 / 100, hi = int64_t{fx.peak_level} * 2047 / 100;
    if (t < fx.attack) return static_cast<int32_t>(lo + t * (hi - lo) / fx.attack);
    if (t < int64_t{fx.attack} + fx.hold) return static_cast<int32_t>(hi);
    if (t < fx.duration) return static_cast<int32_t>(hi - (hi - lo) * (t - fx.attack - fx.hold) / fx.release);
    return -1;
}

void mixer_stage_overlay_snapshots() {
    if (OVERLAY_COUNT == 0) return;
    for (int i = 0; OVERLAY_FX[i].name; ++i) {
        OverlayFx& fx = OVERLAY_FX[i];
        // The copy is made once per run, in the frame where the effect is first drawn, and so
        // shows the output before any overlay touched it.
        if (fx.active && fx.needs_snapshot && fx.snapshot && fx.start_time == -1)
            std::memcpy(fx.snapshot, OUTPUT_FRAME, static_cast<size_t>(trans_frame_pixels() * 4));
    }
}

void mixer_stage_overlays() {
    if (OVERLAY_COUNT == 0) return;
    const int32_t now = SHOW_TIME_MS.load();
    for (int i = 0; OVERLAY_FX[i].name; ++i) {
        OverlayFx& fx = OVERLAY_FX[i];
        if (!fx.active) continue;
        if (fx.start_time == -1) {
            fx.start_time = now;
            fx.started = 1;
        }
        const int32_t level = mixer_fx_level(fx, int64_t{now} - fx.start_time);
        if (level < 0) {
            fx.active = 0;
            // The test keeps the unsigned count from wrapping round to 255.
            if (OVERLAY_COUNT) --OVERLAY_COUNT;
            continue;
        }
        fx.render(OUTPUT_FRAME, fx.snapshot, level, fx.param);
    }
}

void mixer_fx_fade(uint32_t* frame, const uint32_t*, int32_t level, int32_t) {
    // Full level gives 0xFFFFFF, and level 1023 gives 0x7F7F7F.
    mmx_tint(frame, grey(level * 255 / 2047));
}

void mixer_fx_flash(uint32_t* frame, const uint32_t*, int32_t level, int32_t) {
    mmx_add_const(frame, grey(level * 255 / 2047), -1);
}

namespace {
// Channel c of every row moves s pixels left (the vacated end mirrors the row's last pixels).
void move_left(uint32_t* frame, int c, int32_t s) {
    const int32_t w = FRAME_WIDTH;
    const uint32_t mask = 0xFFu << (8 * c);
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* r = frame + y * w;
        // Works in place, so x has to rise: each pixel is read from its right before it is
        // overwritten. The mask leaves the other channels where they are.
        for (int32_t x = 0; x <= w - s - 1; ++x) r[x] = (r[x] & ~mask) | (r[x + s] & mask);
        // This runs in place too: with s = 4 the last values a b c d become d c c d, as the later
        // copies read places already filled.
        for (int32_t k = 0; k < s; ++k) r[w - s + k] = (r[w - s + k] & ~mask) | (r[w - 1 - k] & mask);
    }
}
void move_right(uint32_t* frame, int c, int32_t s) {
    const int32_t w = FRAME_WIDTH;
    const uint32_t mask = 0xFFu << (8 * c);
    for (int64_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* r = frame + y * w;
        // The mirror case of move_left: x has to fall, since each pixel is read from its left.
        for (int32_t x = w - 1; x >= s; --x) r[x] = (r[x] & ~mask) | (r[x - s] & mask);
        for (int32_t k = 0; k < s; ++k) r[s - 1 - k] = (r[s - 1 - k] & ~mask) | (r[k] & mask);
    }
}
} // namespace

void mixer_fx_rgb_split(uint32_t* frame, const uint32_t*, int32_t level, int32_t param) {
    int32_t s = level * 255 / 2047;
    if (param & FX_RGB_RANDOM) {
        // Picks a new shift for each frame, below the one the level alone would give at most. The
        // test on the level avoids a remainder by 0.
        s = level > 0 ? (rand_next() % level) * 255 / 2047 : 0;
        param &= ~FX_RGB_RANDOM;
    }
    // A frame narrower than the shift keeps one pixel of each row in place.
    s = clamp(s, 0, FRAME_WIDTH - 1);
    // Mode 0 moves blue left and red right, mode 1 blue left and green right, mode 2 green left
    // and red right.
    static const int LEFT[3] = {0, 0, 1}, RIGHT[3] = {2, 1, 2}; // blue 0, green 1, red 2
    if (param < 0 || param > 2) return;
    move_left(frame, LEFT[param], s);
    move_right(frame, RIGHT[param], s);
}

void mixer_fx_pic(uint32_t* frame, const uint32_t*, int32_t level, int32_t param) {
    const Picture* p = OVERLAY_PICTURE;
    // Without a usable 32-bit picture the effect draws nothing but still runs its full time.
    if (!p || !p->pixels || p->kind != PIC_32) return;
    gfx_blit_alpha(frame, 0, 0, p->width, p->height, p, 0, 0, 1, static_cast<uint32_t>(param),
                   static_cast<uint8_t>(level * 255 / 2047));
}

int32_t mixer_fx_rgb_split_parse(const char* text, LineFault* fault) {
    // The flag alone leaves the mode at 0, so "rnd" splits blue and red by a random shift.
    if (std::strcmp(text, "rnd") == 0) return FX_RGB_RANDOM;
    const int32_t param = mixer_param_number(text, fault);
    // The split has modes 0..2, each with or without the random flag; another draws nothing.
    const int32_t mode = param & ~FX_RGB_RANDOM;
    if (mode < 0 || mode > 2) line_fault_name(fault, text, 0);
    return param;
}

namespace {
// x | y << 10 from the first two parts of the text; the parts past `most` are told.
int32_t fft_position(const char* text, int32_t most, LineFault* fault) {
    int32_t xy[2];
    // The empty text and 0 are the effect's own place, not a place missing its y.
    const bool own_place = text[0] == 0 || std::strcmp(text, "0") == 0;
    mixer_dashed_numbers(text, false, xy, 2, most, own_place ? nullptr : fault, 0);
    // The 10-bit shift has to match position() in the spectrum overlays, which takes the two
    // numbers apart again.
    return (xy[0] & FX_POS_MASK) | (xy[1] & FX_POS_MASK) << 10;
}
} // namespace

int32_t mixer_fx_fft_parse(const char* text, LineFault* fault) {
    return fft_position(text, 2, fault);
}

int32_t mixer_fx_fft_osci_parse(const char* text, LineFault* fault) {
    int32_t v = fft_position(text, 4, fault);
    // The third and fourth parts hold the mode words in either order, and "100-200-tarv-line" sets
    // both modes. Case and surrounding blanks do not matter.
    for (int n : {2, 3}) {
        std::string f = field_nth(text, n, '-', 1);
        field_trim_lower(f);
        if (f == "tarv") v |= FX_RING_MODE;
        if (f == "line") v |= FX_LINE_MODE;
        // A mode word the effect does not have is dropped.
        if (!f.empty() && f != "tarv" && f != "line") line_fault_name(fault, text, 0);
    }
    return v;
}

int32_t mixer_fx_pic_parse(const char* text, LineFault* fault) {
    // A name of at most 63 characters, then optionally "+col:" and a hexadecimal colour.
    char name[64];
    // The search starts at the second character, so a name has at least one; a text that begins
    // with "+col:" is taken as a name as a whole.
    const char* col = text[0] ? std::strstr(text + 1, "+col:") : nullptr;
    const size_t len = col ? static_cast<size_t>(col - text) : std::strlen(text);
    // A longer name is cut to 63 characters, and the lookup then uses the cut name.
    const size_t n = len < sizeof name - 1 ? len : sizeof name - 1;
    std::memcpy(name, text, n);
    name[n] = 0;
    OVERLAY_PICTURE = picreg_find(name);
    if (!OVERLAY_PICTURE) line_fault_name(fault, text, 0);
    if (!col) return 0;
    const char* hex = col + 5;
    char* end = nullptr;
    // "ff8000" is read in full, while "ff80zz" gives 0xff80 and is reported as read that way.
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(hex, &end, 16));
    // A colour that is no hexadecimal number reads as 0, one followed by other text as its leading part.
    if (end == hex) {
        line_fault_note(fault, LINE_FAULT_NUMBER, 0);
    } else if (*end) {
        char read[16];
        std::snprintf(read, sizeof read, "%x", colour);
        line_fault_read_as(fault, std::string(name) + "+col:" + read, 0);
    }
    return static_cast<int32_t>(colour);
}

} // namespace tv
