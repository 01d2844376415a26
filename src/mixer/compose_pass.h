// The compose's pixel pass. Most stages between fader 1 and the scene cut work pixel by pixel: each
// output pixel depends only on the pixels at the same place in its input frames. Such a stage adds a
// step here instead of running over the whole frame; the steps recorded in a row run together, band
// by band of rows, so that the frames stay in the cache between them, and split by rows across the
// render workers. Any other stage flushes the steps before it touches a frame, so every frame holds
// the same bytes as when each step had run at once.
#pragma once

#include <cstdint>

namespace tv {

struct PassStep;
// Runs a step over the pixels first .. first + count - 1.
using PassKernel = void (*)(const PassStep& step, int64_t first, int64_t count);

struct PassStep {
    PassKernel run = nullptr;
    uint32_t* dst = nullptr;
    const uint32_t* src = nullptr;
    int32_t level = 0;
    uint32_t colour = 0;
    const uint8_t* map = nullptr; // per-pixel bytes, indexed like the pixels
    // the fade of the step (a packed form's member over a count of pixels)
    void (*fade)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n) = nullptr;
    // the step's tables, copied when it was added
    uint32_t words[3][256] = {};
    uint8_t bytes[256] = {};
};

using PassFade = void (*)(uint32_t* dst, const uint32_t* src, int32_t level, int64_t n);

// From here until compose_pass_end, steps wait to run together (unless fusing is off).
void compose_pass_begin();
// Adds a step: it runs at once outside begin .. end, else with the next flush.
void compose_pass_add(const PassStep& step);
// Runs the waiting steps; every stage that is not a step calls it before it reads or writes a frame.
void compose_pass_flush();
// Flushes and runs steps at once again.
void compose_pass_end();

// The common steps: a packed fade of src into dst (a member of the form in use, at the level), and a
// copy of src into dst.
void compose_pass_fade(PassFade fade, uint32_t* dst, const uint32_t* src, int32_t level);
void compose_pass_copy(uint32_t* dst, const uint32_t* src);

// On by default; off, every step runs alone at once (the plain sequence, for the checks).
extern bool COMPOSE_PASS_FUSE;
// Rows of a band: the frames' bands of all steps stay in the cache together.
constexpr int32_t PASS_BAND_ROWS = 8;

} // namespace tv
