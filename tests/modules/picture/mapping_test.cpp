// mapping: the projection (z = 0 and values beyond the integer range), the default triangle, the
// triangles drawn in order with their pictures bounded, the tick's edit buffer and the collection.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gfx/picture_ops.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/picture/mapping/mapping.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

// The frame's centre is (80, 60), the point the expected projections are measured from.
constexpr int32_t W = 160, H = 120;

class Mapping : public SourceTest {
  protected:
    // Zeroed at the start because TearDown frees all three, even in tests that never allocate
    // them.
    Picture pics[3] = {};
    // Call this before open(), which is when the module collects its pictures. Picture 0 is red, 1
    // green and 2 blue, so a pixel's colour tells which picture was drawn.
    void register_colours() {
        const uint32_t colours[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
        for (int32_t i = 0; i < 3; ++i) {
            gfx_pic_alloc(&pics[i], 64, 64);
            std::fill_n(pics[i].pixels32(), 64 * 64, colours[i]);
            picreg_add(&pics[i], ("pictures\\c" + std::to_string(i) + ".tga").c_str(), "picblur");
        }
    }
    // The registry holds the addresses of pics, so it is emptied before their pixels are freed.
    void TearDown() override {
        SourceTest::TearDown();
        picreg_clear();
        for (Picture& p : pics) gfx_pic_free(&p);
    }
    MappingState* state() { return st<MappingState>(0); }
};

TEST_F(Mapping, TheProjectionDividesByZAndSaturates) {
    ASSERT_TRUE(open("mapping", W, H));
    // The screen position is the centre plus coordinate * 256 / z: x = 10 at z = 1 gives 80 + 2560
    // = 2640. With z = 0, x = 1000 gives 2.56e9, past INT_MAX, so it saturates. The 1e-30 row
    // shows that a tiny nonzero z is not raised to 0.0001, which would give 2560080.
    const struct {
        float x, y, z;
        int32_t sx, sy;
    } cases[] = {
        {10, 0, 1, W / 2 + 2560, H / 2},
        {0, 50, 1, W / 2, H / 2 + 12800},
        {-50, 0, 2, W / 2 - 6400, H / 2},
        {10, -10, 0, W / 2 + 25600000, H / 2 - 25600000}, // z = 0 counts as 0.0001
        {1000, 1000, 0, INT_MAX, INT_MAX},
        {-1000, 0, 0, INT_MIN, H / 2},
        {1, 0, 1e-30f, INT_MAX, H / 2},
    };
    for (const auto& c : cases) {
        Vertex3D v{};
        v.x = c.x;
        v.y = c.y;
        v.z = c.z;
        mapping_project(&v);
        EXPECT_EQ(v.sx, c.sx) << c.x << " " << c.z;
        EXPECT_EQ(v.sy, c.sy) << c.y << " " << c.z;
        EXPECT_EQ(v.tx, float(c.sx));
        // z comes through unchanged, even where the division used 0.0001 in place of 0.
        EXPECT_EQ(v.tz, c.z);
    }
}

TEST_F(Mapping, TheFirstTriangleCoversTheLowerHalfAndAVertexAtZeroDrawsNothing) {
    register_colours();
    ASSERT_TRUE(open("mapping", W, H));
    harness_attach(&h, 0);
    harness_render(&h, 0);
    // The middle row, y = 60, lies on the triangle's edge and is left unchecked.
    for (int32_t y = 0; y < H; ++y) {
        int32_t row = 0;
        for (int32_t x = 0; x < W; ++x) row += pixel(0, x, y) != 0;
        if (y < H / 2) {
            EXPECT_EQ(row, 0) << y;
        } else if (y > H / 2) {
            EXPECT_EQ(row, W) << y;
        }
    }
    EXPECT_EQ(pixel(0, W / 2, H - 1), 0xFF0000u);
    // The projection accepts z = 0, but drawing drops the whole triangle. The zero count also
    // shows that the previous image was cleared.
    state()->triangles[0].vertex[2].z = 0;
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), 0);
}

TEST_F(Mapping, TrianglesAreDrawnInOrderWithTheirPicturesBounded) {
    register_colours();
    ASSERT_TRUE(open("mapping", W, H));
    ASSERT_EQ(MAPPING_PICTURES.size(), 3u);
    harness_attach(&h, 0);
    for (int32_t n = 0; n < MAPPING_TRIANGLES; ++n) state()->triangles[n].pic = n % 3;
    // The sampled pixel shows the last triangle drawn over it. Picture 99 is clamped to 2, blue,
    // where a modulo would give 0, red; -4 is clamped to 0. Count 40 draws 32 triangles, and count
    // 0 draws none although triangle 0 has a valid picture.
    const struct {
        int32_t count, last_pic;
        uint32_t shown;
    } cases[] = {{1, 0, 0xFF0000u},  {2, 1, 0x00FF00u},  {3, 2, 0x0000FFu}, {3, 99, 0x0000FFu},
                 {3, -4, 0xFF0000u}, {40, 1, 0x00FF00u}, {0, 2, 0u}};
    for (const auto& c : cases) {
        state()->count = c.count;
        // Index of the last triangle drawn: count 40 gives 31. Count 0 gives 0, so the row still
        // has a triangle to set.
        const int32_t last = std::min(std::max(c.count, 1), MAPPING_TRIANGLES) - 1;
        const int32_t keep = state()->triangles[last].pic;
        state()->triangles[last].pic = c.last_pic;
        harness_render(&h, 0);
        EXPECT_EQ(pixel(0, W / 2, H - 1), c.shown) << c.count << " " << c.last_pic;
        state()->triangles[last].pic = keep;
    }
    // The tick copies the edit buffer into the triangle being edited.
    state()->current = 2;
    // current counts from 1, so 2 means triangles[1]. That triangle held picture 1 until now, so
    // reading 2 proves the copy.
    state()->edit.pic = 2;
    harness_tick(&h, 0, 20);
    EXPECT_EQ(state()->triangles[1].pic, 2);
    // 77 is clamped to 32, index 31, which also held picture 1 before the tick.
    state()->current = 77;
    harness_tick(&h, 0, 20);
    EXPECT_EQ(state()->triangles[MAPPING_TRIANGLES - 1].pic, 2);
}

TEST_F(Mapping, ItCollectsEvery32BitPictureAndClearsWithoutOne) {
    Picture grey{};
    gfx_pic_alloc8(&grey, 8, 8);
    picreg_add(&grey, "pictures\\grey.tga", "picblur");
    ASSERT_TRUE(open("mapping", W, H));
    EXPECT_TRUE(MAPPING_PICTURES.empty());
    harness_attach(&h, 0);
    // A nonzero fill, so that lit() == 0 proves the render cleared the frame.
    std::fill_n(harness_frame(&h, 0), W * H, 0x123456u);
    harness_render(&h, 0);
    EXPECT_EQ(lit(0), 0);
    harness_close(&h);
    register_colours();
    ASSERT_TRUE(open("mapping", W, H));
    // The list keeps the order of registration; the 8-bit picture is still registered here and
    // stays out.
    EXPECT_EQ(MAPPING_PICTURES, (std::vector<Picture*>{&pics[0], &pics[1], &pics[2]}));
    harness_close(&h);
    // grey is local to this test, so its registration must go before it is freed.
    picreg_clear();
    gfx_pic_free(&grey);
}

// The panel's counter and its "add": a triangle selected loads its copy into the edit buffer, the
// selection stays inside the count and the count stops at 32.
TEST_F(Mapping, ThePanelSelectsInsideTheCountAndAddsUpTo32) {
    ASSERT_TRUE(open("mapping", W, H));
    harness_attach(&h, 0);
    MappingState* s = state();
    // A mark that tells the first triangle from a newly added one, whose first x is -50.
    s->triangles[0].vertex[0].x = 7;
    mapping_add_triangle(s);
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(s->current, 2);
    EXPECT_EQ(s->edit.vertex[0].x, -50);
    // Written past the edit buffer: the next select must load this 5, not store the old buffer
    // over it.
    s->triangles[1].pic = 5;
    mapping_select(s, 99);
    EXPECT_EQ(s->current, 2);
    EXPECT_EQ(s->edit.pic, 5);
    mapping_select(s, -3);
    EXPECT_EQ(s->current, 1);
    EXPECT_EQ(s->edit.vertex[0].x, 7);
    // From 2 triangles, 30 adds reach 32 and the last ten must leave the count there.
    for (int32_t n = 0; n < 40; ++n) mapping_add_triangle(s);
    EXPECT_EQ(s->count, MAPPING_TRIANGLES);
    EXPECT_EQ(s->current, MAPPING_TRIANGLES);
    harness_tick(&h, 0, 1); // the edit buffer goes back into triangle 32, inside the table
    harness_render(&h, 0);
    // The panel's counter reaches the count of the state it shows, which the panel runtime loads
    // into the template for each row.
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    // The widgets work on this state, not on s, so the loop below copies s into it.
    auto* shown = static_cast<MappingState*>(call.state);
    CounterWidget* active = nullptr;
    for (const WidgetNode* n = call.panel->first; n; n = n->next)
        if (n->kind == WK_COUNTER) active = static_cast<CounterWidget*>(n->record);
    ASSERT_NE(active, nullptr);
    // Going from 3 down to 1 shows that get() refreshes the maximum each time; set(7) then gives 3
    // and set(5) gives 1.
    for (int32_t count : {3, 1}) {
        *shown = *s;
        shown->count = count;
        shown->current = 1;
        active->get();
        EXPECT_EQ(active->max, count);
        active->set(count + 4);
        EXPECT_EQ(shown->current, count);
    }
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
