// morvax: the logo show that takes over the whole output picture while it is switched on. A rotating
// logo model drawn three times (textured with a scrolling text strip, as a pulsing red wireframe and as
// jittering dotted edges), a smoke trail rising from the edges, a vertical light streak from the model
// picture's middle row, a row-displaced, black-edged copy of the picture, a column of credit lines and
// the engine's logo.
//
// It is initialised at every start whatever the configuration says, and driven directly, never on a
// channel: the mixer ticks and renders it once a frame while the logo show is on (one call record:
// whole 20-ms steps, channel 3, the slot MIX_FRAME, which the mixer has exchanged with OUTPUT_FRAME),
// and switching the show on resets it.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"
#include "gfx/scene3d.h"

namespace tv {

struct MorvaxState {
    float angle_z;      // model rotation about Z, radians
    float angle_x;      // about X
    float wobble;       // phase of the blur amount and of the row displacement
    float pulse;        // phase of the wireframe pulse and of the edge jitter
    uint8_t beat;       // 0..31
    int32_t scroll_row; // 0..127: the strip's first row in the texture window
    float camera[16];
    uint8_t spare[36];
};
static_assert(sizeof(MorvaxState) == 124, "the logo show reports a state block of 124 bytes");

// The module-wide resources, loaded at init.
struct MorvaxData {
    Picture strip; // 32-bit, 256 wide: the texture window is 128 of its rows
    Scene3D scene; // its first object is the model
    Picture font;  // 8-bit strip font
    Picture logo;  // 32-bit, added over the picture
    uint32_t* trail;
};
extern MorvaxData MORVAX;

// The credit lines down the left edge: '_' white, '!' red, any other first character not drawn (the
// line is still counted); ends with a null entry.
extern const char* const MORVAX_TEXT[];

void morvax_dispatch(uint8_t command, ModuleCall* call);
// Releases what init loaded: the strip, the model, the font, the logo and the trail, which is made
// for the frame size of that start (at the engine's release; a later init loads them again).
void morvax_release();

// Asks for a reset from another thread (the GUI's logo button): the next tick, on the engine thread,
// resets the show before it advances.
void morvax_request_reset();

// The render's parts, for the tests: the smoke pass over a frame-sized buffer, and the whole render.
void morvax_smoke(uint32_t* buffer);
void morvax_render(MorvaxState* st, int32_t channel, FrameSlot* slot);

} // namespace tv
