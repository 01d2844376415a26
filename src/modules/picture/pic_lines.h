// What the picture modules share for their parameter lines and their time waves.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "base/module_call.h"
#include "modules/module_lines.h"

namespace tv {

// A key of one of a module's numbered items: the format ("x%d") with k in place of "%d".
std::string pic_key(const char* format, int32_t k);

// Once round a circle per period: sin(2 pi x (p mod k) / k), with p mod k keeping the sign of p as
// integer remainders do; 0 for a period of 0.
inline double pic_wave(int64_t p, int64_t k) {
    if (k == 0) return 0.0;
    return std::sin(2.0 * M_PI * static_cast<double>(p % k) / static_cast<double>(k));
}

// v reduced into 0 .. n - 1 (0 when n is not positive).
inline int32_t pic_wrap(int64_t v, int64_t n) {
    if (n <= 0) return 0;
    const int64_t r = v % n;
    return static_cast<int32_t>(r < 0 ? r + n : r);
}

// A divisor that parsing may have set to 0 or below, read as at least 1.
inline int32_t pic_at_least_1(int32_t v) {
    return v < 1 ? 1 : v;
}

} // namespace tv
