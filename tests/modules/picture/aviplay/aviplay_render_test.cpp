// The frame of a row: stretch tables, placement bands, deinterlacing, the switch fade and the slow
// blend, the frame row 0 hands to row 1, and the exclusive-render request.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aviplay_fixture.h"
#include "base/frames.h"

namespace tv::test {
namespace {

// The stored pixel of frame n of a clip written by write_clip, (x, y) from the top.
uint32_t clip_pixel(const std::vector<uint32_t>& colours, int n, int x, int y) {
    return (colours[size_t(n)] ^ uint32_t(x + 16 * y)) & 0xFFFFFF;
}

TEST(AviplayStretch, TablesKeepTheAspectAndEveryEntryInsideTheClip) {
    const struct {
        int32_t fw, fh, cw, ch;
        uint8_t zoom_all, nostretch;
        bool table;
        int32_t first, rows;
    } cases[] = {
        {640, 480, 320, 240, 0, 0, false, 0, 0},     {640, 480, 320, 240, 1, 0, true, 0, 480},
        {640, 480, 640, 360, 0, 0, false, 0, 0},     {640, 480, 640, 360, 1, 0, true, 60, 360},
        {640, 480, 640, 960, 0, 0, true, 0, 480},    {640, 480, 720, 576, 0, 0, true, 0, 480},
        {1280, 720, 1920, 1080, 0, 0, true, 0, 720}, {1280, 720, 1280, 1000, 0, 0, true, 0, 720},
        {1280, 720, 320, 240, 0, 0, true, 0, 720},   {1280, 720, 200, 50, 0, 0, true, 200, 320},
        {1280, 720, 100, 80, 1, 1, false, 0, 0},     {1280, 720, 2000, 100, 0, 1, true, 328, 64},
        {160, 120, 7, 5, 0, 0, true, 3, 114},        {160, 120, 80, 300, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch) + " on " + std::to_string(c.fw) + "x" +
                     std::to_string(c.fh) + (c.zoom_all ? " zoom_all" : "") +
                     (c.nostretch ? " nostretch" : ""));
        FRAME_WIDTH = c.fw;
        FRAME_HEIGHT = c.fh;
        ClipEntry e{};
        e.width = c.cw;
        e.height = c.ch;
        e.zoom_all = c.zoom_all;
        e.nostretch = c.nostretch;
        int32_t first = -1, rows = -1;
        int32_t* table = clip_stretch_table(&e, &first, &rows);
        ASSERT_EQ(table != nullptr, c.table);
        if (!table) continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(rows, c.rows);
        const int64_t limit = int64_t{c.cw} * c.ch * 4;
        for (int32_t y = first; y < first + rows; ++y)
            for (int32_t x = 0; x < c.fw; ++x) {
                const int32_t v = table[int64_t{y} * c.fw + x];
                ASSERT_TRUE(v >= 0 && v < limit && v % 4 == 0) << x << "," << y << ": " << v;
            }
        // The band's top row reads the clip's top row (stored last), its bottom row near the first.
        EXPECT_EQ(table[int64_t{first} * c.fw] / 4 / c.cw, c.ch - 1);
        EXPECT_LT(table[int64_t{first + rows - 1} * c.fw] / 4 / c.cw, c.ch);
        EXPECT_EQ(table[int64_t{first} * c.fw + c.fw - 1] / 4 % c.cw, (c.fw - 1) * c.cw / c.fw);
        std::free(table);
    }
}

class AviplayPlace : public AviplayTest {};

TEST_F(AviplayPlace, ClipsOfEverySizeFillTheirBandAndLeaveTheRestBlack) {
    const std::vector<uint32_t> colours = {0x406080, 0x102030};
    write_clip("c640x360.avi", 640, 360, colours);
    write_clip("c1280x1000.avi", 1280, 1000, colours);
    write_clip("c320x240.avi", 320, 240, colours);
    write_clip("c320x180.avi", 320, 180, colours);
    write_clip("c320x300.avi", 320, 300, colours);
    write_clip("c100x50.avi", 100, 50, colours);
    list("0 q c640x360.avi\n0 w c1280x1000.avi\n0 e c320x240.avi\n0 r c320x180.avi\n0 t c320x300.avi\n"
         "0 y c640x360.avi name=zoomed zoom_all\n0 u c100x50.avi nostretch\n");
    // Where frame pixel (x, y) comes from: (source x, source y), or black.
    struct Case {
        int32_t fw, fh;
        const char* clip;
        int32_t band_top, band_end;                 // rows outside are black
        std::vector<std::array<int32_t, 4>> probes; // frame x, y -> clip x, y
    };
    const Case cases[] = {
        {640, 480, "c640x360", 60, 420, {{0, 60, 0, 0}, {639, 419, 639, 359}, {17, 200, 17, 140}}},
        {1280, 720, "c640x360", 0, 720, {{0, 0, 0, 0}, {1279, 719, 639, 359}, {101, 33, 50, 16}}},
        {640, 480, "c320x240", 0, 480, {{0, 0, 0, 0}, {638, 478, 319, 239}, {100, 200, 50, 100}}},
        {640, 480, "c320x180", 60, 420, {{0, 60, 0, 0}, {639, 419, 319, 179}}},
        {640, 480, "c320x300", 0, 480, {{0, 0, 0, 30}, {639, 479, 319, 269}}},
        {640, 480, "zoomed", 60, 420, {{0, 60, 0, 0}, {639, 60, 639, 0}}},
        {160, 120, "c100x50", 35, 85, {{30, 35, 0, 0}, {129, 84, 99, 49}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " on " + std::to_string(c.fw) + "x" + std::to_string(c.fh));
        ASSERT_TRUE(open(c.fw, c.fh));
        harness_attach(&h, 0);
        st(0)->crossfade = 0; // no fade in from black
        parse(0, std::string("file,") + c.clip);
        ASSERT_GE(st(0)->clip, 0);
        std::fill(harness_frame(&h, 0), harness_frame(&h, 0) + c.fw * c.fh, 0xFFFFFFu);
        harness_render(&h, 0);
        for (int32_t y : {0, c.band_top - 1, c.band_end, c.fh - 1}) {
            if (y < 0 || y >= c.fh || (y >= c.band_top && y < c.band_end)) continue;
            for (int32_t x : {0, c.fw / 2, c.fw - 1}) EXPECT_EQ(pixel(0, x, y), 0u) << x << "," << y;
        }
        // Beside a centred clip the frame is black too.
        if (std::string(c.clip) == "c100x50") {
            EXPECT_EQ(pixel(0, 29, 60), 0u);
            EXPECT_EQ(pixel(0, 130, 60), 0u);
        }
        for (const auto& p : c.probes)
            EXPECT_EQ(pixel(0, p[0], p[1]), clip_pixel(colours, 0, p[2], p[3])) << p[0] << "," << p[1];
        harness_close(&h);
    }

    // A clip taller than the frame at its width goes through a table over the whole frame.
    ASSERT_TRUE(open(1280, 720));
    harness_attach(&h, 0);
    st(0)->crossfade = 0;
    parse(0, "file,c1280x1000");
    const ClipEntry& tall = clip(st(0)->clip);
    ASSERT_NE(tall.stretch_table, nullptr);
    EXPECT_EQ(tall.stretch_rows, 720);
    harness_render(&h, 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1279, 719}, {640, 360}}) {
        const int32_t offset = tall.stretch_table[y * 1280 + x] / 4;
        const int32_t sx = offset % 1280, sy = 999 - offset / 1280; // the clip's rows are bottom-up
        EXPECT_EQ(pixel(0, x, y), clip_pixel(colours, 0, sx, sy)) << x << "," << y;
    }
    // Its buffers live only while a row plays it.
    harness_detach(&h, 0);
    EXPECT_EQ(clip(1).stretch_table, nullptr);
}

TEST_F(AviplayPlace, DeinterlacedClipsShowTheirTwoFieldsInTurn) {
    const std::vector<uint32_t> colours = {0x804020, 0x208040};
    write_clip("fields.avi", 160, 8, colours);
    list("0 q fields.avi deinterlace\n");
    ASSERT_TRUE(open(160, 120));
    harness_attach(&h, 0);
    st(0)->crossfade = 0;
    parse(0, "file,fields");
    ASSERT_EQ(st(0)->clip, 0);
    EXPECT_DOUBLE_EQ(clip(0).fps, 50.0); // fields a second
    ASSERT_NE(clip(0).field_buffer, nullptr);
    // The clip's band is rows 56..63; its top row is the last stored row (7), row 57 stored row 6.
    auto avg = [](uint32_t a, uint32_t b) { return ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F); };
    harness_render(&h, 0); // field 0, odd field first: the stored rows 1, 3, 5, 7 are kept
    EXPECT_EQ(pixel(0, 5, 56), clip_pixel(colours, 0, 5, 0));
    EXPECT_EQ(pixel(0, 5, 57), avg(clip_pixel(colours, 0, 5, 0), clip_pixel(colours, 0, 5, 2)));
    parse(0, "frame,1"); // field 1 of frame 0: the stored rows 0, 2, 4, 6
    tick_at(0, 0);
    ASSERT_EQ(st(0)->position, 1);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 5, 57), clip_pixel(colours, 0, 5, 1));
    EXPECT_EQ(pixel(0, 5, 58), avg(clip_pixel(colours, 0, 5, 1), clip_pixel(colours, 0, 5, 3)));
    press(0, 'F', "c"); // the other field first
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 5, 56), clip_pixel(colours, 0, 5, 0));
    parse(0, "frame,2"); // frame 1
    tick_at(0, 0);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 5, 57), clip_pixel(colours, 1, 5, 1));
    // Ctrl+D turns deinterlacing off again: frame rates and buffers follow.
    press(0, 'D', "c");
    EXPECT_DOUBLE_EQ(clip(0).fps, 25.0);
    EXPECT_EQ(clip(0).field_buffer, nullptr);
}

TEST_F(AviplayPlace, ASwitchFadesFromThePreviousClipAndSlowSpeedsBlendFrames) {
    // 80 x 60 on 160 x 120: every pixel doubled, the whole frame filled. Pixel (0, 0) is the colour.
    write_clip("red.avi", 80, 60, {0xC00000, 0xC00000});
    write_clip("blue.avi", 80, 60, {0x0000C0, 0x0000C0});
    write_clip("steps.avi", 80, 60, {0x000000, 0x200000, 0x400000, 0x600000, 0x800000, 0xA00000});
    list("0 q red.avi\n0 w blue.avi\n0 e steps.avi\n");
    ASSERT_TRUE(open(160, 120));
    harness_attach(&h, 0);
    parse(0, "file,red");
    harness_set_time(1000); // the fade in from black is over
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), 0xC00000u);
    parse(0, "file,blue");
    EXPECT_EQ(st(0)->switch_time, 1000);
    harness_set_time(1500); // half way: level 128 of the red picture over the blue
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), 0x600060u);
    harness_set_time(1750);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0, 0), 0x300090u);
    parse(0, "file,red"); // a selection during the fade starts it again
    EXPECT_EQ(st(0)->switch_time, 1750);
    harness_set_time(2750);
    harness_render(&h, 0);
    EXPECT_EQ(st(0)->switch_time, -1);
    EXPECT_EQ(pixel(0, 0, 0), 0xC00000u);

    // Without the fade, at half the rate: between two frames the previous picture shows through,
    // less and less as the position moves on through the frame.
    press(0, 'A', "c");
    EXPECT_EQ(st(0)->crossfade, 0);
    st(0)->speed = st(0)->speed_active = -64;
    harness_set_time(3000);
    parse(0, "file,steps");
    uint32_t early = 0;
    for (int32_t t = 3000; t <= 3300; t += 20) {
        tick_at(0, t);
        harness_render(&h, 0);
        if (t == 3260) early = pixel(0, 0, 0) >> 16; // position 3.25
    }
    const uint32_t late = pixel(0, 0, 0) >> 16; // 3.75
    EXPECT_EQ(st(0)->position, 3);
    EXPECT_LT(early, late);
    EXPECT_GT(late, 0x40u);
    EXPECT_LT(late, 0x60u);
    // At the clip's own rate every frame shows as it is.
    st(0)->speed = st(0)->speed_active = 0;
    parse(0, "file,steps");
    for (int32_t t = 3300; t <= 3440; t += 20) {
        tick_at(0, t);
        harness_render(&h, 0);
    }
    EXPECT_EQ(st(0)->position, 3);
    EXPECT_EQ(pixel(0, 0, 0), 0x600000u);
}

TEST_F(AviplayPlace, RowOneTakesTheFrameRowZeroDecodedOrFetchesItself) {
    const std::vector<uint32_t> colours = counting_frames(60); // no wrap in the second and a half played
    write_clip("pair.avi", 80, 60, colours);
    list("0 q pair.avi\n");
    ASSERT_TRUE(open(160, 120));
    for (int row : {0, 1}) {
        harness_attach(&h, row);
        parse(row, "file,pair");
        press(row, 'A', "c"); // no fade: the frames compare exactly
    }
    EXPECT_EQ(users(0), 2);
    tick_at(0, 400);
    tick_at(1, 400);
    EXPECT_EQ(aviplay::share.requested, 1);
    harness_render(&h, 0);
    EXPECT_EQ(aviplay::share.ready, 1);
    harness_render(&h, 1);
    EXPECT_EQ(aviplay::share.ready, 0);
    EXPECT_EQ(std::memcmp(harness_frame(&h, 0), harness_frame(&h, 1), 160 * 120 * 4), 0);
    EXPECT_EQ(pixel(1, 0, 0), clip_pixel(colours, 10, 0, 0));
    // Row 1 first: it fetches its own frame; a share of another frame is not taken.
    tick_at(0, 800);
    tick_at(1, 800);
    harness_render(&h, 1);
    EXPECT_EQ(pixel(1, 0, 0), clip_pixel(colours, 20, 0, 0));
    harness_render(&h, 0);
    tick_at(1, 840);
    harness_render(&h, 1);
    EXPECT_EQ(pixel(1, 0, 0), clip_pixel(colours, 21, 0, 0));
    // Paired rows on three workers, many frames.
    for (int32_t t = 860; t < 1860; t += 20) {
        tick_at(0, t);
        tick_at(1, t);
        harness_render_rows(&h, 0x3, 3);
        ASSERT_EQ(pixel(0, 0, 0), pixel(1, 0, 0)) << t;
    }
}

TEST_F(AviplayPlace, TheExclusiveRequestFollowsTheRowsClip) {
    write_clip("a.avi", 80, 60, {1, 2});
    list("0 q a.avi direct_stream\n0 w a.avi preload\n");
    ASSERT_TRUE(open(160, 120));
    harness_attach(&h, 0);
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_TICK, &call);
    EXPECT_EQ(call.flag, 0);
    press(0, 'Q');
    EXPECT_EQ(st(0)->direct_stream, 1);
    call = {};
    harness_send(&h, 0, MODCMD_TICK, &call);
    EXPECT_EQ(call.flag, 1);
    press(0, 'W'); // a preloaded clip opens when it is selected
    EXPECT_EQ(st(0)->clip, 1);
    EXPECT_EQ(st(0)->reader.open, 1);
    call = {};
    harness_send(&h, 0, MODCMD_TICK, &call);
    EXPECT_EQ(call.flag, 0);
}

} // namespace
} // namespace tv::test
