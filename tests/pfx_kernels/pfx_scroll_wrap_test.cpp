/*
 * Checks that pfx_scroll_wrap with both offsets at zero copies a frame unchanged; each pixel holds
 * its own index, so a misplaced one fails the comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/startup_state.h"
#include "pfx_kernels/pfx_scroll_wrap.h"

namespace tv::test {
namespace {

TEST(ScrollWrap, ZeroOffsetCopies) {
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    std::vector<uint32_t> src(160 * 120), dst(160 * 120);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i);
    pfx_scroll_wrap(dst.data(), src.data(), 0, 0);
    EXPECT_EQ(src, dst);
}

} // namespace
} // namespace tv::test
