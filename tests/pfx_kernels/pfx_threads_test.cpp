// The kernels keep no state of their own: four channels rendered at once on four threads give what they
// give one after another.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/frames.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/gfx_fixture.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "pfx_kernels/pfx_colour.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_vectorize.h"

namespace tv::test {
namespace {

// frame starts at a and is passed to several kernels by address, so results are read through frame
// rather than a; b and c become the channel's scratch in bind.
struct Channel {
    std::vector<uint32_t> a, b, c;
    FrameSlot frame = nullptr;
    PfxTriangulation tri{};
    std::vector<int32_t> colours;
};

// Several settings depend on the channel, so a kernel that picked up another channel's values
// would change the result; channel 3 would take dark 1, level 43 and a hue level of 300.
void render(Channel& ch, int32_t channel, const uint8_t* weights) {
    pfx_blur3(&ch.frame, channel);
    pfx_blur_fill_border(ch.frame, 1);
    pfx_luma_blur(&ch.frame, channel, channel & 1, 40 + channel);
    pfx_mosaic16_means(&ch.frame, channel, weights);
    pfx_hue_rotate(ch.frame, 100 * channel, -1);
    pfx_gray_avg(&ch.frame, channel, 50);
    pfx_countour_rgb(&ch.frame, channel, 20, 1);
    pfx_vectorize(&ch.tri, ch.frame, FRAME_WIDTH, FRAME_HEIGHT, 400);
    for (int32_t j = 0; j < ch.tri.triangle_count; ++j) ch.colours.push_back(ch.tri.triangles[j].colour);
}

TEST(PfxKernelThreads, ChannelsRenderAtOnceAsOneAfterAnother) {
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    install_coltab();
    std::vector<uint8_t> weights(PFX_WEIGHTS16_BYTES);
    pfx_mosaic_weights(weights.data());
    const size_t n = 160 * 120;
    Channel runs[2][CHANNEL_COUNT];
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < CHANNEL_COUNT; ++c) {
            Channel& ch = runs[pass][c];
            ch.a.resize(n), ch.b.resize(n), ch.c.resize(n);
            PixelNoise noise(c + 1);
            for (uint32_t& p : ch.a) p = noise.next();
            ch.frame = ch.a.data();
            // Seeding before each init gives channel c the same jitter table in both passes; all
            // inits are done before a thread starts.
            rand_seed(c + 7);
            ASSERT_EQ(pfx_tri_init(&ch.tri, 400, 0, 0, 159, 119), 1);
        }
    // The scratch pointers are globals, so they are set before a run and left alone while its
    // threads work.
    auto bind = [](Channel* set) {
        for (int c = 0; c < CHANNEL_COUNT; ++c) {
            CHANNEL_SCRATCH[c] = set[c].b.data();
            CHANNEL_SCRATCH2[c] = set[c].c.data();
        }
    };
    bind(runs[0]);
    for (int c = 0; c < CHANNEL_COUNT; ++c) render(runs[0][c], c, weights.data());
    bind(runs[1]);
    std::vector<std::thread> threads;
    // c is captured by value because the loop changes it while threads are already running.
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        threads.emplace_back([&runs, &weights, c] { render(runs[1][c], c, weights.data()); });
    for (std::thread& t : threads) t.join();
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        EXPECT_EQ(std::vector<uint32_t>(runs[0][c].frame, runs[0][c].frame + n),
                  std::vector<uint32_t>(runs[1][c].frame, runs[1][c].frame + n))
            << c;
        EXPECT_EQ(runs[0][c].colours, runs[1][c].colours) << c;
        // Two empty lists would compare equal, so a minimum size is needed.
        EXPECT_GT(runs[1][c].colours.size(), 100u);
        for (int pass = 0; pass < 2; ++pass) pfx_tri_release(&runs[pass][c].tri);
        // The buffers die with runs at the end of this test, so the globals must not keep pointing
        // at them.
        CHANNEL_SCRATCH[c] = CHANNEL_SCRATCH2[c] = nullptr;
    }
}

} // namespace
} // namespace tv::test
