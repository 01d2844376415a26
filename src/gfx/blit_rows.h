// The row walk that every rectangle blit shares, after its clipping.
#pragma once

#include <cstdint>

#include "base/startup_state.h"
#include "gfx/blit.h"

namespace tv {

// Clips and checks the picture kind; false when nothing is drawn.
inline bool gfx_blit_setup(BlitRect* r, const Picture* picture, uint8_t kind) {
    return picture && picture->kind == kind && gfx_clip_rect(r, picture);
}

// Calls op(frame row, picture row, width) for each row of the clipped rectangle.
template <class Src, class Op>
void gfx_blit_rows(uint32_t* frame, const BlitRect& r, const Picture* picture, Op op) {
    uint32_t* d = frame + int64_t{r.y} * FRAME_WIDTH + r.x;
    const Src* s = reinterpret_cast<const Src*>(picture->pixels) + int64_t{r.sy} * picture->width + r.sx;
    for (int32_t row = 0; row < r.h; ++row) {
        op(d, s, r.w);
        d += FRAME_WIDTH;
        s += picture->width;
    }
}

} // namespace tv
