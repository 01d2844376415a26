// The globe: its rings drawn on grey, the volcano table's order and latitude bands, and the rings it
// computes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/pixel_forms.h"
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

// Pictures of 600 rows: elevations that wander, with cliffs every 97 samples (long lines) and a flat
// band of rows from 100 on; each row of the surface in colours of its own.
constexpr int32_t ROWS = 600;

uint8_t elevation_at(int32_t row, int32_t j) {
    if (row >= 100 && row < 200) return 127;
    return uint8_t(127 + (j * 7 + row * 3) % 61 - 30 + (j % 97 == 0 ? 90 : 0));
}

uint32_t surface_at(int32_t row, int32_t j) {
    return 0xFF000000u | uint32_t(row % 251) << 16 | uint32_t(j % 256) << 8 | uint32_t((j / 10 + row) % 256);
}

void write_globe() {
    std::vector<uint32_t> elevation(size_t(EARTH_SAMPLES) * ROWS), surface(elevation.size());
    for (int32_t y = 0; y < ROWS; ++y)
        for (int32_t j = 0; j < EARTH_SAMPLES; ++j) {
            elevation[size_t(y) * EARTH_SAMPLES + j] = elevation_at(y, j);
            surface[size_t(y) * EARTH_SAMPLES + j] = surface_at(y, j);
        }
    write_file("dat/earth/elevation.tga", tga_bytes(EARTH_SAMPLES, ROWS, 8, elevation));
    write_file("dat/earth/surface.tga", tga_bytes(EARTH_SAMPLES, ROWS, 32, surface));
}

// The pictures in a temporary folder and earth open on a 320 x 240 frame, row 0 attached.
struct Globe {
    TempFolder folder;
    bool quiet = (write_globe(), testing::internal::CaptureStderr(), true);
    HarnessModule m{"earth", 320, 240};
    std::string log = testing::internal::GetCapturedStderr();
    Globe() { harness_attach(&m.h, 0); }
};

// The frame the rings make, line by line through the antialiased line: on light grey, ring s (rows
// first + s of the pictures) at radius - u + s step / 128 plus the elevation, each point joined to the
// one before and the last to the first, from the second ring on every odd point to the same point of
// the ring before, in the surface colour of the point, at the opacity 16 + 239 s / 127. The lines are
// the model's, whichever form draws the module's.
std::vector<uint32_t> expected_rings(const EarthState& st, int32_t first, int32_t u) {
    const PixelForm in_use = pixel_form();
    pixel_form_use(FORM_SCALAR);
    std::vector<uint32_t> f(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1));
    gfx_fill(f.data(), Rgb{192, 192, 192});
    const float cx = float(FRAME_WIDTH / 2 + st.centre_x), cy = float(FRAME_HEIGHT / 2 + st.centre_y);
    std::vector<int32_t> x(EARTH_SAMPLES), y(EARTH_SAMPLES), px, py;
    for (int32_t s = 0; s < st.phases; ++s) {
        const float r = float(st.radius - u + s * st.step / 128.0);
        px = x, py = y;
        for (int32_t j = 0; j < EARTH_SAMPLES; ++j) {
            const double a = 6.283185307179586 * j / EARTH_SAMPLES;
            const float R = (elevation_at(first + s, j) - 127) * st.emul / 128.0f + r;
            x[size_t(j)] = int32_t(cx + R * float(std::sin(a)));
            y[size_t(j)] = int32_t(cy + R * float(std::cos(a)));
        }
        const uint8_t level = uint8_t(16 + 239 * s / 127);
        auto join = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t j) {
            const uint32_t c = surface_at(first + s, j);
            const Rgb rgb{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            gfx_line_aa(f.data(), x0, y0, x1, y1, &rgb, level, 0);
        };
        for (int32_t j = 1; j < EARTH_SAMPLES; ++j) {
            join(x[size_t(j - 1)], y[size_t(j - 1)], x[size_t(j)], y[size_t(j)], j);
            if (s > 0 && j % 2 == 1) join(px[size_t(j)], py[size_t(j)], x[size_t(j)], y[size_t(j)], j);
        }
        join(x[EARTH_SAMPLES - 1], y[EARTH_SAMPLES - 1], x[0], y[0], EARTH_SAMPLES - 1);
    }
    pixel_form_use(in_use);
    return f;
}

TEST(Earth, RingsAreDrawnAsAntialiasedLinesOnLightGrey) {
    Globe g;
    HarnessModule& m = g.m;
    struct Case {
        int32_t now, first, u; // the pictures' first row and the offset from it, as the clock gives them
        int32_t radius, sphere, phases, emul, step, centre_x, centre_y;
    };
    // The first row is 520 at 0, 10000 and 20000 ms past a whole period, 0 at 15000 ms.
    const Case cases[] = {
        {0, 520, 60, 120, 256, 64, 256, 256, 0, 0},
        {20000, 520, 30, 120, 512, 64, 128, 128, 10, -5},
        {15000, 0, 320, 400, 256, 128, 300, 400, -100, 60},
        {15000, 0, 640, 700, 128, 2, 256, 256, 0, 0},
        {10000 + 7 * 20000, 520, 60, 150, 256, 40, 1, 1024, 0, 0},
    };
    for (const Case& c : cases) {
        EarthState* st = m.state<EarthState>(0);
        st->radius = c.radius, st->sphere = c.sphere, st->phases = c.phases, st->emul = c.emul;
        st->step = c.step, st->centre_x = c.centre_x, st->centre_y = c.centre_y;
        harness_tick(&m.h, 0, 20);
        harness_set_time(c.now);
        harness_render(&m.h, 0);
        const std::vector<uint32_t> want = expected_rings(*st, c.first, c.u);
        int32_t wrong = 0, drawn = 0;
        for (int64_t i = 0; i < int64_t{FRAME_WIDTH} * FRAME_HEIGHT; ++i) {
            wrong += m.frame(0)[i] != want[size_t(i)];
            drawn += m.frame(0)[i] != 0xC0C0C0u;
        }
        EXPECT_EQ(wrong, 0) << c.now << " ms, radius " << c.radius;
        EXPECT_GT(drawn, FRAME_WIDTH * FRAME_HEIGHT / 20) << c.now << " ms, radius " << c.radius;
        EXPECT_EQ(earth_rings(st, c.now, 0, nullptr), c.phases);
    }
    // A row past the four has no point buffer.
    EXPECT_EQ(earth_rings(m.state<EarthState>(0), 0, 4, nullptr), 0);
}

// On flat ground two rings are circles, radius - u and one step further out, joined by the spokes:
// the grey shows inside the inner and outside the outer, and both circles are drawn all round.
TEST(Earth, FlatGroundGivesTwoCirclesJoinedBySpokes) {
    Globe g;
    HarnessModule& m = g.m;
    EarthState* st = m.state<EarthState>(0);
    // At 12900 ms the first row is trunc(520 + 520 sin(2 pi 0.645)) = 109, so u = |(109 - 640) / 2| = 265.
    st->radius = 365, st->phases = 2, st->step = 20 * 128, st->centre_x = 10;
    harness_tick(&m.h, 0, 20);
    harness_set_time(12900);
    harness_render(&m.h, 0);
    int32_t inner = 0, outer = 0, inner_drawn = 0, outer_drawn = 0;
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        for (int32_t x = 0; x < FRAME_WIDTH; ++x) {
            const double d = std::hypot(x - 170.0, y - 120.0);
            const bool drawn = m.pixel(0, x, y) != 0xC0C0C0u;
            if (d < 98 || d > 122) {
                EXPECT_FALSE(drawn) << x << "," << y;
            }
            if (std::abs(d - 100) < 0.5) inner += 1, inner_drawn += drawn;
            if (std::abs(d - 120) < 0.5) outer += 1, outer_drawn += drawn;
        }
    EXPECT_GT(inner_drawn, inner * 9 / 10);
    EXPECT_GT(outer_drawn, outer * 9 / 10);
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
    EXPECT_EQ(earth_rings(m.state<EarthState>(0), 0, 0, nullptr), 0);
    for (int32_t i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i)
        ASSERT_EQ(m.frame(0)[i] & 0xFFFFFF, 0xC0C0C0u) << i;
}

} // namespace
} // namespace tv::test
