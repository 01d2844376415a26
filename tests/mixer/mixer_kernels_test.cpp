// The mixer's kernels in every form against the model, over all byte values and counts with tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/pixel_forms_fixture.h"
#include "mixer/mixer_kernels.h"

namespace tv {
namespace {

// Runs each kernel once in its scalar form and once per pixel form from the same starting pixels,
// then compares the whole buffers. As these are longer than most counts tried, a form that writes
// past count fails too. The 7 pixels beyond 65536 leave a tail for forms that work in blocks.
TEST(MixerKernels, EveryFormMatchesTheModel) {
    const int64_t n = 65536 + 7;
    std::vector<uint32_t> in(n), start(n);
    std::vector<uint8_t> map(n);
    uint32_t seed = 7;
    for (int64_t i = 0; i < n; ++i) {
        // every byte value in every channel, and varied fourth bytes
        in[i] = uint32_t(i & 255) | uint32_t((i >> 8) & 255) << 8 | uint32_t((i * 7) & 255) << 16 |
                uint32_t(i * 13) << 24;
        seed = seed * 1664525u + 1013904223u;
        start[i] = seed;
        map[i] = uint8_t(seed >> 24);
    }
    uint32_t tables[3][256], grey[768];
    int32_t mask[256];
    // Each table holds its result already shifted to its own colour byte, so entries of the three
    // tables can be combined without overlapping: table 1 at 0 holds (255 ^ 37) << 8.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 256; ++k)
            tables[c][k] = uint32_t((255 - k) ^ (c * 37)) << (8 * c) & (0xFFu << (8 * c));
    for (int s = 0; s < 768; ++s) grey[s] = uint32_t(s / 3) * 0x010101u;
    for (int k = 0; k < 256; ++k) mask[k] = k % 3 == 0 ? -1 : 0;
    // A ring of 17 pictures, taken in a shuffled order.
    std::vector<uint32_t> ring(17 * n);
    for (auto& p : ring) p = seed = seed * 1664525u + 1013904223u;
    int32_t slots[17];
    // Slots are pixel offsets of whole pictures. As 5 and 17 share no factor, each picture is used
    // once: slot 0 starts at picture 3, slot 1 at 8, slot 3 at 1.
    for (int k = 0; k < 17; ++k) slots[k] = static_cast<int32_t>(((k * 5 + 3) % 17) * n);
    for (int64_t count : {n, int64_t{1}, int64_t{8}, int64_t{13}}) {
        SCOPED_TRACE(count);
        auto check = [&](const char* what, auto run) {
            std::vector<uint32_t> want = start;
            run(MIXER_KERNELS_SCALAR, want.data());
            for_each_pixel_form([&](PixelForm) {
                std::vector<uint32_t> got = start;
                // mixer_kernels() has to be called inside the callback, so that it returns the
                // kernels of the form being tried.
                run(mixer_kernels(), got.data());
                ASSERT_EQ(got, want) << what;
            });
        };
        check("colour_map",
              [&](const MixerKernels& k, uint32_t* out) { k.colour_map(out, in.data(), tables, count); });
        check("colour_keep",
              [&](const MixerKernels& k, uint32_t* out) { k.colour_keep(out, in.data(), count); });
        check("colour_grey",
              [&](const MixerKernels& k, uint32_t* out) { k.colour_grey(out, in.data(), grey, count); });
        check("select", [&](const MixerKernels& k, uint32_t* out) {
            k.select(out, in.data(), map.data(), mask, count);
        });
        for (bool stepped : {false, true})
            check(stepped ? "tdistort stepped" : "tdistort", [&](const MixerKernels& k, uint32_t* out) {
                k.tdistort(out, ring.data(), slots, map.data(), count, stepped);
            });
        // The map at amounts below and above 127 (the upper ones saturate), on every byte value.
        std::vector<uint8_t> levels(n);
        for (int64_t i = 0; i < n; ++i) levels[i] = uint8_t(i);
        // The scalar form is itself checked against the formula first. Level 200 gives 200 * 2 *
        // 128 >> 8 = 200 at amount 128, but 312 at amount 200, which is held at 255.
        for (int32_t amount : {0, 1, 64, 127, 128, 200, 255}) {
            std::vector<uint8_t> want(n, 7);
            MIXER_KERNELS_SCALAR.tdistort_map(want.data(), levels.data(), amount, count);
            for (int64_t i = 0; i < count; ++i)
                ASSERT_EQ(want[i], std::min(255, levels[i] * 2 * amount >> 8)) << amount << " " << i;
            for_each_pixel_form([&](PixelForm) {
                std::vector<uint8_t> got(n, 7);
                mixer_kernels().tdistort_map(got.data(), levels.data(), amount, count);
                ASSERT_EQ(got, want) << "tdistort_map " << amount;
            });
        }
    }
}

} // namespace
} // namespace tv
