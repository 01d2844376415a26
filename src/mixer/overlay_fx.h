// Triggered effects drawn over the finished output: each follows an attack-hold-release envelope
// of a level 0..2047 and then switches itself off.
#pragma once

#include <cstdint>

#include "base/line_fault.h"
#include "gfx/picture.h"

namespace tv {

struct OverlayFx {
    const char* name; // null ends the table
    int32_t spare;
    void (*render)(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
    int32_t (*parse)(const char* text, LineFault* fault); // null: the text as a decimal number
    uint8_t active;
    uint8_t needs_snapshot;
    uint8_t started;
    uint32_t* snapshot;
    int32_t param;
    int32_t start_time; // -1 until the first compose after activation
    int32_t duration;
    int32_t attack, hold, release;
    int32_t start_level, peak_level; // percent
};

constexpr int OVERLAY_FX_COUNT = 7;
extern OverlayFx OVERLAY_FX[OVERLAY_FX_COUNT + 1];
extern uint8_t OVERLAY_COUNT;
extern Picture* OVERLAY_PICTURE;

// Packed positions of the spectrum effects.
constexpr int32_t FX_POS_MASK = 0x3FF;
constexpr int32_t FX_LINE_MODE = 1 << 24;
constexpr int32_t FX_RING_MODE = 1 << 25;
constexpr int32_t FX_RGB_RANDOM = 32;

// Allocates the snapshots of the effects that take one (of the frame size), and releases them with
// every effect switched off.
void mixer_fx_alloc();
void mixer_fx_release();
// Row of the effect with exactly this name, or -1.
int32_t mixer_fx_find(const char* name);
// Starts an inactive effect; false when the name is unknown or the effect is already active. The fault
// record, when one is given, gets what the parameter's reader answers (as field 0: the parameter text),
// also for a start that an active effect ignores.
bool mixer_fx_activate(const char* name, int32_t attack, int32_t hold, int32_t release, int32_t start_level,
                       int32_t peak_level, const char* param_text, LineFault* fault = nullptr);
// The level of an active row at t ms after its start; -1 once t reaches the duration.
int32_t mixer_fx_level(const OverlayFx& fx, int64_t t);
// The compose's steps: snapshots of rows about to start, then the envelopes and renders.
void mixer_stage_overlay_snapshots();
void mixer_stage_overlays();

void mixer_fx_fade(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_flash(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_rgb_split(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_fft_osci(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_fft_hex(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_fft_lines(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);
void mixer_fx_fft_lines_draw(uint32_t* frame, int32_t x, int32_t y, double angle, int32_t scale,
                             int32_t level, int32_t depth);
void mixer_fx_pic(uint32_t* frame, const uint32_t* snapshot, int32_t level, int32_t param);

// The parameter readers. Each notes in the fault record, as field 0, a text it cannot read wholly: a
// number read in part or not at all, a part too many, a mode or a word the effect does not have, a
// picture name that names no registered picture. The value read stays what the text gives.
int32_t mixer_fx_rgb_split_parse(const char* text, LineFault* fault = nullptr);
int32_t mixer_fx_fft_parse(const char* text, LineFault* fault = nullptr);
int32_t mixer_fx_fft_osci_parse(const char* text, LineFault* fault = nullptr);
int32_t mixer_fx_pic_parse(const char* text, LineFault* fault = nullptr);

// Up to 512 consecutive spectrum values from the current track frame on, zeros past the track's end.
void mixer_fx_spectrum(float (&values)[512]);

} // namespace tv
