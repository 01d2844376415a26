// The globe: its grey frame, the volcano table's order and latitude bands, and the rings it computes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "modules/generative/earth/earth.h"
#include "modules/harness_fixture.h"

namespace tv::test {
namespace {

TEST(Earth, BandEdgesAreHalfOpenBelow) {
    struct Case {
        double latitude;
        int32_t band;
    };
    const Case cases[] = {{90, 0},  {89.9, 0},          {89.859375, 1}, {89.85, 1},
                          {0, 640}, {-89.859375, 1279}, {-90, -1},      {90.1, -1}};
    for (const Case& c : cases) EXPECT_EQ(earth_band_of(c.latitude), c.band) << c.latitude;
}

TEST(Earth, VolcanoesAreSortedByKeyAndListedInTheirBands) {
    std::string text = "name\tregion\tkind\tlat\tlon\tkey\n";
    text += "Kell\tNorth\tx\t90\t10\t30\n";
    text += "Ash\tNorth\tx\t 89.859375 \t10\t 10 \n";
    text += "Brim\tNorth\tx\t90\t10\t20\n";
    for (int32_t i = 0; i < 20; ++i)
        text += "M" + std::to_string(i) + "\tS\tx\t0\t0\t" + std::to_string(100 - i) + "\n";
    EarthData* d = new EarthData{};
    earth_read_volcanoes(text.data(), int32_t(text.size()), d);
    ASSERT_EQ(d->volcanoes.size(), 23u);
    EXPECT_STREQ(d->volcanoes[0].name, "Ash");
    EXPECT_STREQ(d->volcanoes[1].name, "Brim");
    EXPECT_STREQ(d->volcanoes[2].name, "Kell");
    EXPECT_STREQ(d->volcanoes[0].text, "North");
    EXPECT_FLOAT_EQ(d->volcanoes[0].second, 10);
    ASSERT_EQ(d->bands[0].count, 2);
    EXPECT_EQ(d->bands[0].volcano[0], 1);
    EXPECT_EQ(d->bands[0].volcano[1], 2);
    ASSERT_EQ(d->bands[1].count, 1);
    EXPECT_EQ(d->bands[1].volcano[0], 0);
    EXPECT_EQ(d->bands[640].count, EARTH_BAND_ROOM) << "the first 16 of the band in key order";
    EXPECT_EQ(d->bands[640].volcano[0], 3);
    delete d;
}

TEST(Earth, FrameIsLightGreyAndRingsFollowTheElevation) {
    TempFolder folder;
    const int32_t w = EARTH_SAMPLES, h = 600;
    write_file("dat/earth/elevation.tga", tga_bytes(w, h, 8, std::vector<uint32_t>(size_t(w) * h, 127 + 10)));
    write_file("dat/earth/surface.tga", tga_bytes(w, h, 32, std::vector<uint32_t>(size_t(w) * h, 0x336699)));
    testing::internal::CaptureStderr();
    HarnessModule m("earth", 256, 256);
    testing::internal::GetCapturedStderr();
    harness_attach(&m.h, 0);
    harness_tick(&m.h, 0, 20);
    harness_render(&m.h, 0);
    for (int32_t i = 0; i < 256 * 256; ++i) ASSERT_EQ(m.frame(0)[i] & 0xFFFFFF, 0xC0C0C0u) << i;
    // At time 0 the first row is 520: u = |(520 - 640) 128 / 256| = 60, and each ring lies one step out.
    EXPECT_EQ(earth_rings(m.state<EarthState>(0), 0, 0), 64);
    // A row past the four has no point buffer.
    EXPECT_EQ(earth_rings(m.state<EarthState>(0), 0, 4), 0);
}

TEST(Earth, WithoutItsFilesTheFrameIsStillGrey) {
    TempFolder folder;
    testing::internal::CaptureStderr();
    HarnessModule m("earth", 256, 256);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(EARTH_DATA.volcanoes.empty());
    harness_attach(&m.h, 0);
    harness_tick(&m.h, 0, 20);
    harness_render(&m.h, 0);
    EXPECT_EQ(m.pixel(0, 100, 100) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(earth_rings(m.state<EarthState>(0), 0, 0), 0);
}

} // namespace
} // namespace tv::test
