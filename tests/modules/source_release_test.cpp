// The procedural sources' release: what an initialisation took is freed when the harness closes, so
// a later opening starts from its own files, and copper's first push after it fills the whole ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/file_fixture.h"
#include "mixer/mixer_state.h"
#include "modules/generative/screw/screw.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/harness_fixture.h"
#include "modules/presentation/grass/grass.h"

namespace tv {
namespace {

TEST(SourceRelease, PicturesAndMapsTakenAtInitAreFreedAtTheClose) {
    test::TempFolder folder;
    const std::vector<uint32_t> grey(size_t(160) * 120, 0x40u);
    test::write_file("dat/grass/credits.tga", test::tga_bytes(160, 120, 32, grey));
    test::write_file("dat/screw/1/dot1.tga", test::tga_bytes(160, 120, 32, grey));
    test::write_file("dat/shifter/twirl_x.tga", test::tga_bytes(160, 120, 8, grey));
    test::write_file("dat/shifter/shift.tga", test::tga_bytes(160, 120, 8, grey));
    struct Case {
        const char* module;
        std::vector<const Picture*> taken; // filled by the initialisation
        const void* const* pointer;        // a further block it allocates, or null
    };
    const Case cases[] = {
        {"grass", {&GRASS_CREDITS}, nullptr},
        {"screw", {&SCREW_DOTS[0], &SCREW_DOT2, &SCREW_LARGE4, &SCREW_BANK_SPRITES[SCREW_BANK - 1]}, nullptr},
        {"shifter",
         {&SHIFTER_TWIRL_X, &SHIFTER_SHIFT},
         reinterpret_cast<const void* const*>(&SHIFTER_TWIRL_MAP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        {
            test::HarnessModule m(c.module, 160, 120);
            for (const Picture* p : c.taken) EXPECT_NE(p->pixels, nullptr);
            if (c.pointer) EXPECT_NE(*c.pointer, nullptr);
        }
        for (const Picture* p : c.taken) {
            EXPECT_EQ(p->pixels, nullptr);
            EXPECT_EQ(p->width, 0);
        }
        if (c.pointer) EXPECT_EQ(*c.pointer, nullptr);
    }
    // Opened again with the files gone, nothing of the earlier pictures shows.
    std::filesystem::remove_all("dat");
    testing::internal::CaptureStderr();
    test::HarnessModule m("grass", 160, 120);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GRASS_CREDITS.pixels, nullptr);
}

// Rows of the ring that still hold the marker value.
int32_t untouched_ring_frames(const std::vector<uint32_t>& ring, int32_t pixels) {
    int32_t n = 0;
    for (int32_t k = 0; k < TDISTORT_RING_FRAMES; ++k) n += ring[size_t(k) * pixels] == 0x11u;
    return n;
}

TEST(SourceRelease, CopperFillsANewRingWholeAfterItsRelease) {
    constexpr int32_t W = 160, H = 120;
    std::vector<uint32_t> ring(size_t(W) * H * TDISTORT_RING_FRAMES, 0x11u);
    for (int32_t opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        std::fill(ring.begin(), ring.end(), 0x11u);
        test::HarnessModule m("copper", W, H);
        TDISTORT_RING = ring.data();
        harness_attach(&m.h, 0);
        harness_parse(&m.h, 0, "time_ds,1");
        harness_render(&m.h, 0);
        EXPECT_EQ(untouched_ring_frames(ring, W * H), 0) << "the first push fills every frame";
        std::fill(ring.begin(), ring.end(), 0x11u);
        harness_render(&m.h, 0);
        EXPECT_EQ(untouched_ring_frames(ring, W * H), TDISTORT_RING_FRAMES - 1) << "then one at a time";
        TDISTORT_RING = nullptr;
    }
}

} // namespace
} // namespace tv
