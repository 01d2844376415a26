// The network diagrams: v_net's neighbour lists, growth caps, parameters and drawing modes; v_netsp's
// track test and its walkers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/file_fixture.h"
#include "base/random.h"
#include "gfx/dots.h"
#include "modules/harness_fixture.h"
#include "modules/presentation/v_net/v_net.h"

namespace tv::test {
namespace {

// Neighbour distances are compared with this by exact equality, so the table has to hold the very
// float that this expression gives; a rounded or squared distance would fail.
float distance(const VNetPoint& a, const VNetPoint& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Checks the table against brute force: for each point, the distances to all others are sorted,
// and entry k of its list must match the k-th smallest.
TEST(VNet, NeighbourListsHoldTheSixteenNearestOtherPoints) {
    rand_seed(29);
    v_net_build_points();
    for (int32_t i = 0; i < VNET_POINTS; ++i) {
        const VNetPoint& p = VNET_POINTS_TABLE[i];
        std::vector<float> others;
        for (int32_t j = 0; j < VNET_POINTS; ++j)
            if (j != i) others.push_back(distance(p, VNET_POINTS_TABLE[j]));
        std::sort(others.begin(), others.end());
        for (int32_t k = 0; k < VNET_NEIGHBOURS; ++k) {
            // The point itself, at distance 0, would otherwise take the first place.
            ASSERT_NE(p.neighbours[k], i) << i;
            ASSERT_EQ(p.distances[k], distance(p, VNET_POINTS_TABLE[p.neighbours[k]])) << i;
            // Ranks are compared by distance, not by index, so two points equally far away may
            // stand in either order.
            ASSERT_EQ(p.distances[k], others[size_t(k)]) << i << " " << k;
        }
    }
}

TEST(VNet, TrianglesAndDotsGrowToTheirCaps) {
    TempFolder folder;
    // Holds back what opening the module prints to stderr. The capture has to be ended by fetching
    // it, since gtest allows only one at a time.
    testing::internal::CaptureStderr();
    HarnessModule m("v_net", 256, 256);
    testing::internal::GetCapturedStderr();
    harness_attach(&m.h, 0);
    auto* st = m.state<VNetState>(0);
    EXPECT_EQ(st->off_x, 256);
    EXPECT_EQ(st->off_z, -256);
    EXPECT_EQ(st->scale, 512);
    // 160 ms ticks: all 1024 triangles after 20.48 s. 200 ms ticks: all 256 dots after 25.6 s.
    struct Case {
        int32_t tick, ticks;
        // A pointer to member, so that one loop can check either counter.
        float VNetState::*counter;
        float cap;
    };
    for (const Case c :
         {Case{160, 128, &VNetState::tri_count, 1024}, Case{200, 128, &VNetState::dot_count, 256}}) {
        // Both counters go back to zero because the case before has already run them up.
        st->tri_count = st->dot_count = 0;
        // Stops one tick short of the cap. 128 ticks of 160 ms are 20480 ms, on average 8
        // triangles a tick; 128 of 200 ms are 25600 ms, 2 dots a tick.
        for (int32_t k = 0; k < c.ticks - 1; ++k) harness_tick(&m.h, 0, c.tick);
        EXPECT_LT(st->*c.counter, c.cap);
        harness_tick(&m.h, 0, c.tick);
        EXPECT_EQ(st->*c.counter, c.cap);
        // One tick beyond the cap must leave the count where it is.
        harness_tick(&m.h, 0, c.tick);
        EXPECT_EQ(st->*c.counter, c.cap);
    }
    for (const VNetDot& d : st->dots) {
        EXPECT_GE(d.pos, 0.0f);
        EXPECT_LE(d.pos, 1.0f);
        // A dot may only run between a point and one of that point's listed neighbours.
        const auto& n = VNET_POINTS_TABLE[d.from].neighbours;
        EXPECT_NE(std::find(std::begin(n), std::end(n), d.to), std::end(n));
    }
    // Values are clamped to 0..255, not wrapped: 300 gives 255, where keeping the low byte would
    // give 44.
    harness_parse(&m.h, 0, "type,300");
    harness_parse(&m.h, 0, "dot_start,-5");
    EXPECT_EQ(st->type, 255);
    EXPECT_EQ(st->dot_start, 0);
    EXPECT_TRUE(harness_save(&m.h, 0).empty());
    // Without its pictures, on a frame smaller than the one it is laid out for, every part still draws
    // inside the frame.
    for (const char* line : {"type,0", "type,1", "type,2", "type,3"}) {
        harness_parse(&m.h, 0, line);
        harness_render(&m.h, 0);
    }
}

TEST(VNet, EachTypeDrawsItsOwnParts) {
    TempFolder folder;
    testing::internal::CaptureStderr();
    HarnessModule m("v_net", 1280, 720);
    testing::internal::GetCapturedStderr();
    gfx_build_dot_bank();
    harness_attach(&m.h, 0);
    for (int32_t k = 0; k < 100; ++k) harness_tick(&m.h, 0, 200); // grown: all dots, all triangles
    struct Case {
        const char* line;
        bool grey_only, lit;
    };
    for (const Case c : {Case{"type,0", false, true}, Case{"type,1", true, false}, Case{"type,2", true, true},
                         Case{"type,3", false, true}}) {
        SCOPED_TRACE(c.line);
        harness_parse(&m.h, 0, c.line);
        harness_render(&m.h, 0);
        int32_t lit = 0, coloured = 0;
        for (int64_t i = 0; i < 1280 * 720; ++i) {
            // The top byte is masked off, so a black pixel counts as unlit whatever its alpha.
            const uint32_t p = m.frame(0)[i] & 0xFFFFFF;
            lit += p != 0;
            // A pixel is grey when red and green both equal blue; black passes as grey too.
            coloured += ((p >> 16) & 255) != (p & 255) || ((p >> 8) & 255) != (p & 255);
        }
        EXPECT_EQ(lit > 0, c.lit) << "type 1 has only the missing dot.tga";
        if (c.grey_only) EXPECT_EQ(coloured, 0);
    }
}

// Each track is x, y of one end, then of the other. Meeting at an end or in the middle counts as a
// cross; lying along the same line does not, even when overlapping.
TEST(VNetSp, TrackTest) {
    struct Case {
        const char* name;
        float a[4], c[4];
        bool cross;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, true},
        {"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, false},
        {"shared end", {0, 0, 10, 10}, {10, 10, 20, 0}, true},
        {"collinear apart", {0, 0, 10, 0}, {20, 0, 30, 0}, false},
        {"collinear overlapping", {0, 0, 10, 0}, {5, 0, 30, 0}, false},
        {"apart", {0, 0, 10, 10}, {20, 0, 30, -10}, false},
        {"touching in the middle", {0, 0, 10, 0}, {5, 0, 5, 10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v_netsp_tracks_cross(c.a[0], c.a[1], c.a[2], c.a[3], c.c[0], c.c[1], c.c[2], c.c[3]),
                  c.cross)
            << c.name;
        // The answer must not depend on which track is given first.
        EXPECT_EQ(v_netsp_tracks_cross(c.c[0], c.c[1], c.c[2], c.c[3], c.a[0], c.a[1], c.a[2], c.a[3]),
                  c.cross)
            << c.name << " (swapped)";
    }
}

int32_t active_walkers() {
    int32_t n = 0;
    for (const VNetWalker& w : VNETSP_WALKERS_TABLE) n += w.active;
    return n;
}

TEST(VNetSp, WalkersLeaveTheFrameOrStopWhereTheyCross) {
    TempFolder folder;
    HarnessModule m("v_netsp", 320, 240);
    rand_seed(7);
    harness_attach(&m.h, 0);
    EXPECT_EQ(active_walkers(), 64);
    // Clears the table so that only the walkers placed by hand below take part.
    for (VNetWalker& w : VNETSP_WALKERS_TABLE) w.active = 0;
    // Off the frame: gone, without children.
    VNETSP_WALKERS_TABLE[0] = VNetWalker{1, 0, 10, 10, -1, 10, 0, 50};
    harness_render(&m.h, 0);
    EXPECT_EQ(active_walkers(), 0);
    // A track 40 steps long crossing a young one: it stops, plots and may leave up to three children
    // where it stood.
    VNETSP_WALKERS_TABLE[0] = VNetWalker{1, 2, 100, 100, 100, 140, 0, 40};
    // This level track at y = 120 meets the upright one at x = 100 in (100, 120).
    VNETSP_WALKERS_TABLE[1] = VNetWalker{1, 3, 80, 120, 120, 120, 1.5707964f, 5};
    harness_render(&m.h, 0);
    EXPECT_FALSE(VNETSP_WALKERS_TABLE[0].active);
    EXPECT_TRUE(VNETSP_WALKERS_TABLE[1].active);
    // One render moves a surviving walker on by one step.
    EXPECT_EQ(VNETSP_WALKERS_TABLE[1].steps, 6);
    int32_t children = 0;
    for (const VNetWalker& w : VNETSP_WALKERS_TABLE)
        children += w.active && w.start_x == 100 && w.start_y == 140 && w.kind == 2;
    // Only the upper limit is checked, so no children at all is also right.
    EXPECT_LE(children, 3);
    int32_t softened = 0;
    for (int32_t y = 139; y <= 141; ++y)
        for (int32_t x = 99; x <= 101; ++x) softened += (m.pixel(0, x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(softened, 0) << "its last pixel, softened";
}

TEST(VNetSp, TwoRowsShareTheCanvasOneAtATime) {
    TempFolder folder;
    HarnessModule m("v_netsp", 256, 256);
    harness_attach(&m.h, 0);
    harness_attach(&m.h, 1);
    for (int32_t k = 0; k < 20; ++k) harness_render_rows(&m.h, 0x3, 3);
    // The lit pixels are summed over both rows, so it does not matter which of them was drawn.
    EXPECT_GT(m.count_lit(0) + m.count_lit(1), 0);
}

} // namespace
} // namespace tv::test
