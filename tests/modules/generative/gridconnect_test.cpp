// The wire grid: six projected copies of the grid, lines between them, its parameter lines, and the
// grids it cannot draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/show_time.h"
#include "gfx/scene3d_writer.h"
#include "modules/generative/gridconnect/gridconnect.h"
#include "modules/module_harness.h"

namespace tv::test {
namespace {

constexpr int32_t W = 320, H = 240;

class GridConnect : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;
    void TearDown() override {
        harness_close(&h);
        harness_set_time(0);
    }
    bool open(const Mesh3D* grid) {
        if (grid) {
            const std::vector<uint8_t> b = sys3d_scene_encode({*grid});
            write_file("dat/gridconnect/grid.3d", std::string(b.begin(), b.end()));
        }
        if (!harness_open(&h, "gridconnect", W, H, {"source_gridconnect"})) return false;
        harness_attach(&h, 0);
        return true;
    }
    uint32_t* frame(int row = 0) { return harness_frame(&h, row); }
    int lit(int row = 0, uint32_t background = 0) {
        int n = 0;
        for (int i = 0; i < W * H; ++i) n += frame(row)[i] != background;
        return n;
    }
};

// At show time 0 nothing is turned: copy 0 lies level with the camera, copy 1 200 units below it, the
// same points straight under each other.
TEST_F(GridConnect, AtTimeZeroTheFirstPairLiesTwoHundredUnitsApart) {
    const Mesh3D grid = sys3d_mesh_grid(4, 4, 50); // x and z from -100 to 100
    ASSERT_TRUE(open(&grid));
    harness_parse(&h, 0, "distance,-1000");
    harness_render(&h, 0);
    ASSERT_EQ(GRIDCONNECT_POINT_COUNT[0], 25);
    const auto& t = GRIDCONNECT_TABLES[0];
    for (int i = 0; i < 25; ++i) {
        const MeshVertex& v = grid.vertices[size_t(i)];
        const double z = v.z + 1000;
        EXPECT_EQ(t[0][i].x, std::trunc(W / 2 + 256 * v.x / z)) << i;
        EXPECT_EQ(t[0][i].y, H / 2) << i;
        EXPECT_EQ(t[1][i].x, t[0][i].x) << i;
        EXPECT_NEAR(t[1][i].y, std::trunc(H / 2 + 256 * 200 / z), 1) << i;
    }
    EXPECT_GT(lit(), 100);
}

TEST_F(GridConnect, BothTypesDrawInThePenOnTheBackground) {
    const Mesh3D grid = sys3d_mesh_grid(6, 6, 30);
    ASSERT_TRUE(open(&grid));
    for (const char* line : {"col_bg_r,10", "col_bg_g,20", "col_bg_b,30", "col_pen_r,255", "col_pen_g,0",
                             "col_pen_b,0", "distance,-400"})
        harness_parse(&h, 0, line);
    const uint32_t bg = 0x000A141Eu;
    for (const char* type : {"type,0", "type,1"}) {
        harness_parse(&h, 0, type);
        harness_set_time(7000);
        harness_render(&h, 0);
        EXPECT_GT(lit(0, bg), 200) << type;
        for (int i = 0; i < W * H; ++i) {
            const uint32_t p = frame()[i];
            // Pen lines blend red over the background: green and blue never rise.
            ASSERT_LE((p >> 8) & 0xFF, 0x14u);
            ASSERT_LE(p & 0xFF, 0x1Eu);
        }
    }
}

// A missing grid leaves the background alone; a grid of more points than a table holds uses its first
// 1024.
TEST_F(GridConnect, WithoutAGridOnlyTheBackgroundAndLargeGridsAreCut) {
    ASSERT_TRUE(open(nullptr));
    harness_parse(&h, 0, "col_bg_g,99");
    harness_render(&h, 0);
    EXPECT_EQ(lit(0, 0x00006300u), 0);
    const Mesh3D big = sys3d_mesh_grid(32, 33, 5); // 33 x 34 = 1122 vertices
    ASSERT_TRUE(open(&big));
    for (int type = 0; type < 2; ++type) {
        harness_parse(&h, 0, ("type," + std::to_string(type)).c_str());
        harness_render(&h, 0);
        EXPECT_EQ(GRIDCONNECT_POINT_COUNT[0], GRIDCONNECT_POINTS);
    }
}

TEST_F(GridConnect, ParameterLinesClampAndSaveInOrder) {
    ASSERT_TRUE(open(nullptr));
    const std::vector<std::string> defaults = {"type,0",        "col_bg_r,0",    "col_bg_g,0",
                                               "col_bg_b,0",    "col_pen_r,192", "col_pen_g,192",
                                               "col_pen_b,192", "distance,-150"};
    EXPECT_EQ(harness_save(&h, 0), defaults);
    for (const char* line : {"type,5", "col_bg_r,300", "col_bg_g,-4", "col_bg_b,77", "col_pen_r,1",
                             "col_pen_g,2", "col_pen_b,3", "distance,-5000", "nothing,4"})
        harness_parse(&h, 0, line);
    const std::vector<std::string> saved = harness_save(&h, 0);
    EXPECT_EQ(saved,
              (std::vector<std::string>{"type,1", "col_bg_r,255", "col_bg_g,0", "col_bg_b,77", "col_pen_r,1",
                                        "col_pen_g,2", "col_pen_b,3", "distance,-1000"}));
    harness_attach(&h, 1);
    for (const std::string& l : saved) harness_parse(&h, 1, l.c_str());
    EXPECT_EQ(harness_save(&h, 1), saved);
}

// Two rows on two threads keep their own grids and tables.
TEST_F(GridConnect, TwoRowsOnWorkersDrawTheSamePicture) {
    const Mesh3D grid = sys3d_mesh_grid(8, 8, 25);
    ASSERT_TRUE(open(&grid));
    harness_attach(&h, 2);
    for (int row : {0, 2}) harness_parse(&h, row, "distance,-300");
    for (int32_t t : {0, 1500, 3100}) {
        harness_set_time(t);
        harness_render_rows(&h, 0x5, 3);
        EXPECT_EQ(std::vector<uint32_t>(frame(0), frame(0) + W * H),
                  std::vector<uint32_t>(frame(2), frame(2) + W * H));
    }
    EXPECT_GT(lit(2), 100);
}

} // namespace
} // namespace tv::test
