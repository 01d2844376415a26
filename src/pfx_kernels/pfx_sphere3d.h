// The picture pushed outwards from the frame centre by its brightness, along rays from the centre.
#pragma once

#include <cstdint>

#include "base/frames.h"

namespace tv {

constexpr int32_t PFX_RAYS = 512;

// The polar maps the sphere reads (built once for the frame size): per pixel its direction from the
// centre times 512 (0..511 per turn) and its truncated distance; per ray the frame pixel of each of its
// `steps` steps (-1 outside) and the number of its leading steps inside the frame.
struct PfxPolarMaps {
    const int32_t* direction;
    const int32_t* distance;
    const int32_t* rays;       // PFX_RAYS x steps
    const int32_t* ray_length; // PFX_RAYS
    int32_t steps;
};

// The 32-bit words of a channel's sphere buffer for rays of that many steps: what each distance of each
// ray shows, and the room to work out one ray.
int64_t pfx_sphere_words(int32_t steps);

// Level 1..255 (below 1 nothing happens, above 255 counts as 255); type 0 pushes bright areas, any other
// dark ones. sphere is the channel's buffer of pfx_sphere_words(steps) words. Built in the channel's
// scratch frame, which then becomes the channel frame; a pixel that no displaced step reaches is black.
void pfx_sphere3d(FrameSlot* slot, int32_t channel, int32_t level, int32_t type, const PfxPolarMaps* maps,
                  int32_t* sphere);

} // namespace tv
