// One colour byte of a row moved left or right by n, the vacated bytes black, the other bytes untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/startup_state.h"
#include "posteffects/pfx_row_channel_shift.h"

namespace tv {
namespace {

TEST(PfxRowChannelShift, ShiftsLeftBelowHalfTheWidthElseRight) {
    FRAME_WIDTH = 160;
    const int32_t w = FRAME_WIDTH;
    const struct {
        int32_t n;
        int32_t shift; // source column of destination column k is k + shift (negative: moved right)
    } cases[] = {
        {0, 0},
        {5, 5},
        {79, 79},
        {80, -80},
        {159, -1},
        {-1, -1},
        {160, 0},
        {165, 5},
        {-165, -5},
        {320 + 3, 3},
        {-100003, -(100003 % 160)},
    };
    std::vector<uint32_t> src(static_cast<size_t>(w)), dst(static_cast<size_t>(w));
    for (int32_t k = 0; k < w; ++k) src[size_t(k)] = 0x11000000u | uint32_t(k + 1) << 16 | 0x2233u;
    for (const auto& c : cases)
        for (int byte = 0; byte < 3; ++byte) {
            std::fill(dst.begin(), dst.end(), 0xAAAAAAAAu);
            pfx_row_channel_shift(reinterpret_cast<const uint8_t*>(src.data()) + byte,
                                  reinterpret_cast<uint8_t*>(dst.data()) + byte, c.n);
            for (int32_t k = 0; k < w; ++k) {
                const int32_t from = k + c.shift;
                const uint32_t moved = from >= 0 && from < w ? (src[size_t(from)] >> (8 * byte)) & 0xFF : 0;
                const uint32_t expected = (0xAAAAAAAAu & ~(0xFFu << (8 * byte))) | moved << (8 * byte);
                ASSERT_EQ(dst[size_t(k)], expected) << "n " << c.n << " byte " << byte << " column " << k;
            }
        }
}

} // namespace
} // namespace tv
