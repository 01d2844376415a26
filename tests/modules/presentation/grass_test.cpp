// grass: the blades from the fixed seed, the band's opening, the credits steps against a plain
// alpha blend, the track's last frame, and the credits picture from its file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "gfx/blend.h"
#include "gfx/gfx_fixture.h"
#include "gfx/picture_ops.h"
#include "modules/fft_band.h"
#include "modules/harness_fixture.h"
#include "modules/presentation/grass/grass.h"

namespace tv {
namespace {

using test::HarnessModule;

// Modules opened through the harness and the drawing function called directly are checked against
// globals, row state and single pixels. Opening the module fills the blade table and reads the
// picture, attaching a row stamps its start time, and a render derives blade growth and band
// opening from the clock minus that stamp, so a test must set the time before both steps. The
// picture, the band limits and the track are globals shared between tests, which is why helpers
// build them and tests free what they made.
TEST(Grass, BladesStandEverHigherAndTheLastStands562RowsAboveTheFirst) {
    HarnessModule m("grass", 1280, 720);
    EXPECT_EQ(GRASS_BLADE[0].base.y, 719);
    EXPECT_EQ(GRASS_BLADE[1].base.y, 716);
    EXPECT_EQ(GRASS_BLADE[511].base.y, 157);
    EXPECT_DOUBLE_EQ(GRASS_BLADE[0].size, 16 * 511 / 512.0);
    for (int32_t i = 1; i < GRASS_BLADES; ++i) {
        ASSERT_LT(GRASS_BLADE[i].base.y, GRASS_BLADE[i - 1].base.y) << i;
        ASSERT_GE(GRASS_BLADE[i].base.x, 0);
        ASSERT_LT(GRASS_BLADE[i].base.x, 1280);
        ASSERT_LE(GRASS_BLADE[i].d1.y, 0);
    }
}

TEST(Grass, TheBandOpensFromTheMiddle25RowsASecondTo300) {
    HarnessModule m("grass", 320, 240);
    // Cleared first, so the 1 expected below can only come from attaching the row.
    FFT_BAND_INWARD = 0;
    harness_set_time(3000);
    harness_attach(&m.h, 0);
    EXPECT_EQ(FFT_BAND_INWARD.load(), 1);
    EXPECT_EQ(m.state<GrassState>(0)->reset_time, 3000);
    struct Step {
        int32_t after;
        int32_t open;
    };
    // Opening is age * 25 / 1000 rounded down: 39 ms gives 0.975, so 0 rows, 4000 ms gives 100,
    // and 12000 ms reaches the cap of 300 that 30000 ms must not pass. The edges are not clamped
    // to the frame: at 300 rows they lie at -180 and 420 around middle row 120.
    for (const Step s : {Step{0, 0}, Step{39, 0}, Step{4000, 100}, Step{12000, 300}, Step{30000, 300}}) {
        harness_set_time(3000 + s.after);
        harness_render(&m.h, 0);
        EXPECT_EQ(FFT_BAND_TOP.load(), 120 - s.open) << s.after;
        EXPECT_EQ(FFT_BAND_BOTTOM.load(), 120 + s.open) << s.after;
    }
    // Right after the reset every blade is a point on the middle row; 17 s later they are grown.
    harness_set_time(3000);
    // The clock has gone back to the attach time, and the blades must be points again: growth
    // follows from the age at each render and is not accumulated from earlier ones.
    harness_render(&m.h, 0);
    for (int32_t j = 0; j < GRASS_CURVE_POINTS; ++j) {
        EXPECT_DOUBLE_EQ(GRASS_CURVES[0].a[0][j].y, 120);
        EXPECT_DOUBLE_EQ(GRASS_CURVES[0].a[0][j].x, GRASS_BLADE[0].base.x);
    }
    EXPECT_EQ(m.count_lit(0), 0);
    harness_set_time(20000);
    harness_render(&m.h, 0);
    // Rows count downwards, so a grown blade has its point 31 at a smaller y than its point 0,
    // here by more than 100 rows.
    EXPECT_LT(GRASS_CURVES[0].a[0][31].y, GRASS_CURVES[0].a[0][0].y - 100) << "grown";
    EXPECT_GT(m.count_lit(0), 0);
}

// A 1280 x 720 credits picture whose alpha and colour vary with the position.
void make_credits() {
    // Alpha is (x + 3y) mod 256, so it changes along both axes and a shifted row or column shows
    // up as a mismatch. At (900, 100) it is 1200 mod 256 = 176.
    gfx_pic_alloc(&GRASS_CREDITS, 1280, 720);
    for (int32_t y = 0; y < 720; ++y)
        for (int32_t x = 0; x < 1280; ++x)
            GRASS_CREDITS.pixels32()[y * 1280 + x] = uint32_t((x + 3 * y) & 0xFF) << 24 |
                                                     uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
                                                     0x40u;
}

// The frame a step must give: inside its rectangles each byte blended by the picture's alpha.
std::vector<uint32_t> reference(const std::vector<uint32_t>& back, int32_t step) {
    // Entry step - 1 is the exclusive bottom row of the right-hand column: step 9 shows rows 0 to
    // 458. The strip widths serve steps 14 to 18 in the same way, so step 16 shows columns 0 to
    // 157.
    const int32_t column_rows[13] = {153, 184, 239, 265, 298, 327, 356, 380, 459, 517, 544, 574, 606};
    const int32_t strip[5] = {114, 129, 158, 184, 213};
    std::vector<uint32_t> out = back;
    auto blend = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                // Picture and frame share coordinates. The background is read from the untouched
                // copy, so a result never feeds another blend.
                const uint32_t s = GRASS_CREDITS.pixels32()[y * 1280 + x], d = back[size_t(y) * 1280 + x];
                // The blend takes alpha in 0..127, so the byte is halved: 176 becomes 88 and 255
                // becomes 127.
                const int32_t h = int32_t(s >> 24) / 2;
                // Only the three colour bytes are blended; the fourth stays as the background had
                // it.
                uint32_t p = d & 0xFF000000u;
                for (int32_t c = 0; c < 24; c += 8)
                    p |= uint32_t(gfx_blend(ColtabTable, h, uint8_t(s >> c), uint8_t(d >> c))) << c;
                out[size_t(y) * 1280 + x] = p;
            }
    };
    if (step >= 1 && step <= 13) blend(880, 0, 1280, column_rows[step - 1]);
    // The column stays at its full 606 rows while the strip widens. A step outside 1..18 matches
    // neither branch and returns the background unchanged.
    if (step >= 14 && step <= 18) {
        blend(880, 0, 1280, 606);
        blend(0, 550, strip[step - 14], 600);
    }
    return out;
}

TEST(Grass, EachCreditsStepRevealsItsPartOfThePicture) {
    // No module is opened here, so the frame size and the blend table have to be set up by hand
    // before anything is drawn or compared.
    set_frame_size(1280, 720);
    install_coltab();
    make_credits();
    // One row more than the frame has. The pixel count below covers 720 rows, while the
    // whole-vector comparison at the end includes the extra row.
    std::vector<uint32_t> back(1280 * 721);
    for (size_t i = 0; i < back.size(); ++i) back[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    // Both ends of the column steps (1, 13) and of the strip steps (14, 18), one step inside each
    // range, and values outside on both sides.
    for (int32_t step : {0, 1, 2, 9, 13, 14, 16, 18, 19, 100, -1}) {
        SCOPED_TRACE(step);
        std::vector<uint32_t> frame = back;
        grass_draw_credits(frame.data(), step);
        const std::vector<uint32_t> want = reference(back, step);
        int32_t wrong = 0;
        for (int32_t i = 0; i < 1280 * 720; ++i) wrong += frame[size_t(i)] != want[size_t(i)];
        EXPECT_EQ(wrong, 0);
    }
    // A picture narrower than the column draws only its bottom strip.
    gfx_pic_alloc(&GRASS_CREDITS, 600, 720);
    std::vector<uint32_t> frame = back;
    // Step 13 has the column alone, which starts at x 880, beyond the 600 columns of this picture,
    // so no pixel may change.
    grass_draw_credits(frame.data(), 13);
    EXPECT_TRUE(frame == back);
    gfx_pic_free(&GRASS_CREDITS);
}

// A track of three frames, every value 0.001: 30 rows off the band edges, except at the last frame.
void three_frame_track() {
    // Layout: a 4-byte frame count, one 4-byte time per frame, then 256 floats per frame. With
    // three frames the values start at byte 16 and the total is 3088 bytes.
    std::vector<uint8_t> bytes(4 + 3 * 4 + 3 * 1024);
    const int32_t count = 3, times[3] = {0, 1000, 2000};
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, times, 12);
    std::vector<float> values(3 * 256, 0.001f);
    std::memcpy(bytes.data() + 16, values.data(), values.size() * 4);
    ASSERT_TRUE(fft_track_parse(bytes.data(), int32_t(bytes.size())));
}

TEST(Grass, AtTheTracksLastFrameTheSpectrumLiesOnTheBandEdges) {
    HarnessModule m("grass", 320, 240);
    three_frame_track();
    harness_set_time(0);
    harness_attach(&m.h, 0);
    harness_set_time(2400); // band open 60 rows each way; blades small, far from the frame's left edge
    // The middle frame of three, so the ordinary 30-row offset applies: the lower edge is row 180
    // and its line row 210.
    FFT_FRAME_INDEX = 1;
    harness_render(&m.h, 0);
    // Both pixels are copied now because the second render overwrites the frame.
    const uint32_t off_edge = m.pixel(0, 200, 120 + 60 + 30), on_edge = m.pixel(0, 200, 120 + 60);
    EXPECT_NE(off_edge & 0xFF, 0u);
    FFT_FRAME_INDEX = 2;
    harness_render(&m.h, 0);
    EXPECT_EQ(m.pixel(0, 200, 120 + 60 + 30) & 0xFF, 0u) << "filled black below the line";
    EXPECT_NE(m.pixel(0, 200, 120 + 60) & 0xFF, 0u);
    EXPECT_NE(m.pixel(0, 200, 120 - 60) & 0xFF, 0u);
    EXPECT_EQ(on_edge & 0xFF, 0u);
    // Value 10 of the last frame: the flattening must happen while drawing, without writing zeros
    // into the track.
    EXPECT_FLOAT_EQ(FFT_FRAMES[2 * 256 + 10], 0.001f) << "the shared track keeps its values";
    fft_track_free();
}

TEST(Grass, InitLoadsTheCreditsAndAScriptLineShowsAStep) {
    test::TempFolder folder;
    std::vector<uint32_t> pixels(1280 * 720, 0xFF00FF00u);
    // The file must exist before the module is opened, since the picture is read at that moment.
    test::write_file("dat/grass/credits.tga", test::tga_bytes(1280, 720, 32, pixels));
    HarnessModule m("grass", 1280, 720);
    ASSERT_EQ(GRASS_CREDITS.kind, PIC_32);
    ASSERT_EQ(GRASS_CREDITS.width, 1280);
    harness_set_time(0);
    harness_attach(&m.h, 0);
    harness_parse(&m.h, 0, "credits,14");
    harness_parse(&m.h, 0, "scale_pause,1");
    EXPECT_EQ(m.state<GrassState>(0)->credits, 14);
    EXPECT_EQ(m.state<GrassState>(0)->modes.scale_paused, 1);
    harness_render(&m.h, 0);
    // At time 0 the band is closed and the blades are points, so the rest is black. Step 14 covers
    // columns from 880 in rows 0 to 605 and columns 0 to 113 in rows 550 to 599; the four pixels
    // lie inside each part and just or well outside it.
    EXPECT_EQ(m.pixel(0, 900, 100), 0x00FF00u);
    EXPECT_EQ(m.pixel(0, 113, 560), 0x00FF00u);
    EXPECT_EQ(m.pixel(0, 114, 560), 0u);
    EXPECT_EQ(m.pixel(0, 900, 700), 0u);
    harness_parse(&m.h, 0, "credits,40");
    harness_render(&m.h, 0);
    EXPECT_EQ(m.pixel(0, 900, 100), 0u) << "a step outside 1..18 shows nothing";
}

TEST(Grass, AMissingCreditsPictureIsLoggedAndEverythingElseDraws) {
    test::TempFolder folder;
    // Capturing starts before the module is constructed, because the missing file is logged during
    // construction.
    testing::internal::CaptureStderr();
    HarnessModule m("grass", 320, 240);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("grass\\credits.tga"), std::string::npos);
    EXPECT_TRUE(m.opened) << "no initialisation error";
    harness_set_time(0);
    harness_attach(&m.h, 0);
    harness_parse(&m.h, 0, "credits,18");
    harness_set_time(20000);
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), 0);
}

// Two rows render at once, each from its own curves; each rendered alone afterwards is the same.
TEST(Grass, TwoRowsRenderTheirOwnBladesAtOnce) {
    HarnessModule m("grass", 320, 240);
    harness_set_time(0);
    harness_attach(&m.h, 0);
    // The second row starts 6 s later, so at 9000 ms the rows are 9 s and 3 s old and their blades
    // differ in growth.
    harness_set_time(6000);
    harness_attach(&m.h, 2);
    for (int32_t t = 9000; t < 9200; t += 20) {
        harness_set_time(t);
        // Mask 0x5 has bits 0 and 2 set, the two attached rows.
        harness_render_rows(&m.h, 0x5, 3);
    }
    // Copies, since rendering each row alone below writes to the same frames. The clock stays at
    // 9180 ms, so the results must match exactly.
    std::vector<uint32_t> first(m.frame(0), m.frame(0) + 320 * 240),
        third(m.frame(2), m.frame(2) + 320 * 240);
    EXPECT_NE(first, third);
    harness_render(&m.h, 0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), m.frame(0)));
    harness_render(&m.h, 2);
    EXPECT_TRUE(std::equal(third.begin(), third.end(), m.frame(2)));
}

} // namespace
} // namespace tv
