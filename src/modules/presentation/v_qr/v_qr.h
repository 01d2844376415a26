// v_qr: a busy code-like backdrop (flickering vertical line patterns, scrolling columns of a coloured
// code picture, three scrolling copies of a code picture, falling stripes) and, when switched on, a
// banner picture assembled from spread-out strips into the centre of the frame, held inside pulsing
// white frames and taken apart again on a 20-second cycle. With qr_only the banner is on black.
//
// Everything the render reads is module-wide and read-only after initialisation.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t QR_LINE_BYTES = 9000; // the widest reading of the line pattern: 3000 + W + 2 (3000 - W / 2)

struct QrState {
    int32_t bg_b, bg_g, bg_r;
    float phase; // 0..5000
    uint8_t qr;
    uint8_t qr_only;
};

// "vokt\qrbanner\": pic_290 (the banner), code, code_col, lines (read as a table of bytes), stripe.
extern Picture QR_BANNER, QR_CODE, QR_CODE_COLOUR, QR_LINES, QR_STRIPE;

void v_qr_dispatch(uint8_t command, ModuleCall* call);

// The banner's build-up 0..1000 at a phase: rising over the first 1000, whole until 4000, falling after.
int32_t qr_build_up(int32_t phase);

} // namespace tv
