/*
 * Holds the table that ties transition names and hotkeys to handlers, and the frame access those
 * handlers share. A handler that uses trans_fetch mixes only when it returns true, writing into
 * A's frame. One that builds its result elsewhere needs trans_a_slot to find which slot to
 * replace.
 */
#include "mixer/trans_table.h"

#include <cstring>

#include "base/startup_state.h"
#include "mixer/fader_block.h"

namespace tv {

const TransitionMode TRANSITIONS[TRANSITION_COUNT + 1] = {
    {trans_cross, "cross", '1'},
    {trans_strobo, "strobo", '2'},
    {trans_stripe, "stripe", '3'},
    {trans_fatstripe, "fatstripe", '4'},
    {trans_shift1, "shift1", '5'},
    {trans_shift2, "shift2", '6'},
    {trans_map, "map", '7'},
    {trans_lumakey, "lumakey", '8'},
    {trans_lumashade, "lumashade", '9'},
    {trans_1hstripe, "1hstripe", 'Q'},
    {trans_1vstripe, "1vstripe", 'W'},
    {trans_mapalfa, "mapalfa", 'E'},
    {trans_mapalfarot, "mapalfarot", 'R'},
    {trans_movebox, "movebox", 'T'},
    {trans_hstripes, "hstripes", 'Y'},
    {trans_vstripes, "vstripes", 'U'},
    {trans_flash, "flash", 'S'},
    {trans_lumacut, "lumacut", 'G'},
    {trans_lumacutinv, "lumacutinv", 'H'},
    {trans_add, "add", 'I'},
    {trans_addsatur, "addsatur", 'O'},
    {trans_dif, "dif", 'P'},
    {trans_offset, "offset", 'F'},
    {trans_colorkey, "colorkey", 'K'},
    {trans_colorize, "colorize", 'L'},
    {trans_alfa, "alfa", 'A'},
    {nullptr, "", 0},
};

int32_t trans_find(const char* name) {
    // The null handler ends the search before its empty name is compared, so an empty name gives
    // -1, not the index of the end row.
    for (int32_t i = 0; TRANSITIONS[i].handler; ++i)
        if (std::strcmp(TRANSITIONS[i].name, name) == 0) return i;
    return -1;
}

FrameSlot* trans_a_slot(const TransCtx* ctx) {
    // Any slot other than 2 selects MIX_FRAME, including the 0 of a cleared context.
    return ctx->ramp_slot == 2 ? &OUTPUT_FRAME : &MIX_FRAME;
}

// Both outputs start as null, so at 255 the caller sees no A and at 0 no B.
bool trans_fetch(const TransCtx* ctx, uint32_t** a, uint32_t** b) {
    *a = *b = nullptr;
    if (ctx->value == 255) {
        *b = FADERS.getter_b();
        return false;
    }
    *a = FADERS.getter_a();
    if (ctx->value == 0) return false;
    *b = FADERS.getter_b();
    // A getter that returned null also stops the mix, so handlers need no null checks of their
    // own.
    return *a && *b;
}

void trans_copy(uint32_t* a, const uint32_t* b) {
    // Equal pointers are skipped because memcpy must not be given overlapping ranges.
    if (a && b && a != b) std::memcpy(a, b, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
}

} // namespace tv
