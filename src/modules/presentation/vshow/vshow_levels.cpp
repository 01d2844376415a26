/*
 * Turns sine and cosine waves into column levels for a wipe: vshow_levels_build fills tables A and
 * B, and vshow_levels_pattern adds a reading from each, scaled by a base level. A separate fixed
 * ramp serves the text wipe, and vshow_text_window gives the place to read it from.
 */
#include "modules/presentation/vshow/vshow_levels.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/random.h"

namespace tv {

namespace {

struct Ramp {
    uint8_t v[WIPE_RAMP_SIZE];
    Ramp() {
        for (int32_t i = 0; i < WIPE_RAMP_SIZE; ++i)
            v[i] = static_cast<uint8_t>(i < 1280 ? 0 : i < 2560 ? 255 * (i - 1280) / 1280 : 255);
    }
};
const Ramp RAMP;

void build(int32_t* out, int32_t n, const LevelTerms& t, bool noise) {
    for (int32_t i = 0; i < n; ++i) {
        out[i] = util_float_to_int(64 * std::sin(t.a0 + i * t.da) + 128 + 64 * std::cos(t.b0 + i * t.db));
        if (noise) out[i] += rand_next() % 16;
    }
}

} // namespace

const uint8_t* const WIPE_RAMP = RAMP.v;

void vshow_levels_build(LevelTables* t, const LevelTerms& a, const LevelTerms& b, bool noise) {
    build(t->v, LEVELS_A, a, noise);
    build(t->v + LEVELS_A, LEVELS_B, b, noise);
}

void vshow_levels_pattern(const LevelTables& t, int32_t base, int32_t sa, int32_t sb, int32_t count,
                          uint8_t* out) {
    // A start of 1024 plus 1280 columns ends at entry 2303, the last one of B.
    sa = std::clamp(sa, 0, 1024);
    sb = std::clamp(sb, 0, 1024);
    count = std::clamp(count, 0, WIPE_COLUMNS);
    const int32_t* a = t.a() + sa;
    const int32_t* b = t.b() + sb;
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(std::clamp(base + base * (a[i] + b[i]) / 255, 0, 255));
}

int32_t vshow_text_window(const ShowTiming& t, int32_t e) {
    if (e < t.fade_text_start) return 0;
    // With fade_text_in 3000, 1500 ms into the rise give 1280; a length of 0 does not reach this
    // division.
    if (e < int64_t{t.fade_text_start} + t.fade_text_in)
        return static_cast<int32_t>((int64_t{e} - t.fade_text_start) * 2560 / t.fade_text_in);
    return 2560;
}

} // namespace tv
