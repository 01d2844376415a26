#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "base/work_share.h"
#include "gfx/tri_textured.h"
#include "test_frame.h"
#include "test_texture.h"

namespace tv {
namespace {

// Texel value: row in the second byte, column in the first, plus a marker bit.
uint32_t coords(int32_t x, int32_t y) {
    return 0x10000u | uint32_t(y) << 8 | uint32_t(x);
}

struct Tri {
    Vertex3D v[3]{};
    Face3D face{};
    Tri(Picture* tex, std::initializer_list<std::array<float, 5>> pts) {
        int k = 0;
        for (const auto& p : pts) {
            v[k].sx = int32_t(p[0]);
            v[k].sy = int32_t(p[1]);
            v[k].tz = p[2];
            v[k].u = p[3];
            v[k].v = p[4];
            ++k;
        }
        face.p0 = &v[0];
        face.p1 = &v[1];
        face.p2 = &v[2];
        face.texture = tex;
    }
};

std::vector<int32_t> rows_drawn(TestFrame& f) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x)
            if (f.at(x, y) != 0) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(TriTextured, RowCoverageTopDrawnBottomNot) {
    TestTexture tex(64, 64, coords);
    TestFrame f;
    Tri t(&tex.pic, {{{40, 10, 1, 0, 0}}, {{10, 15, 1, 0, 1}}, {{90, 20, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 0, &t.face);
    std::vector<int32_t> rows = rows_drawn(f);
    ASSERT_FALSE(rows.empty());
    // Rows 10..19 are walked; row 19 takes the edge values of row 20, where both edges meet at the
    // bottom vertex, so its span is empty.
    EXPECT_EQ(rows.front(), 10);
    EXPECT_EQ(rows.back(), 18);
    EXPECT_EQ(rows.size(), 9u);
    // Three vertices on one row draw nothing.
    TestFrame g;
    Tri flat(&tex.pic, {{{10, 30, 1, 0, 0}}, {{50, 30, 1, 1, 0}}, {{90, 30, 1, 1, 1}}});
    gfx_tri_textured(g.pixels, 0, &flat.face);
    EXPECT_EQ(g.count_not(0), 0);
    EXPECT_TRUE(f.guards_intact());
}

TEST(TriTextured, TopAboveTheFrameStartsAtRowZeroWithAdvancedEdges) {
    TestTexture tex(16, 16, [](int32_t, int32_t) { return 0xFFFFFFu; });
    TestFrame f;
    Tri t(&tex.pic, {{{80, -20, 1, 0, 0}}, {{20, 60, 1, 0, 1}}, {{140, 60, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 3, &t.face);
    // Row 0 uses the edges at row 1: x = 80 -/+ 21 x 0.75 = 64.25 .. 95.75, 32 pixels from column 64.
    EXPECT_EQ(f.at(63, 0), 0u);
    EXPECT_EQ(f.at(64, 0), 0xFFFFFFu);
    EXPECT_EQ(f.at(95, 0), 0xFFFFFFu);
    EXPECT_EQ(f.at(96, 0), 0u);
    EXPECT_EQ(rows_drawn(f).back(), 59);
    // Entirely below the frame: nothing.
    TestFrame g;
    Tri low(&tex.pic, {{{80, 130, 1, 0, 0}}, {{20, 200, 1, 0, 1}}, {{140, 160, 1, 1, 1}}});
    gfx_tri_textured(g.pixels, 0, &low.face);
    EXPECT_EQ(g.count_not(0), 0);
    // Far outside on every side: clipped to the frame, nothing written beyond it.
    TestFrame h;
    Tri huge(&tex.pic,
             {{{-2000000000, -2000000000, 1, 0, 0}}, {{2000000000, 0, 1, 1, 0}}, {{0, 2000000000, 1, 1, 1}}});
    gfx_tri_textured(h.pixels, 0, &huge.face);
    EXPECT_TRUE(h.guards_intact());
    EXPECT_EQ(h.pixels[160 * 120], 0u); // the spare row
}

TEST(TriTextured, SpanStartsAtColumnZeroWithAdvancedCoordinates) {
    TestTexture tex(64, 4, coords);
    TestFrame f;
    TextureRows* rows = &TEXTURE_ROW_TABLES[1];
    for (int y = 0; y < TEXTURE_ROWS_MAX; ++y) rows->rows[y] = tex.texels.data() + 64 * std::min(y, 3);
    rows->width = 64;
    rows->height = 4;
    gfx_span_textured(f.pixels, rows, 20.0, -10.5, 30.5, 0.0, 2.0, 2.0, 1.0, 1.0, 5 * 160);
    // Ends ordered by x; U steps by 30.5 / 31.5 and starts 10.5 steps in.
    EXPECT_EQ(f.at(0, 5), coords(10, 2));
    EXPECT_EQ(f.at(20, 5), coords(29, 2));
    EXPECT_EQ(f.at(21, 5), 0u);
    EXPECT_EQ(f.count_not(0), 21);
    // Spans that are empty or off the row draw nothing.
    TestFrame g;
    gfx_span_textured(g.pixels, rows, 5.0, 5.0, 0, 0, 0, 0, 1, 1, 0);
    gfx_span_textured(g.pixels, rows, -9.0, 0.0, 0, 0, 0, 0, 1, 1, 0);
    gfx_span_textured(g.pixels, rows, 160.0, 170.0, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(g.count_not(0), 0);
}

TEST(TriTextured, RowsBeyondTheTextureRepeatTheLastAndColumnsClamp) {
    TestTexture tex(64, 100, coords);
    TestFrame f;
    Tri t(&tex.pic, {{{10, 10, 1, 1.5f, 1.05f}}, {{60, 10, 1, 1.5f, 1.05f}}, {{30, 50, 1, 1.5f, 1.05f}}});
    gfx_tri_textured(f.pixels, 2, &t.face);
    EXPECT_GT(f.count_not(0), 500);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            if (f.at(x, y) != 0) {
                ASSERT_EQ(f.at(x, y), coords(63, 99)) << x << "," << y;
            }
}

TEST(TriTextured, PerspectiveAcrossASpan) {
    // Left end at depth 1, right end at depth 3: the screen middle samples u = 1/4, not 1/2.
    TestTexture tex(101, 1, coords);
    TestFrame f;
    Tri t(&tex.pic, {{{0, 0, 1, 0, 0}}, {{100, 0, 3, 1, 0}}, {{0, 100, 1, 0, 0}}});
    gfx_tri_textured(f.pixels, 0, &t.face);
    uint32_t mid = f.at(49, 0) & 0xFF;
    EXPECT_GE(mid, 23u);
    EXPECT_LE(mid, 26u);
}

TEST(TriTextured, ATallPartSharedWithWaitingThreadsGivesTheSameRows) {
    // A tall part is cut into parts that waiting threads may take: the same bytes with helpers as
    // without, and as a part short enough to be drawn in one go.
    TestTexture tex(64, 64, coords);
    Tri t(&tex.pic, {{{-20, 20, 1.5f, 0, 0}}, {{330, 110, 3.5f, 1, 0.3f}}, {{40, 236, 1, 0.2f, 1}}});
    TestFrame alone(320, 240);
    gfx_tri_textured(alone.pixels, 0, &t.face);
    TestFrame shared(320, 240);
    std::atomic<int32_t> busy{3};
    std::vector<std::thread> helpers;
    for (int i = 0; i < 2; ++i) helpers.emplace_back([&] { work_share_help(busy); });
    gfx_tri_textured(shared.pixels, 0, &t.face);
    for (int i = 0; i < 3; ++i) work_share_done(busy);
    for (auto& h : helpers) h.join();
    EXPECT_GT(rows_drawn(alone).size(), 200u);
    EXPECT_EQ(shared.store, alone.store);
    // Clipped to 63 rows (43 of them drawn) the part is drawn in one go: the same rows as the tall part.
    TestFrame short_frame(320, 63);
    gfx_tri_textured(short_frame.pixels, 0, &t.face);
    for (int32_t y = 0; y < 63; ++y)
        for (int32_t x = 0; x < 320; ++x) ASSERT_EQ(short_frame.at(x, y), alone.at(x, y)) << x << "," << y;
}

TEST(TriTextured, RefusedTexturesAndVertices) {
    std::vector<uint32_t> tall(4097, 0xFFu);
    Picture big{PIC_32, 1, 4097, reinterpret_cast<uint8_t*>(tall.data()), nullptr, nullptr, 0};
    TestTexture tex(8, 8, coords);
    Picture grey = tex.pic;
    grey.kind = PIC_8;
    TestFrame f;
    Tri a(&big, {{{10, 10, 1, 0, 0}}, {{60, 10, 1, 1, 0}}, {{30, 50, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 0, &a.face);
    Tri b(&grey, {{{10, 10, 1, 0, 0}}, {{60, 10, 1, 1, 0}}, {{30, 50, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 0, &b.face);
    Tri c(&tex.pic, {{{10, 10, 0, 0, 0}}, {{60, 10, 1, 1, 0}}, {{30, 50, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 0, &c.face);
    Tri d(nullptr, {{{10, 10, 1, 0, 0}}, {{60, 10, 1, 1, 0}}, {{30, 50, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 0, &d.face);
    Tri e(&tex.pic, {{{10, 10, 1, 0, 0}}, {{60, 10, 1, 1, 0}}, {{30, 50, 1, 1, 1}}});
    gfx_tri_textured(f.pixels, 10, &e.face);
    EXPECT_EQ(f.count_not(0), 0);
}

TEST(RowTable, EntriesAreRowStarts) {
    FRAME_WIDTH = 320;
    gfx_build_row_table();
    EXPECT_EQ(ROW_TABLE[0], 0);
    EXPECT_EQ(ROW_TABLE[1], 320);
    EXPECT_EQ(ROW_TABLE[2047], 2047 * 320);
    gfx_free_row_table();
    EXPECT_EQ(ROW_TABLE[5], 1600);
}

} // namespace
} // namespace tv
