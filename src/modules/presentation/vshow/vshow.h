// The five timed presentation shows. backgrshow and claimshow reveal a background through a moving
// plasma mask (claimshow also wipes a claim in and out and sweeps a shine across it); prodshow,
// slideshow and themeshow fade a picture in with a wobbling level pattern, a shake and a blur and wipe
// its text in column by column. Their cycles follow the show clock (vshow_timing.h).
//
// Pictures, tables and timings are module-wide. The masked shows write their mask into the shared
// background picture, under a lock of each show, so two rows of one show stay memory-safe.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

struct BackgrShowState {
    int32_t start;  // show time at which the current cycle began
    int32_t backgr; // background picture 0..3 (the parser takes 0..255; above 3 nothing is shown)
};

struct ClaimShowState {
    int32_t start;
    int32_t claim; // claim picture 0..3 (above 3 no claim is drawn)
    uint8_t bg;    // non-zero: the masked background only
};

struct ProdShowState {
    int32_t start;
    int32_t prod; // picture pair; only pair 0 exists
};

struct SlideShowState {
    int32_t start; // start of slide 1
};

struct ThemeShowState {
    int32_t start;
    int32_t theme;    // picture pair 0..23 (files numbered theme + 1)
    uint8_t no_shake; // non-zero: no shake, the blur fades out
};

constexpr int32_t BACKGR_PICTURES = 4;
constexpr int32_t CLAIM_PICTURES = 4;
constexpr int32_t THEME_PAIRS = 24;

void v_backgrshow_dispatch(uint8_t command, ModuleCall* call);
void v_claimshow_dispatch(uint8_t command, ModuleCall* call);
void v_prodshow_dispatch(uint8_t command, ModuleCall* call);
void v_slideshow_dispatch(uint8_t command, ModuleCall* call);
void v_themeshow_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
