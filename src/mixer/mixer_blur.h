// The mixer's blur stage between fader 2 and the colour stage: six modes chosen by name, three of
// them feedback blurs through the motion-blur frame.
#pragma once

#include <cstdint>

namespace tv {

struct BlurMode {
    void (*apply)(int32_t amount); // null ends the table
    const char* name;
    uint8_t key;   // hotkey
    uint8_t index; // the row's own number
    uint8_t spare[2];
};

constexpr int BLUR_MODE_COUNT = 6;
extern const BlurMode BLUR_MODES[BLUR_MODE_COUNT + 1];
// 1 while a blur runs: the motion-blur frame then holds the previous blurred picture.
extern int32_t BLUR_STARTED;

// Amount 1..127; MIX_FRAME holds the mix, the motion-blur frame the previous picture.
void mixer_blur_motion(int32_t amount);
void mixer_blur_lumasatur(int32_t amount);
void mixer_blur_luma(int32_t amount);
void mixer_blur_horizontal(int32_t amount);
void mixer_blur_vertical(int32_t amount);
void mixer_blur_gausian(int32_t amount);

// Row of the mode with exactly this name, or -1.
int32_t mixer_blur_find(const char* name);
// The stage: the amount (with the general generator when switched on) and the named mode.
void mixer_stage_blur(const char* name);
// After the colour stage: a running blur keeps this frame's picture in the motion-blur frame.
void mixer_blur_keep();

} // namespace tv
