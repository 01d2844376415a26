// The level patterns of the picture wipes: per show a first table A and a second table B of levels
// near 0..256 built from a sine and a cosine term (and optional noise), back to back, so that an index
// of A from 2048 on reads B from its start. B continues its rule to 2304 entries, as far as the widest
// reading goes (a start of up to 1024 plus 1280 columns). Also the text wipe's ramp.
#pragma once

#include <cstdint>

#include "modules/presentation/vshow/vshow_timing.h"

namespace tv {

constexpr int32_t LEVELS_A = 2048;
constexpr int32_t LEVELS_B = 2304;
constexpr int32_t WIPE_COLUMNS = 1280; // the wipes are laid out for 1280 columns whatever the frame
constexpr int32_t WIPE_RAMP_SIZE = 3840;

// The terms of one table: 64 sin(a0 + i da) + 128 + 64 cos(b0 + i db).
struct LevelTerms {
    double a0, da, b0, db;
};

struct LevelTables {
    int32_t v[LEVELS_A + LEVELS_B]; // A, then B
    const int32_t* a() const { return v; }
    const int32_t* b() const { return v + LEVELS_A; }
};

// Builds both tables; with noise each entry adds rand() mod 16 (A's draws before B's) from the calling
// thread's generator.
void vshow_levels_build(LevelTables* t, const LevelTerms& a, const LevelTerms& b, bool noise);
// out[i] = clamp(base + base x (A[sa + i] + B[sb + i]) / 255) to 0..255, for i < count (starts 0..1024,
// count at most 1280).
void vshow_levels_pattern(const LevelTables& t, int32_t base, int32_t sa, int32_t sb, int32_t count,
                          uint8_t* out);

// 1280 zeros, a rise floor(255 k / 1280) over 1280 entries, then 1280 of 255: a window start S in
// 0..2560 gives column k the level ramp[S + k].
extern const uint8_t* const WIPE_RAMP;
// The text window start of prodshow and themeshow: 0 before fade_text_start, a rise over fade_text_in,
// then 2560.
int32_t vshow_text_window(const ShowTiming& t, int32_t e);

} // namespace tv
