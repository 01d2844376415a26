// v_packf: a packet-inspection diagram. Four lanes carry small noise-textured packets from right to
// left; in the central zone they are magnified and pass a ring with a turning cross; four nodes orbit
// the centre and pulse while a packet with red pixels is in the zone on their lane; past the zone a
// red-holding packet bursts into flying pixels. Lattice lines flicker between the lanes. Laid out in
// fixed pixels for a 1280 x 720 frame.
//
// Packets and particles are module-wide, under one lock, so two rows showing it stay memory-safe.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t PACKF_PICTURES = 256;
constexpr int32_t PACKF_PACKETS = 256;
constexpr int32_t PACKF_PARTICLES = 262144;
constexpr int32_t PACKF_BURST = 16384; // 128 x 128 pixels
constexpr int32_t PACKF_PICTURE_SIDE = 32;

struct PackfState {
    int32_t bg_b, bg_g, bg_r;
    int32_t pen_b, pen_g, pen_r;
};

struct PackfPacket {
    uint8_t active;
    uint8_t lane;
    float x, y;
    int32_t picture;
};

struct PackfParticle {
    uint8_t active;
    uint32_t colour;
    float x, y, vx, vy;
};

extern Picture PACKF_PICTURE[PACKF_PICTURES];
extern uint8_t PACKF_HAS_RED[PACKF_PICTURES];
extern PackfPacket PACKF_PACKET[PACKF_PACKETS];
extern PackfParticle* PACKF_PARTICLE; // PACKF_PARTICLES records from init, null before

void v_packf_dispatch(uint8_t command, ModuleCall* call);

// One frame's movement of the packets and the particles by t ms.
void packf_move(int32_t t);
// Fills the 1024 pixels of a packet picture from the calling thread's generator; true when a red run
// wrote a pixel.
bool packf_fill_picture(uint32_t* pixels);

} // namespace tv
