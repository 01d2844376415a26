// The soft mask of the background shows: two plasma fields of 1920 x 1920 levels 0..128, shared by
// backgrshow and claimshow, whose moving windows add up with the phase's window base to index a
// rise-and-fall table. The mask is written into the background picture's alpha bytes, through which the
// background is then blended onto a cleared frame.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "modules/presentation/vshow/vshow_timing.h"

namespace tv {

constexpr int32_t PLASMA_SIDE = 1920;
constexpr int32_t MASK_TABLE_SIZE = 1280;

// The two fields (null until a show takes them).
extern uint8_t* PLASMA_A;
extern uint8_t* PLASMA_B;

// The level at (x, y): the integer part of 16 sin(p3 + y p7) + 16 sin(p2 + y p6) + 16 sin(p0 + x p4)
// + 16 sin(p1 + x p5) + 64, the angles accumulated along the row and the column.
void vshow_plasma_fill(uint8_t* field, const double (&p)[8]);
// A show's hold on the fields: the first builds them, the last lets them go. False (and no hold) when
// the memory could not be had: the fields stay null and the mask is not drawn.
bool vshow_plasma_take();
void vshow_plasma_give();

// Entry i of the rise-and-fall table; past its end 0.
uint8_t vshow_mask_level(int32_t i);
// The window base of the elapsed time: 0..512 over the fade-in, 512 while still, 512..1024 over the
// fade-out.
int32_t vshow_mask_window(const ShowTiming& t, int32_t e);
// A background the mask can be written into: 32-bit, the frame's width and at least its height.
bool vshow_background_fits(const Picture* picture);
// Writes the mask of the moment into the background (when it fits and the fields exist), clears the
// frame and blends the background over it. A background that does not fit is not drawn.
void vshow_mask_draw(uint32_t* frame, Picture* background, const ShowTiming& t, int32_t e, int32_t now);

} // namespace tv
