// The map and distortion effects through the channel chain, driven by command lines, on coordinate-coded
// frames (pixel (x, y) holds x | y << 16).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_offset_maps.h"

namespace tv::test {
namespace {

bool inside(int32_t x, int32_t y, int32_t w, int32_t h) {
    return x >= 0 && x < w && y >= 0 && y < h;
}

// Pixels outside the disc of radius 220 around the pointer keep their place; inside they take the pixel
// the channel's map names within the 440 x 440 window, black where that lies outside the frame.
TEST_F(PfxEffectTest, LensAndTwirlRemapTheDiscAroundThePointer) {
    struct Case {
        const char* line;
        int32_t px, py;
    } cases[] = {{"lens,200", 320, 240},
                 {"twirl,20", 320, 240},
                 {"twirl,1", 0, 0},
                 {"lens,255", 639, 479},
                 {"twirl,250", 700, -300}};
    for (const Case& c : cases) {
        start_effects(640, 480);
        lines({c.line});
        pointer(c.px, c.py);
        render();
        const bool twirl = std::string(c.line).rfind("twirl", 0) == 0;
        const int32_t* map = twirl ? PFX_TWIRL_MAP[C] : PFX_LENS_MAP[C];
        int black = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int wx = x - (c.px - 220), wy = y - (c.py - 220);
                uint32_t want = coded(x, y);
                if (inside(wx, wy, PFX_LENS_SIDE, PFX_LENS_SIDE)) {
                    const int32_t e = map[wy * PFX_LENS_SIDE + wx];
                    const int sx = e % PFX_LENS_SIDE + c.px - 220, sy = e / PFX_LENS_SIDE + c.py - 220;
                    want = inside(sx, sy, w, h) ? coded(sx, sy) : 0;
                    if (std::hypot(wx - 220.0, wy - 220.0) > 221) ASSERT_EQ(want, coded(x, y));
                }
                black += want == 0 && !(x == 0 && y == 0);
                ASSERT_EQ(at(x, y), want) << c.line << " at " << x << "," << y;
            }
        // In the corner the twirl brings in black from beyond the frame.
        if (c.px == 0) EXPECT_GT(black, 100);
    }
}

// The levels are shared; each channel rebuilds its own map the next time it renders.
TEST_F(PfxEffectTest, ALensLevelChangeRebuildsEachChannelOnce) {
    start_effects(640, 480);
    for (int c : {1, C}) lines({"lens,on"}, c);
    render(C);
    EXPECT_EQ(PFX_LENS_LEVEL_BUILT[C], 64);
    lines({"lens_level,100"});
    EXPECT_EQ(PFX_LENS_LEVEL, 100);
    render(C);
    EXPECT_EQ(PFX_LENS_LEVEL_BUILT[C], 100);
    EXPECT_EQ(PFX_LENS_LEVEL_BUILT[1], 64);
    std::vector<int32_t> built(PFX_LENS_MAP[C], PFX_LENS_MAP[C] + PFX_LENS_ENTRIES);
    render(C);
    EXPECT_TRUE(std::equal(built.begin(), built.end(), PFX_LENS_MAP[C]));
    render(1);
    EXPECT_EQ(PFX_LENS_LEVEL_BUILT[1], 100);
    EXPECT_TRUE(std::equal(built.begin(), built.end(), PFX_LENS_MAP[1]));
}

// On frames smaller than the window, the channel has a window pair of its own.
TEST_F(PfxEffectTest, LensOnASmallFrameUsesAWindowOfItsOwn) {
    start_effects(160, 120);
    ASSERT_NE(PFX_LENS_WINDOW[C][0], nullptr);
    lines({"twirl,10"});
    pointer(80, 60);
    render();
    EXPECT_NE(at(80, 40), coded(80, 40));
    EXPECT_TRUE(slots_distinct());
}

class PfxOffset : public PfxEffectTest {
  protected:
    TempFolder folder;
    // Map 0 sends every pixel to (W - 1 - x, constant row); written at the size before the start.
    void start_with_maps(int32_t width, int32_t height) {
        write_offset_maps(width, height);
        start_effects(width, height);
    }
    // Where level l sends (x, y) with map 0, unsmoothed.
    uint32_t sent(int32_t x, int32_t y, int32_t l) const {
        const int32_t ex = (w - 1) * (255 - x * 255 / (w - 1)) / 255, ey = (h - 1) * 200 / 255;
        return coded(x + l * (ex - x) / 255, y + l * (ey - y) / 255);
    }
    void again(const std::vector<uint32_t>& frame) { std::copy(frame.begin(), frame.end(), slot); }
};

// Level 0 leaves the picture; 255 uses the preset full map (smoothed) and leaves the caches; a level in
// between builds the channel's map, again only when the level, the map or the smoothing change.
TEST_F(PfxOffset, LevelsCachesAndRebuilds) {
    start_with_maps(640, 480);
    const std::vector<uint32_t> frame = picture();
    lines({"offset,on", "offset_level,0"});
    render();
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), slot));

    lines({"offset_antialias,off", "offset_level,128"});
    again(frame);
    render();
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 3) ASSERT_EQ(at(x, y), sent(x, y, 128)) << x << "," << y;
    EXPECT_EQ(records[C].offset_built_level, 128);

    lines({"offset_level,255"});
    again(frame);
    render();
    EXPECT_NEAR(coded_x(at(100, 100)), w - 1 - 100, 2);
    EXPECT_EQ(coded_y(at(100, 100)), (h - 1) * 200 / 255);
    EXPECT_EQ(records[C].offset_built_level, 128);

    // Back at 128 with nothing changed: the channel's map is used as it stands (here emptied behind the
    // effect's back, so every pixel reads pixel 0).
    std::fill_n(PFX_OFFSET_MAP[C], pixels(), 0);
    lines({"offset_level,128"});
    again(frame);
    render();
    EXPECT_EQ(at(300, 200), coded(0, 0));
    // The smoothing switch is part of what the map was built for.
    lines({"offset_antialias,on"});
    again(frame);
    render();
    EXPECT_NE(at(300, 200), coded(0, 0));
    EXPECT_EQ(records[C].offset_built_antialias, 1);
}

TEST_F(PfxOffset, AnIndexPastTheLoadedMapsLeavesTheFrame) {
    start_with_maps(160, 120);
    const std::vector<uint32_t> frame = picture();
    lines({"offset,on", "offset_level,100"});
    records[C].offset_map = 1;
    render();
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), slot));
    records[C].offset_map = -3;
    render();
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), slot));
}

// The centre keeps its colour at any level; rays reach beyond 512 steps, and a pixel no displaced step
// reaches is black rather than an older picture.
TEST_F(PfxEffectTest, SphereKeepsTheCentreAndClearsWhatItDoesNotReach) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{640, 480}}) {
        for (int level : {1, 255}) {
            start_effects(width, height);
            fill([](int32_t x, int32_t y) { return 0x00404040u + uint32_t((x + y) & 0x3F); });
            const std::vector<uint32_t> frame = picture();
            lines({"3dsphere,on", "3dsphere_size," + std::to_string(level), "3dsphere_type,light"});
            render();
            EXPECT_EQ(at(w / 2, h / 2), frame[size_t(h / 2) * w + w / 2]);
            int64_t black = 0;
            for (int64_t p = 0; p < pixels(); ++p) {
                const uint32_t v = slot[p];
                black += v == 0;
                ASSERT_TRUE(v == 0 || (v & 0xFFFFFFC0u) == 0x00404040u) << p;
            }
            if (level == 1) {
                // Heights are 0 at level 1: a pixel takes the step of its own distance on its ray, far out
                // too.
                const int64_t p = int64_t(h / 2) * w + w - 1;
                const int32_t a = PFX_DIRECTION_MAP[p] / 512, d = PFX_DISTANCE_MAP[p];
                ASSERT_LT(d, PFX_RAY_LENGTH[a]);
                EXPECT_EQ(at(w - 1, h / 2), frame[size_t(PFX_RAY_TABLE[int64_t(a) * PFX_RAY_STEPS + d])]);
                EXPECT_LT(black, pixels() / 50);
            }
        }
    }
}

// Against the search as plainly stated: per ray the displaced radius r + (L r / 511) h / (L - h) of each
// step inside the frame, then per pixel the first step from half its distance whose radius reaches it.
TEST_F(PfxEffectTest, SphereFindsTheFirstStepReachingEachPixel) {
    for (auto [width, height] : {std::pair{160, 120}, std::pair{640, 480}})
        for (int type : {0, 1})
            for (int level : {1, 60, 255}) {
                start_effects(width, height);
                PixelNoise noise(uint32_t(level + type));
                fill([&](int32_t x, int32_t y) {
                    return (x * 7 + y * 3) % 5 == 0 ? noise.next() & 0xFFFFFF : coded(x, y) * 3;
                });
                const std::vector<uint32_t> src = picture();
                lines({"3dsphere,on", "3dsphere_size," + std::to_string(level),
                       type ? "3dsphere_type,dark" : "3dsphere_type,light"});
                render();
                const int steps = PFX_RAY_STEPS;
                std::vector<int32_t> radius(size_t(PFX_RAYS) * steps, 0);
                for (int a = 0; a < PFX_RAYS; ++a)
                    for (int r = 0; r < PFX_RAY_LENGTH[a]; ++r) {
                        const uint32_t p = src[size_t(PFX_RAY_TABLE[a * steps + r])];
                        const int k = byte_of(p, 0) + byte_of(p, 1) + byte_of(p, 2);
                        const int h = type == 0 ? (level - 1) * k / 767 : (level - 1) * (767 - k) / 767;
                        radius[size_t(a) * steps + r] = r + (level * r / 511) * h / (level - h);
                    }
                for (int64_t p = 0; p < pixels(); ++p) {
                    const int a = PFX_DIRECTION_MAP[p] / 512, d = PFX_DISTANCE_MAP[p];
                    uint32_t want = 0;
                    for (int k = d / 2; k < steps; ++k)
                        if (radius[size_t(a) * steps + k] >= d) {
                            want = src[size_t(PFX_RAY_TABLE[a * steps + k])];
                            break;
                        }
                    ASSERT_EQ(slot[p], want) << w << " level " << level << " type " << type << " pixel " << p;
                }
            }
}

// With every angle at 256 (0 radians) the plane is the texture as a centred rectangle W x scale wide, on
// black.
TEST_F(PfxEffectTest, FlatPlaneShowsACentredRectangle) {
    start_effects(640, 480);
    lines({"3dplane,on", "3dplane_scale,32", "3dplane_pos_x,4"});
    render();
    // Half the width, moved left by 5 x 4 pixels; the rows 640 x 0.5 x 240/640 either side of the middle.
    const int cx = 320 - 20, hw = 160, hh = 120;
    EXPECT_EQ(at(cx - hw - 3, 240), 0u);
    EXPECT_EQ(at(cx + hw + 3, 240), 0u);
    EXPECT_EQ(at(cx, 240 - hh - 3), 0u);
    EXPECT_NEAR(coded_x(at(cx, 240)), 320, 3);
    EXPECT_NEAR(coded_y(at(cx, 240)), 240, 3);
    EXPECT_NEAR(coded_x(at(cx - hw + 3, 240)), 6, 4);
    EXPECT_NEAR(coded_x(at(cx + hw - 3, 240)), 633, 4);
}

// A turn about x tilts the plane: the row 3/4 of the way down comes nearer, so it spreads wider.
TEST_F(PfxEffectTest, PlaneAngleFromItsGenerator) {
    start_effects(640, 480);
    lines({"3dplane,on", "3dplane_angle_control,x", "3dplane_angle_gen,2"});
    records[C].gen[1].out_y = 100;
    render();
    int width_top = 0, width_bottom = 0;
    for (int x = 0; x < w; ++x) width_top += at(x, 150) != 0, width_bottom += at(x, 330) != 0;
    EXPECT_NE(width_top, width_bottom);
    EXPECT_EQ(records[C].plane3d_angle_x, 256);
}

TEST_F(PfxEffectTest, KaleidoDrawsOnlyFromTheTexture) {
    for (const char* type : {"v1", "v2"}) {
        start_effects(640, 480);
        lines({std::string("kaleido,100,") + type, "kaleido_rot,9", "kaleido_pos_x,20"});
        ASSERT_EQ(records[C].kaleido_type, std::string(type) == "v2" ? 1 : 0);
        render();
        int64_t foreign = 0;
        for (int64_t p = 0; p < pixels(); ++p) foreign += !inside(coded_x(slot[p]), coded_y(slot[p]), w, h);
        EXPECT_LT(foreign, pixels() / 100) << type;
    }
}

// Each colour byte of each row turns by the running offset of the histogram; nothing else changes.
TEST_F(PfxEffectTest, HistoDistTurnsEveryRowByte) {
    start_effects(640, 480);
    fill([](int32_t x, int32_t y) {
        return uint32_t(x & 255) | uint32_t((x * 3 + y) & 255) << 8 | uint32_t(y & 255) << 16;
    });
    const std::vector<uint32_t> frame = picture();
    lines({"histodistort,on", "histodistort_level,320"});
    render();
    int turned = 0;
    for (int y = 0; y < h; ++y)
        for (int b = 0; b < 3; ++b) {
            int shift = -1;
            for (int d = 0; d < w && shift < 0; ++d) {
                bool all = true;
                for (int x = 0; x < w && all; ++x)
                    all = byte_of(at(x, y), b) == byte_of(frame[size_t(y) * w + (x + d) % w], b);
                if (all) shift = d;
            }
            ASSERT_GE(shift, 0) << "row " << y << " byte " << b;
            turned += shift != 0;
        }
    EXPECT_GT(turned, 100);
}

TEST_F(PfxEffectTest, Vertical3dRunsTheKernelOfItsType) {
    start_effects(160, 120);
    lines({"vertical3d,on", "vertical3d_size,1", "vertical3d_type,alfa_luma"});
    render();
    for (int y = 0; y < h; ++y) ASSERT_EQ(at(7, y), coded(7, h - 1 - y));
    start_effects(160, 120);
    lines({"vertical3d,on", "vertical3d_size,1", "vertical3d_type,line_luma"});
    render();
    for (int y = 0; y < h; ++y) ASSERT_EQ(at(7, y), coded(7, y));
}

} // namespace
} // namespace tv::test
