// The geometry effects through the channel chain, driven by command lines, on coordinate-coded frames at
// 160 x 120, 640 x 480 and 1280 x 720.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "pfx_kernels/pfx_scroll_wrap.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_fx_geometry.h"

namespace tv::test {
namespace {

const std::pair<int, int> SIZES[] = {{160, 120}, {640, 480}, {1280, 720}};

using Where = std::function<uint32_t(int32_t x, int32_t y, int32_t w, int32_t h)>;

struct MoveCase {
    const char* label;
    std::vector<std::string> lines;
    Where want;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.label;
}

int32_t mirror_half(int32_t v, int32_t n) {
    return v < n / 2 ? v : n - 1 - v;
}

// Whole-pixel moves: each output pixel names the source pixel it must hold. FLIP and MIRROR run the
// horizontal part first; with both parts on, the result is the two applied one after the other.
const MoveCase MOVES[] = {
    {"nothing", {}, [](int x, int y, int, int) { return coded(x, y); }},
    {"zoom 0", {"zoom,on", "zoom_size,0"}, [](int x, int y, int, int) { return coded(x, y); }},
    {"tile 0", {"tile,on", "tile_size,0"}, [](int x, int y, int, int) { return coded(x, y); }},
    {"stretch 128", {"stretch,on", "stretch_level,128"}, [](int x, int y, int, int) { return coded(x, y); }},
    {"flip hor", {"flip_hor,on"}, [](int x, int y, int w, int) { return coded(w - 1 - x, y); }},
    {"flip ver", {"flip_ver,on"}, [](int x, int y, int, int h) { return coded(x, h - 1 - y); }},
    {"flip both",
     {"flip_hor,on", "flip_ver,on"},
     [](int x, int y, int w, int h) { return coded(w - 1 - x, h - 1 - y); }},
    {"mirror hor", {"mirror_hor,on"}, [](int x, int y, int w, int) { return coded(mirror_half(x, w), y); }},
    {"mirror ver", {"mirror_ver,on"}, [](int x, int y, int, int h) { return coded(x, mirror_half(y, h)); }},
    {"mirror both",
     {"mirror_hor,on", "mirror_ver,on"},
     [](int x, int y, int w, int h) { return coded(mirror_half(x, w), mirror_half(y, h)); }},
    {"shift",
     {"pos_x,5", "pos_y,7"},
     [](int x, int y, int w, int h) { return coded((x - 5 + w) % w, (y + 7) % h); }},
    {"flip then shift",
     {"flip_hor,on", "pos_x,5"},
     [](int x, int y, int w, int) { return coded(w - 1 - (x - 5 + w) % w, y); }},
    // A box lower in the editor runs later: FLIP now comes after SHIFT.
    {"shift then flip",
     {"flip_hor,on", "pos_x,5", "pipeline,flip,0,10"},
     [](int x, int y, int w, int) { return coded((w - 1 - x - 5 + w) % w, y); }},
};

class PfxMoves : public PfxEffectTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PfxMoves, EveryPixelComesFromItsPlace) {
    const MoveCase& c = GetParam();
    for (auto [width, height] : SIZES) {
        start_effects(width, height);
        lines(c.lines);
        render();
        ASSERT_TRUE(slots_distinct());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(at(x, y), c.want(x, y, w, h)) << w << "x" << h << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Geometry, PfxMoves, ::testing::ValuesIn(MOVES), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// The square of side min(W, H) turns by a quarter; everything beside it is black: 80 columns a side at
// 640 x 480, and a W x W square on a frame higher than wide.
TEST_F(PfxEffectTest, Rotate90TurnsTheCentredSquare) {
    const std::pair<int, int> sizes[] = {{640, 480}, {1280, 720}, {160, 120}, {160, 240}};
    for (auto [width, height] : sizes)
        for (uint8_t dir : {0, 1}) {
            start_effects(width, height);
            records[C].rotate_90 = 1;
            records[C].rotate_90_dir = dir;
            render();
            const int n = std::min(w, h), left = (w - n) / 2, top = (h - n) / 2;
            if (w == 640) ASSERT_EQ(left, 80);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t want = 0;
                    if (x >= left && x < left + n && y >= top && y < top + n)
                        want = dir == 0 ? coded(left + y - top, top + left + n - 1 - x)
                                        : coded(left + top + n - 1 - y, top + x - left);
                    ASSERT_EQ(at(x, y), want)
                        << w << "x" << h << " dir " << int(dir) << " at " << x << "," << y;
                }
        }
}

// Fitted, the turned picture is scaled up from its rectangle at (20, 20), which stays inside the frame.
TEST_F(PfxEffectTest, Rotate90FitScalesFromInsideTheFrame) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{160, 120}, std::pair{4096, 120}}) {
        start_effects(width, height);
        records[C].rotate_90 = records[C].rotate_90_fit = 1;
        render();
        // The top-left corner samples the turned picture at (20, 20): the cleared border beside the
        // square where the square starts further in (640 x 480, 4096 x 120), else the square itself.
        const int n = std::min(w, h), left = (w - n) / 2;
        if (left > 20)
            EXPECT_EQ(at(0, 0) & 0x00FFFFFFu, 0u) << w;
        else
            EXPECT_NE(at(0, 0) & 0x00FFFFFFu, 0u) << w;
    }
}

// MIRROR SMOOTH keeps the left part, mirrors the right part and blends a band of 256 pixels in the middle;
// the row band starts (h - 256) / 2 rows down. Under 256 pixels a direction mirrors plainly.
TEST_F(PfxEffectTest, MirrorSmoothBlendsItsBandAndMirrorsTheRest) {
    for (auto [width, height] : SIZES) {
        for (int part = 0; part < 2; ++part) {
            start_effects(width, height);
            lines({part == 0 ? "mirror_hor_cross,on" : "mirror_ver_cross,on"});
            render();
            const int n = part == 0 ? w : h;
            const int start = (n - 256) / 2;
            if (n == 480) ASSERT_EQ(start, 112);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int v = part == 0 ? x : y;
                    const uint32_t p = at(x, y);
                    if (n < 256) {
                        const int m = mirror_half(v, n);
                        ASSERT_EQ(p, part == 0 ? coded(m, y) : coded(x, m)) << n << " at " << v;
                    } else if (v < start) {
                        ASSERT_EQ(p, coded(x, y)) << n << " kept at " << v;
                    } else if (v >= n - start) {
                        ASSERT_EQ(p, part == 0 ? coded(n - 1 - x, y) : coded(x, n - 1 - y))
                            << n << " at " << v;
                    }
                }
            if (n >= 256) {
                // The band's first line is the picture's own; its middle reads itself at half weight each.
                const int probe_x = part == 0 ? start : w / 3, probe_y = part == 0 ? h / 3 : start;
                EXPECT_EQ(at(probe_x, probe_y), coded(probe_x, probe_y));
            }
        }
    }
}

// A fade direction takes the effect away (1) or brings it in (2) with the fade level; each part's fade
// blends against the frame as it was just before that part.
TEST_F(PfxEffectTest, FadeDirectionsBlendAgainstTheFrameBeforeTheirPart) {
    struct Case {
        uint8_t hor_fade;
        int32_t level;
        bool hor_shows; // within one per byte
    } cases[] = {{1, 0, true}, {1, 255, false}, {2, 0, false}, {2, 255, true}, {0, 255, true}};
    for (const Case& c : cases) {
        start_effects(640, 480);
        lines({"flip_hor,on", "flip_ver,on"});
        records[C].flip_hor_fade = c.hor_fade;
        records[C].fade_level = c.level;
        render();
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) {
                const uint32_t want = coded(c.hor_shows ? w - 1 - x : x, h - 1 - y), p = at(x, y);
                for (int b = 0; b < 4; ++b)
                    ASSERT_LE(std::abs(byte_of(p, b) - byte_of(want, b)), 1)
                        << int(c.hor_fade) << "/" << c.level << " at " << x << "," << y;
            }
    }
}

// ZOOM2X zooms in over 8 renders towards the half-size window at half the position, doubles its pixels at
// step 8, and zooms out over 8 renders once switched off; its check holds until the step is back at 0.
TEST_F(PfxEffectTest, Zoom2xStepsInAndBackOut) {
    start_effects(640, 480);
    lines({"zoom2x,on", "zoom2x_pos_x,200", "zoom2x_pos_y,100"});
    const std::vector<uint32_t> coded_frame = picture();
    auto expect_step = [&](int s) {
        const int px = 100, py = 50;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                uint32_t want;
                if (s == 0) {
                    want = coded(x, y);
                } else if (s == 8) {
                    want = coded(px + x / 2, py + y / 2);
                } else {
                    const int a = px * s, b = py * s, x0 = a / 8, y0 = b / 8;
                    const int x1 = w - (s * (w >> 1) - s - a) / 8 - 1,
                              y1 = h - (s * (h >> 1) - s - b) / 8 - 1;
                    const int64_t rs = (int64_t(y1 - y0 + 1) << 16) / h,
                                  cs = (int64_t(x1 - x0 + 1) << 16) / w;
                    want = coded(int(((int64_t(x0) << 16) + x * cs) >> 16),
                                 int(((int64_t(y0) << 16) + y * rs) >> 16));
                }
                ASSERT_EQ(at(x, y), want) << "step " << s << " at " << x << "," << y;
            }
    };
    for (int s = 1; s <= 10; ++s) {
        std::copy(coded_frame.begin(), coded_frame.end(), slot);
        render();
        EXPECT_EQ(records[C].zoom2x_step, std::min(s, 8));
        expect_step(std::min(s, 8));
    }
    lines({"zoom2x,off"});
    for (int s = 7; s >= 0; --s) {
        EXPECT_TRUE(PFX_EFFECTS[9].check(&records[C]));
        std::copy(coded_frame.begin(), coded_frame.end(), slot);
        render();
        EXPECT_EQ(records[C].zoom2x_step, s);
        expect_step(s);
    }
    EXPECT_FALSE(PFX_EFFECTS[9].check(&records[C]));
}

// A position beyond the frame (the pointer's, or one made for a larger frame) keeps the window inside.
TEST_F(PfxEffectTest, Zoom2xWindowStaysInsideSmallFrames) {
    start_effects(160, 120);
    lines({"zoom2x,on"});
    records[C].zoom2x_pos_x = 639;
    records[C].zoom2x_pos_y = 479;
    const std::vector<uint32_t> coded_frame = picture();
    for (int s = 0; s < 9; ++s) {
        std::copy(coded_frame.begin(), coded_frame.end(), slot);
        render();
    }
    EXPECT_EQ(at(0, 0), coded(80, 60));
    EXPECT_EQ(at(159, 119), coded(159, 119));
}

// ZOOM crops the centre of the frame by the amount and stretches it over the frame; the map is built
// only when the amount changes, and the amount stays within 0..W/2.
TEST_F(PfxEffectTest, ZoomCropsTheCentreAndRebuildsOnlyOnAChange) {
    for (auto [width, height] : SIZES) {
        start_effects(width, height);
        const int a = w / 8;
        lines({"zoom,on", "zoom_size," + std::to_string(a)});
        // The line builds the map at once and says so in the record.
        EXPECT_EQ(records[C].zoom_map_size, a);
        const std::vector<uint32_t> coded_frame = picture();
        render();
        const int64_t top = int64_t(h) * a / w, rs = ((h - 2 * int64_t(h) * a / w) << 16) / h,
                      cs = ((w - 2 * int64_t(a)) << 16) / w;
        for (int y = 0; y < h; y += 5)
            for (int x = 0; x < w; x += 5)
                ASSERT_EQ(at(x, y),
                          coded(int(((int64_t(a) << 16) + x * cs) >> 16), int(((top << 16) + y * rs) >> 16)))
                    << w << " at " << x << "," << y;
        EXPECT_EQ(records[C].zoom_map_size, a);
        // Unchanged: the map stays as it is (here made the identity behind the effect's back).
        pfx_build_zoom_map(C, 0);
        std::copy(coded_frame.begin(), coded_frame.end(), slot);
        render();
        EXPECT_EQ(at(3, 3), coded(3, 3));
        // A cleared cache forces one rebuild.
        records[C].zoom_map_size = -1;
        std::copy(coded_frame.begin(), coded_frame.end(), slot);
        render();
        EXPECT_EQ(at(0, 0), coded(a, int(top)));
    }
    // An amount above W/2 (the keyword allows 320) is the crop at W/2: every column from the middle.
    start_effects(160, 120);
    lines({"zoom,on", "zoom_size,320"});
    EXPECT_EQ(records[C].zoom_map_size, 80);
    render();
    for (int x = 0; x < w; ++x) EXPECT_EQ(coded_x(at(x, 10)), 80);
}

// SHIFT wraps its position into the frame and stores it back; the tick scrolls it, slowed by the delay,
// and not while a combo morph runs.
TEST_F(PfxEffectTest, ShiftWrapsAndTheTickScrolls) {
    start_effects(640, 480);
    records[C].pos_x = -1;
    render();
    EXPECT_EQ(records[C].pos_x, w - 1);
    EXPECT_EQ(at(0, 0), coded(1, 0));

    struct Case {
        int32_t shift_x, shift_y, delay, ticks;
        int32_t x, y; // from 0, 0
    } cases[] = {{10, 4, 128, 3, 15, 6},
                 {-64, 0, 0, 3, 640 - 192, 0},
                 {0, -64, 0, 1, 0, 416},
                 {0, -64, 255, 1, 0, 0},
                 {64, 64, 0, 2, 128, 128}};
    for (const Case& c : cases) {
        PfxSettings s = defaults();
        s.shift_x = c.shift_x;
        s.shift_y = c.shift_y;
        s.shift_delay = c.delay;
        records[C] = s;
        ModuleCall call{};
        call.layer = C;
        call.layer_state = &records[C];
        call.time_ms = uint8_t(c.ticks);
        pfx_dispatch(PFXCMD_TICK, &call);
        EXPECT_EQ(records[C].pos_x, c.x) << c.shift_x;
        EXPECT_EQ(records[C].pos_y, c.y) << c.shift_y;
        PFX_RUNTIME[C].morph_running = 1;
        pfx_dispatch(PFXCMD_TICK, &call);
        PFX_RUNTIME[C].morph_running = 0;
        EXPECT_EQ(records[C].pos_x, c.x) << "a morph holds the scroll";
    }
}

// STRETCH at level 128 is left out by its check; away from it the sides move out (d > 0) or in, leaving
// black bands (d < 0).
TEST_F(PfxEffectTest, StretchMovesTheSidesByTheLevel) {
    start_effects(640, 480);
    lines({"stretch,on", "stretch_level,50", "stretch_type,hor"});
    render();
    for (int y = 0; y < h; y += 9) {
        EXPECT_EQ(at(40, y), 0u);
        EXPECT_EQ(at(w - 40, y), 0u);
        EXPECT_NEAR(coded_x(at(w / 2, y)), w / 2, 2);
        EXPECT_NEAR(coded_y(at(w / 2, y)), y, 2);
    }
    start_effects(640, 480);
    lines({"stretch,on", "stretch_level,200", "stretch_type,ver"});
    render();
    // The top and bottom move out of the frame: row 0 shows a row further down.
    EXPECT_GT(coded_y(at(w / 2, 0)), 40);
    EXPECT_LT(coded_y(at(w / 2, h - 1)), h - 40);
}

TEST_F(PfxEffectTest, TileOfWidth1ChangesOnlyTheOutermostRing) {
    start_effects(640, 480);
    lines({"tile,on", "tile_size,1"});
    render();
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) ASSERT_EQ(at(x, y), coded(x, y));
    EXPECT_NE(at(w - 1, 5), coded(w - 1, 5));
}

} // namespace
} // namespace tv::test
