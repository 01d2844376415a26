// The fader transitions: the table of 26 named ways of mixing a fader's two inputs, the call context
// and the commands every handler takes.
#pragma once

#include <cstdint>

#include "mixer/mixer_state.h"
#include "platform/input_context.h"

namespace tv {

enum TransCommand : uint8_t {
    TRANSCMD_RENDER = 0,
    TRANSCMD_ACTIVATE = 1,
    TRANSCMD_DEACTIVATE = 2,
    TRANSCMD_KEY = 3,
};

struct TransCtx {
    int32_t value;               // fader position 0..255 (render)
    char param[MIXER_NAME_SIZE]; // the fader's parameter text (in and out)
    uint8_t ramp_slot;           // 1 faders 1 and 2, 2 fader 3 (render)
    const MixerInput* event;     // the input event (key)
};

using TransHandler = void (*)(uint8_t command, TransCtx* ctx);

struct TransitionMode {
    TransHandler handler; // null ends the table
    const char* name;
    int32_t key; // hotkey character
};

constexpr int TRANSITION_COUNT = 26;
extern const TransitionMode TRANSITIONS[TRANSITION_COUNT + 1];

// Row of the transition with exactly this name, or -1.
int32_t trans_find(const char* name);

// The handlers.
void trans_cross(uint8_t command, TransCtx* ctx);
void trans_strobo(uint8_t command, TransCtx* ctx);
void trans_stripe(uint8_t command, TransCtx* ctx);
void trans_fatstripe(uint8_t command, TransCtx* ctx);
void trans_shift1(uint8_t command, TransCtx* ctx);
void trans_shift2(uint8_t command, TransCtx* ctx);
void trans_map(uint8_t command, TransCtx* ctx);
void trans_lumakey(uint8_t command, TransCtx* ctx);
void trans_lumashade(uint8_t command, TransCtx* ctx);
void trans_1hstripe(uint8_t command, TransCtx* ctx);
void trans_1vstripe(uint8_t command, TransCtx* ctx);
void trans_mapalfa(uint8_t command, TransCtx* ctx);
void trans_mapalfarot(uint8_t command, TransCtx* ctx);
void trans_movebox(uint8_t command, TransCtx* ctx);
void trans_hstripes(uint8_t command, TransCtx* ctx);
void trans_vstripes(uint8_t command, TransCtx* ctx);
void trans_flash(uint8_t command, TransCtx* ctx);
void trans_lumacut(uint8_t command, TransCtx* ctx);
void trans_lumacutinv(uint8_t command, TransCtx* ctx);
void trans_add(uint8_t command, TransCtx* ctx);
void trans_addsatur(uint8_t command, TransCtx* ctx);
void trans_dif(uint8_t command, TransCtx* ctx);
void trans_offset(uint8_t command, TransCtx* ctx);
void trans_colorkey(uint8_t command, TransCtx* ctx);
void trans_colorize(uint8_t command, TransCtx* ctx);
void trans_alfa(uint8_t command, TransCtx* ctx);

// The frame slot that holds input A for the fader a context serves.
FrameSlot* trans_a_slot(const TransCtx* ctx);
// The render protocol's ends: at 0 only getter A runs, at 255 only getter B; true when the handler
// still has to mix (both getters have then run, A first).
bool trans_fetch(const TransCtx* ctx, uint32_t** a, uint32_t** b);
// Copies frame b into frame a (the engine frame size).
void trans_copy(uint32_t* a, const uint32_t* b);

} // namespace tv
