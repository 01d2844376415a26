// copper: soft-edged colour bars, horizontal, vertical or both, moving on sine paths inside a window
// that moves and breathes on sine paths of its own; each bar's colour cycles on three sine waves. It
// can keep its picture from frame to frame, fade it, and feed it into the mixer's time distortion.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

constexpr int32_t COPPER_MAX_BARS = 32;

// Times are milliseconds, positions pixels. Every period is read as at least 1.
struct CopperState {
    uint8_t keep_bg, clear_bg, erase, time_ds;
    uint8_t dir_h, dir_v, shade;
    int32_t levels;     // fade of the previous picture when not cleared (255 = none)
    int32_t shade_size; // length of each end ramp: 32 steps of shade_size / 32 pixels
    int32_t bar_cnt;    // bars drawn: at most 32
    int32_t alfa, alfa_time, alfa_amp;
    int32_t time1, mul1; // position wave period, phase step between bars
    int32_t bar_size, time2, amp2;
    int32_t x, y, w, h;     // window
    int32_t sx, sy, sw, sh; // periods of the window's waves
    int32_t ax, ay, aw, ah; // amplitudes of the window's waves
    int32_t col_r, col_g, col_b;
    int32_t col_rs, col_gs, col_bs;
    int32_t col_ra, col_ga, col_ba;
    int32_t col_rm, col_gm, col_bm;
};

extern CopperState COPPER_TEMPLATE;

void copper_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel over the template, handed back in the call record.
void copper_panel(CopperState* st, ModuleCall* call);

} // namespace tv
