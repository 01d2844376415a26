// The render: the object's matrix from its fields, sequence playback, textures and the channels they
// ask for, the build-up, the background and levels, the face effect that skips faces, and the
// spectrum bands after the posteffects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/fft_track.h"
#include "base/frames.h"
#include "mixer/mixer_state.h"
#include "modules/fft_band.h"
#include "vq3d_fixture.h"

namespace tv::test {
namespace {

using Lines = std::vector<std::string>;

struct Point {
    int32_t x, y;
    bool operator==(const Point&) const = default;
};

std::vector<Point> screen_points(int32_t set = VQ3D_SOURCE1, int32_t model = 0) {
    const Object3D* o = vq3d_object(set, 0, model);
    std::vector<Point> out;
    for (int k = 0; o && k < 3; ++k) out.push_back({o->vertices[k].sx, o->vertices[k].sy});
    return out;
}

// The triangle (0, 0, 0), (20, 0, 0), (0, 20, 0) at 160 x 120 through the render's matrix: translation
// (tenths of a unit, the master's units, drifts and sines), the scale (2048 = 1, applied to the
// translation as the homogeneous scale does), the rotations, spins and the master morph. Expected
// points are worked out by hand from sx = 80 + 256 x / z, sy = 60 - 256 y / z, truncated.
TEST_F(Vq3dTest, OneTrianglesScreenPointsFollowTheRendersFormulas) {
    write_model("tri.3d", triangle_mesh());
    const struct {
        const char* label;
        Lines lines;
        int32_t time;
        std::vector<Point> expected;
    } cases[] = {
        {"at 250", {"pos_z,2500"}, 0, {{80, 60}, {100, 60}, {80, 39}}},
        {"moved", {"pos_x,500", "pos_y,-250", "pos_z,2500"}, 0, {{131, 85}, {151, 85}, {131, 65}}},
        {"scale 2 doubles the distance",
         {"pos_z,2500", "scale,4096", "hor_e,1000"},
         0,
         {{80, 60}, {90, 60}, {80, 49}}},
        {"eighth turn about z", {"pos_z,2500", "rot_z,128"}, 0, {{80, 60}, {94, 45}, {65, 45}}},
        {"master position and scale",
         {"pos_z,250", "master_pos_z,100", "master_scale,2048"},
         0,
         {{80, 60}, {100, 60}, {80, 39}}},
        {"sine of x at its peak",
         {"pos_z,2500", "pos_xa,40", "pos_xs,4000"},
         1000,
         {{120, 60}, {141, 60}, {120, 39}}},
        {"spin about y", {"pos_z,2500", "rot_yadd,4000"}, 500, {{80, 60}, {95, 60}, {80, 39}}},
        {"drift of one unit in 100 ms",
         {"pos_z,2500", "pos_x_add,100"},
         5000,
         {{131, 60}, {151, 60}, {131, 39}}},
        {"master quarter turn about x",
         {"pos_z,2500", "master_rot_x,2048"},
         0,
         {{80, 60}, {100, 60}, {80, 60}}},
        {"master morph half way",
         {"pos_z,2500", "master_morph_store", "pos_z,5000", "hor_e,1000", "master_morph_time,1000",
          "master_morph"},
         500,
         {{80, 60}, {93, 60}, {80, 46}}},
        {"master morph done",
         {"pos_z,2500", "master_morph_store", "pos_z,5000", "hor_e,1000", "master_morph_time,1000",
          "master_morph"},
         1000,
         {{80, 60}, {90, 60}, {80, 49}}},
        {"object 1 outside the master",
         {"pos_z,2500", "master_pos_z,500", "master_obj1_on,0"},
         0,
         {{80, 60}, {100, 60}, {80, 39}}},
    };
    ASSERT_TRUE(open("tri.3d\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness_set_time(0);
        harness_attach(&h, 0);
        parse_all(c.lines);
        harness_set_time(c.time);
        harness_render(&h, 0);
        EXPECT_EQ(screen_points(), c.expected);
        int lit = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) lit += pixel(x, y) != 0;
        EXPECT_GT(lit, 20); // the wire
    }
}

class Vq3dPlayback : public Vq3dTest {
  protected:
    void SetUp() override {
        write_model("a.3d", triangle_mesh(0));
        write_model("b.3d", triangle_mesh(100));
        write_model("c.3d", triangle_mesh(200));
    }
    // Vertex 0's x in the working copy of the model after playing its sequence at start + t.
    float play_at(int32_t t, int32_t model = 0) {
        EXPECT_TRUE(vq3d_sequence_play(VQ3D_MODEL_SEQ[model], 0, model, 10000 + t));
        return vq3d_object(VQ3D_WORKING, 0, model)->vertices[0].x;
    }
};

TEST_F(Vq3dPlayback, PlaybackAtTheSegmentEdges) {
    const struct {
        const char* list;
        std::vector<std::pair<int32_t, float>> at; // time since the start, x of vertex 0
    } cases[] = {
        {"a.3d,is,1000\nb.3d,if,1000\nc.3d,if,500\n",
         {{0, 0}, {500, 50}, {999, 99.9f}, {1000, 100}, {1500, 150}, {1999, 199.9f}, {2000, 0}, {2500, 50}}},
        {"a.3d,is,1000,once\nb.3d,if,1000\nc.3d,if\n",
         {{0, 0}, {1000, 100}, {1999, 199.9f}, {2000, 199.9f}, {60000, 199.9f}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(open(c.list));
        play_at(0); // the first frame that draws the sequence starts it
        EXPECT_EQ(VQ3D_SEQUENCES[0].start.load(), 10000);
        for (const auto& [t, x] : c.at) EXPECT_NEAR(play_at(t), x, 0.01f) << c.list << " at " << t;
    }
}

TEST_F(Vq3dPlayback, OneEntryShowsItsModelAndCountsNeverOverrun) {
    Mesh3D six = triangle_mesh(50);
    for (MeshVertex v : triangle_mesh(80).vertices) six.vertices.push_back(v);
    six.faces.push_back({3, 4, 5});
    write_model("six.3d", six);
    ASSERT_TRUE(open("a.3d,is,700\nb.3d\nsix.3d,is,500\na.3d,if,500\nsix.3d,if,100\n"));
    // A single entry has no length: the model as it is, again after anything wrote its copy.
    vq3d_object(VQ3D_WORKING, 0, 0)->vertices[0].x = 77;
    EXPECT_FLOAT_EQ(play_at(0), 0);
    // six -> a -> six: three vertices interpolated, the others of the six-vertex copy left as they were.
    EXPECT_FLOAT_EQ(play_at(0, 2), 50);
    Object3D* w = vq3d_object(VQ3D_WORKING, 0, 2);
    w->vertices[4].x = -5;
    EXPECT_FLOAT_EQ(play_at(250, 2), 25);
    EXPECT_FLOAT_EQ(w->vertices[4].x, -5);
    // Into a's own copy of three vertices, from the six-vertex model: three written.
    EXPECT_FLOAT_EQ(play_at(750, 3), 50 * 0.5f);
}

TEST_F(Vq3dTest, AnUnknownListWordPlaysSequenceZeroOnlyWhenItExists) {
    write_model("a.3d", triangle_mesh(0));
    write_model("b.3d", triangle_mesh(100));
    ASSERT_TRUE(open("a.3d,xx\n"));
    EXPECT_EQ(VQ3D_MODEL_SEQ[0], 0);
    EXPECT_FALSE(vq3d_sequence_play(0, 0, 0, 100));
    parse("pos_z,2500");
    harness_render(&h, 0);
    EXPECT_EQ(screen_points(), (std::vector<Point>{{80, 60}, {100, 60}, {80, 39}}));
    // With a sequence 0 of other models, the unknown word's model plays it.
    ASSERT_TRUE(open("a.3d,is,1000\nb.3d,if,1000\na.3d,xx\n"));
    EXPECT_TRUE(vq3d_sequence_play(0, 0, 2, 1000));
    EXPECT_TRUE(vq3d_sequence_play(0, 0, 2, 1500));
    EXPECT_NEAR(vq3d_object(VQ3D_WORKING, 0, 2)->vertices[0].x, 50, 0.01f);
}

TEST_F(Vq3dTest, AModelThatFailedToLoadAndARowWithoutModelsDrawNothing) {
    for (const char* list : {"missing.3d\n", ""}) {
        ASSERT_TRUE(open(list));
        parse_all({"model_tmap,1", "model_flat,1", "model_dots,1", "model2_on,1", "merge_on,1",
                   "merge_dots,1", "fft_distort,1", "obj_morph,1", "obj2_morph,1", "pos_z,2500"});
        harness_render(&h, 0);
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7) ASSERT_EQ(pixel(x, y), 0u) << list;
    }
}

// A channel's frame as a texture: object 1 asks for the channel (byte [row][k]) and takes its last
// frame, object 2 takes it without asking; detaching forgets the row's requests; without any colour
// picture registered nothing is textured and nothing asked.
TEST_F(Vq3dTest, ChannelTexturesAskForTheirChannelOnlyForObjectOne) {
    write_model("tri.3d", triangle_mesh());
    Picture pic{PIC_32, 2, 2, nullptr, nullptr, nullptr, 0};
    picreg_add(&pic, "one", "test");
    const struct {
        const char* label;
        bool registered;
        Lines lines;
        int row;
        int asked; // the CHANNEL_REQUEST byte set afterwards, or -1 for none
    } cases[] = {
        {"object 1 on row 0", true, {"model_tmap,1", "model_txt,-3"}, 0, 0 * 4 + 2},
        {"object 1 on row 2, channel 0", true, {"model_tmap,1", "model_txt,-1"}, 2, 2 * 4 + 0},
        {"its own channel", true, {"model_tmap,1", "model_txt,-2"}, 1, -1},
        {"object 2", true, {"model2_tmap,1", "model2_txt,-3"}, 1, -1},
        {"below -4", true, {"model_tmap,1", "model_txt,-9"}, 0, -1},
        {"no colour pictures", false, {"model_tmap,1", "model_txt,-3"}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(open("tri.3d\n"));
        if (!c.registered) VQ3D_PICTURE_COUNT = 0;
        std::memset(CHANNEL_REQUEST, 0, 16);
        harness_attach(&h, c.row);
        parse_all(c.lines, c.row);
        parse("pos_z,2500", c.row);
        harness_render(&h, c.row);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(CHANNEL_REQUEST[i], i == c.asked ? 1 : 0) << i;
        harness_detach(&h, c.row);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(CHANNEL_REQUEST[i], 0) << i;
    }
}

class Vq3dSpy : public Vq3dTest {
  protected:
    static inline std::vector<int32_t> drawn;
    static void spy(uint32_t*, int32_t, const Face3D* face) { drawn.push_back(face->index); }
    Picture texture{};
    std::vector<uint32_t> texels = std::vector<uint32_t>(16, 0x00FF8040u);
    void SetUp() override {
        texture = Picture{PIC_32, 4, 4, reinterpret_cast<uint8_t*>(texels.data()), nullptr, nullptr, 0};
        picreg_add(&texture, "wall.tga", "test");
        write_model("wall.3d", wall_mesh(4, 4, 10)); // 32 faces, all in view
        ASSERT_TRUE(open("wall.3d\n"));
        parse_all({"pos_z,3000", "model_on,0", "model_tmap,1", "model_txt,wall.tga"});
        drawn.clear();
        VQ3D_TRI_TEXTURED = spy;
    }
    std::set<int32_t> drawn_set() const { return std::set<int32_t>(drawn.begin(), drawn.end()); }
};

TEST_F(Vq3dSpy, EffectTwoDrawsOnlyFacesWithIndexBitsOneThreeOrFive) {
    harness_render(&h, 0);
    EXPECT_EQ(drawn.size(), 32u);
    drawn.clear();
    parse("render_effect,2");
    harness_render(&h, 0);
    std::set<int32_t> expected;
    for (int32_t n = 0; n < 32; ++n)
        if (n & 42) expected.insert(n);
    EXPECT_EQ(drawn_set(), expected);
    EXPECT_EQ(drawn.size(), expected.size());
    for (int32_t skipped : {0, 1, 4, 5, 16, 17, 20, 21}) EXPECT_EQ(expected.count(skipped), 0u);
}

// The build-up draws the far share of the faces that has come due, in 64-bit arithmetic also long after
// its start, and ends by clearing its flag in the row.
TEST_F(Vq3dSpy, TheBuildUpDrawsAGrowingShareOfTheFaces) {
    const struct {
        int32_t start, time, now;
        size_t faces;
        uint8_t flag_after;
    } cases[] = {
        {1000, 2000, 1000, 0, 1},  {1000, 2000, 2000, 16, 1}, {1000, 2000, 2999, 31, 1},
        {1000, 2000, 3000, 32, 0}, {0, 100000, 75000, 24, 1}, {2000000, 100000, 2075000, 24, 1},
    };
    for (const auto& c : cases) {
        harness_set_time(c.start);
        parse("show_effect_obj1_time," + std::to_string(c.time));
        parse("show_effect_obj1,1");
        harness_set_time(c.now);
        drawn.clear();
        harness_render(&h, 0);
        EXPECT_EQ(drawn.size(), c.faces) << c.now;
        EXPECT_EQ(st()->show_effect[0], c.flag_after) << c.now;
    }
}

// keep_bg starts each frame from the last finished one (trails), levels dims the picture, and with
// master_on 0 nothing but the background is drawn.
TEST_F(Vq3dTest, BackgroundKeptAndDimmed) {
    write_model("tri.3d", triangle_mesh());
    ASSERT_TRUE(open("tri.3d\n"));
    std::fill(CHANNEL_SCRATCH[0], CHANNEL_SCRATCH[0] + width * height, 0x00C86420u);
    parse_all({"keep_bg,1", "clear_bg,0", "master_on,0", "levels,128"});
    harness_render(&h, 0);
    EXPECT_EQ(pixel(3, 3), 0x00643210u);
    EXPECT_EQ(CHANNEL_SCRATCH[0][3 * width + 3], 0x00643210u);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(3, 3), 0x00321908u);
    parse_all({"keep_bg,0", "clear_bg,1", "levels,255"});
    harness_render(&h, 0);
    EXPECT_EQ(pixel(3, 3), 0u);
    // A reset clears the row's spare frame.
    std::fill(CHANNEL_SCRATCH[0], CHANNEL_SCRATCH[0] + width * height, 0x00FFFFFFu);
    harness_attach(&h, 0);
    EXPECT_EQ(CHANNEL_SCRATCH[0][7], 0u);
}

// After the posteffects: black bands from the published band lines to the frame's edges (or toward
// its middle), shaped by the spectrum; nothing without a band.
TEST_F(Vq3dTest, TheSpectrumBandsBlackenTheRowsOutsideTheBand) {
    width = 160;
    height = 480;
    ASSERT_TRUE(open(""));
    ASSERT_NE(FFT_FRAMES, nullptr); // the harness's silent track
    FFT_FRAME_INDEX = 0;
    const struct {
        int32_t top, bottom, inward;
        int32_t first_black, last_black; // one run of black rows, or -1: none
        int32_t second_first, second_last;
    } cases[] = {
        {300, 420, 0, 0, 300, 420, 479},
        {300, 420, 1, 239, 420, -1, -1},
        {-1, 420, 0, -1, -1, -1, -1},
        {300, 480, 0, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        FFT_BAND_TOP = c.top;
        FFT_BAND_BOTTOM = c.bottom;
        FFT_BAND_INWARD = c.inward;
        uint32_t* frame = harness_frame(&h, 0);
        std::fill(frame, frame + width * height, 0x00808080u);
        ModuleCall call{};
        int32_t channel = 0;
        call.arg = &channel;
        call.frame = &h.frame[0];
        harness_send(&h, 0, MODCMD_AFTER_FX, &call);
        for (int32_t y = 0; y < height; ++y) {
            const bool black =
                (y >= c.first_black && y <= c.last_black) || (y >= c.second_first && y <= c.second_last);
            for (int32_t x : {0, 1, 79, 80, 158, 159})
                ASSERT_EQ(frame[y * width + x], black ? 0u : 0x00808080u)
                    << c.top << " row " << y << " x " << x;
        }
    }
    FFT_BAND_TOP = -1;
}

} // namespace
} // namespace tv::test
