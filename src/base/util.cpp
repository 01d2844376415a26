/*
 * Turns the local clock into text or milliseconds, and two points into a direction number. Both
 * direction functions take the arctangent within one quadrant, then fold it by the signs of dx and
 * dy.
 */
#include "base/util.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace tv {

namespace {
std::tm util_local_now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
} // namespace

std::string util_timestamp_text() {
    std::tm local = util_local_now();
    char text[32];
    std::strftime(text, sizeof text, "%d%m%y-%H%M%S", &local);
    return text;
}

int32_t util_time_of_day_ms() {
    std::tm local = util_local_now();
    return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000;
}

int32_t util_direction_512(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Widened before subtracting, so far-apart coordinates can't overflow int32_t.
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const double adx = std::fabs(static_cast<double>(dx)), ady = std::fabs(static_cast<double>(dy));
    int32_t f;
    if (dy == 0)
        f = 0;
    else if (dx == 0)
        f = 127;
    else
        f = static_cast<int32_t>(std::atan(ady * (1.0 / adx)) * static_cast<double>(80.8507080078125f));
    // Folding into the quadrants, in this order; a straight line right gives 511 and down 129.
    int32_t r = 0;
    // On the axes a later test overwrites an earlier one: straight up gives 256 + 127 = 383, not
    // 511 - 127 = 384. Down-left matches none of the three and is folded by the last return: (-1,
    // 1) has f 63 and gives 193.
    if (dx >= 0 && dy >= 0) r = f;
    if (dx >= 0 && dy <= 0) r = 511 - f;
    if (dx <= 0 && dy <= 0) r = 256 + f;
    if (dx > 0) return r;
    return dy < 0 ? r : 256 - f;
}

int32_t util_direction_1024(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    // Without this test one point would reach 512 - 0 below; util_direction_512 returns 256 for
    // it.
    if (dx == 0 && dy == 0) return 0;
    int32_t r;
    if (dy == 0)
        r = 0;
    else if (dx == 0)
        r = 255;
    else
        r = static_cast<int32_t>(
            std::atan(std::fabs(static_cast<double>(dy)) * (1.0 / std::fabs(static_cast<double>(dx)))) *
            161.701416015625);
    if (dx > 0 && dy > 0) return r;
    if (dx <= 0 && dy >= 0) return 512 - r;
    if (dx <= 0) return 512 + r;
    return 1023 - r;
}

} // namespace tv
