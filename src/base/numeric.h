// Guarded numeric conversions shared by every subsystem.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {

// Float to integer, truncating toward zero: NaN gives 0, values beyond the range give its limits.
inline int32_t util_float_to_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Division and modulo that give 0 for a zero divisor (and never overflow on INT_MIN / -1).
inline int32_t util_div0(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return a == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -a;
    return a / b;
}

inline int32_t util_mod0(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

} // namespace tv
