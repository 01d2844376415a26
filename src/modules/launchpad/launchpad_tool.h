// The launchpad tool: every few seconds it launches a random chosen record pad of the Launchpad
// grid, with a scene cut when asked, and it can lay the energy of three bands of the sound-analysis
// spectrum onto the faders' generator settings. One state block for the whole program.
#pragma once

#include <cstdint>

#include "base/module_call.h"

namespace tv {

struct LaunchpadToolState {
    uint8_t auto_launch;   // launch random records
    uint8_t with_cut;      // start a scene cut with each launch
    int32_t interval;      // ms between launches
    int32_t interval_rand; // ms of random extra time, 0 none
    uint8_t cut;           // scene cut: 0 "cross", 1 "adds", 2 "blow"
    int32_t cut_duration;  // ms
    uint8_t fft_on;        // map the spectrum bands
    int32_t gain[3];       // band multipliers, 0 = band off
    int32_t start[3];      // first spectrum value of each band
    uint8_t target[3];     // 0 random, 1 sine, 2 frequency setting of the band's fader generator
};
extern LaunchpadToolState LAUNCHPAD_TOOL;
// Show time of the last launch, and the random part of the current interval.
extern int32_t LAUNCHPAD_TOOL_LAST;
extern int32_t LAUNCHPAD_TOOL_RANDOM;

void launchpad_tool_init(ModuleCall* call);
void launchpad_tool_step();
void launchpad_tool_panel(ModuleCall* call);
void launchpad_dispatch(uint8_t command, ModuleCall* call);

} // namespace tv
