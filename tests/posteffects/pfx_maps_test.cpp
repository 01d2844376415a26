// The maps and tables built at start-up: their shapes and formulas, and the font and offset lists with
// files made by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_offset_maps.h"
#include "posteffects/pfx_tables.h"

namespace tv::test {
namespace {

const char* const OFFSET_DIR = "dat/tarvelin/posteffects/offset/";
const char* const FONT_DIR = "dat/tarvelin/posteffects/font/";

class PfxMaps : public PfxEffectTest {};

TEST_F(PfxMaps, PolarMapsAndRaysReachTheCorners) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{160, 120}}) {
        start_effects(width, height);
        const int cx = w / 2, cy = h / 2;
        EXPECT_EQ(PFX_DIRECTION_MAP[cy * w + cx], 0);
        EXPECT_EQ(PFX_DISTANCE_MAP[cy * w + cx], 0);
        EXPECT_EQ(PFX_DISTANCE_MAP[0], int(std::sqrt(double(cx * cx + cy * cy))));
        EXPECT_EQ(PFX_DISTANCE_MAP[(cy + 3) * w + cx + 4], 5);
        // Never fewer than 512 steps, and enough for the farthest pixel.
        EXPECT_GE(PFX_RAY_STEPS, 512);
        EXPECT_GT(PFX_RAY_STEPS, PFX_DISTANCE_MAP[0]);
        for (int64_t p = 0; p < pixels(); ++p) ASSERT_EQ(PFX_DIRECTION_MAP[p] % 512, 0);
        for (int a = 0; a < PFX_RAYS; ++a) {
            const int32_t* ray = PFX_RAY_TABLE + int64_t(a) * PFX_RAY_STEPS;
            const int32_t length = PFX_RAY_LENGTH[a];
            ASSERT_GT(length, 0);
            ASSERT_EQ(ray[0], cy * w + cx);
            for (int r = 0; r < length; ++r) ASSERT_TRUE(ray[r] >= 0 && ray[r] < pixels());
            // The first step outside ends the ray; with every corner within reach no ray runs out of steps.
            ASSERT_LT(length, PFX_RAY_STEPS);
            ASSERT_EQ(ray[length], -1);
        }
        // Ray 0 runs right along the centre row.
        EXPECT_EQ(PFX_RAY_LENGTH[0], w - cx);
    }
}

// Beyond the inscribed disc both maps keep every position; inside they stay in the window. The twirl at
// factor 0 (level 128) is the identity; the lens at factor 0 still draws slightly towards the centre.
TEST_F(PfxMaps, LensAndTwirlMapsStayInTheirWindow) {
    start_effects(160, 120);
    // Every channel starts with the lens map of factor 0.25 and the twirl map of 0.5, marked as level 64.
    for (int c = 0; c < PFX_CHANNELS; ++c) {
        const std::vector<int32_t> lens(PFX_LENS_MAP[c], PFX_LENS_MAP[c] + PFX_LENS_ENTRIES),
            twirl(PFX_TWIRL_MAP[c], PFX_TWIRL_MAP[c] + PFX_LENS_ENTRIES);
        pfx_build_lens_map(c, PFX_LENS_SIDE, PFX_LENS_SIDE, 0.25f);
        pfx_build_twirl_map(c, PFX_LENS_SIDE, PFX_LENS_SIDE, 0.5f);
        EXPECT_TRUE(std::equal(lens.begin(), lens.end(), PFX_LENS_MAP[c])) << c;
        EXPECT_TRUE(std::equal(twirl.begin(), twirl.end(), PFX_TWIRL_MAP[c])) << c;
        EXPECT_EQ(PFX_LENS_LEVEL_BUILT[c] + PFX_TWIRL_LEVEL_BUILT[c], 128);
    }
    struct Case {
        bool twirl;
        float factor;
    } cases[] = {{false, 0.25f}, {false, 1.0f}, {false, 0.0f}, {true, 0.5f}, {true, -1.0f}, {true, 0.0f}};
    for (const Case& c : cases) {
        if (c.twirl)
            pfx_build_twirl_map(C, PFX_LENS_SIDE, PFX_LENS_SIDE, c.factor);
        else
            pfx_build_lens_map(C, PFX_LENS_SIDE, PFX_LENS_SIDE, c.factor);
        const int32_t* map = c.twirl ? PFX_TWIRL_MAP[C] : PFX_LENS_MAP[C];
        int changed = 0;
        for (int y = 0; y < PFX_LENS_SIDE; ++y)
            for (int x = 0; x < PFX_LENS_SIDE; ++x) {
                const int32_t e = map[y * PFX_LENS_SIDE + x];
                ASSERT_TRUE(e >= 0 && e < PFX_LENS_ENTRIES) << c.twirl << " at " << x << "," << y;
                const double d = std::hypot(220.0 - x, 220.0 - y);
                if (d > 221) ASSERT_EQ(e, y * PFX_LENS_SIDE + x);
                changed += e != y * PFX_LENS_SIDE + x;
            }
        if (c.twirl && c.factor == 0.0f)
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GT(changed, 1000) << c.twirl << " " << c.factor;
    }
    // The lens draws the picture towards the centre: a point halfway out reads from nearer the centre.
    pfx_build_lens_map(C, PFX_LENS_SIDE, PFX_LENS_SIDE, 1.0f);
    const int32_t e = PFX_LENS_MAP[C][220 * PFX_LENS_SIDE + 330];
    EXPECT_EQ(e / PFX_LENS_SIDE, 220);
    EXPECT_LT(e % PFX_LENS_SIDE, 330);
    EXPECT_GT(e % PFX_LENS_SIDE, 220);
}

TEST_F(PfxMaps, ZoomMapCropsTheCentre) {
    start_effects(640, 480);
    for (int a : {0, 100, 320, 5000, -9}) {
        pfx_build_zoom_map(C, a);
        const int k = std::clamp(a, 0, 320);
        const int32_t* map = PFX_ZOOM_MAP[C];
        if (k == 0)
            for (int64_t p = 0; p < pixels(); ++p) ASSERT_EQ(map[p], 4 * p);
        // The first pixel reads the crop's corner, every pixel reads inside the frame.
        EXPECT_EQ(map[0], 4 * ((480 * k / 640) * 640 + k)) << a;
        for (int64_t p = 0; p < pixels(); ++p) ASSERT_TRUE(map[p] >= 0 && map[p] < 4 * pixels());
    }
}

// Static tables: the weights, the saturating difference, the divide-by-3, the row offsets, the dither
// matrices and the tone curves at their ends.
TEST_F(PfxMaps, TablesHoldTheirValues) {
    start_effects(160, 120);
    EXPECT_EQ(PFX_WEIGHTS16[0], 255);                                  // T0[0][0]
    EXPECT_EQ(PFX_WEIGHTS16[3 * 256 + 255], 224);                      // T3[15][15] = floor(255 x 225 / 256)
    EXPECT_EQ(PFX_WEIGHTS16[1 * 256 + 16 * 8 + 4], 255 * 4 * 8 / 256); // T1[8][4]
    for (int j : {0, 17, 255})
        for (int k : {0, 200, 255}) EXPECT_EQ(PFX_ABSDIFF_TABLE[j * 256 + k], std::max(j - k, 0));
    for (int k : {0, 2, 3, 765, 767}) EXPECT_EQ(PFX_GREY3[k], k / 3);
    EXPECT_EQ(PFX_ROW_OFFSET[0], 0);
    EXPECT_EQ(PFX_ROW_OFFSET[119], 119 * 160 * 4);
    EXPECT_EQ(DITHER_DOT16[0], 255);
    EXPECT_EQ(DITHER_DOT16[8 * 16 + 8], 0);
    EXPECT_EQ(DITHER_DOT8[4 * 8 + 4], 0);
    EXPECT_EQ(DITHER_BAYER4[15], 80);
    EXPECT_EQ(DITHER_CROSS4[12], 0);
    EXPECT_EQ(EMBOSS_CURVE_BRIGHT[255], 255);
    EXPECT_EQ(EMBOSS_CURVE_DARK[52], 0);
    EXPECT_EQ(EMBOSS_CURVE_DARK[53], 1);
    EXPECT_EQ(EMBOSS_CURVE_DARK[255], 255);
}

// The light picture goes through the tone curve into the 512 x 512 table at (128 + x, 128 + y); at level
// 64 the curve keeps every value. A missing or mis-shaped picture leaves the table as it is.
TEST_F(PfxMaps, EmbossLightRampPlacesTheCurvedPicture) {
    TempFolder folder;
    write_file("dat/tarvelin/posteffects/emboss_light_.tga",
               tga_file(256, 256, 8, [](int32_t x, int32_t y) { return uint32_t((x + y) / 2); }));
    start_effects(160, 120);
    ASSERT_EQ(PFX_EMBOSS_LIGHT.kind, PIC_8);
    std::vector<uint8_t> table(PFX_EMBOSS_TABLE_BYTES, 7);
    pfx_emboss_light_ramp(table.data(), -32, 20, 64);
    EXPECT_EQ(table[(148 + 10) * 512 + 96 + 30], (10 + 30) / 2);
    EXPECT_EQ(table[147 * 512 + 200], 7);
    pfx_emboss_light_ramp(table.data(), 0, 0, 127);
    EXPECT_EQ(table[(128 + 100) * 512 + 128 + 100], EMBOSS_CURVE_BRIGHT[100]);
    pfx_emboss_light_ramp(table.data(), 500, -500, 0); // offsets kept inside the table
    EXPECT_EQ(table[0 * 512 + 256 + 10], EMBOSS_CURVE_DARK[5]);

    write_file("dat/tarvelin/posteffects/emboss_light_.tga",
               tga_file(128, 128, 8, [](int32_t, int32_t) { return 9u; }));
    start_effects(160, 120);
    EXPECT_EQ(PFX_EMBOSS_LIGHT.pixels, nullptr);
    std::fill(table.begin(), table.end(), 7);
    pfx_emboss_light_ramp(table.data(), 0, 0, 64);
    EXPECT_EQ(std::count(table.begin(), table.end(), 7), PFX_EMBOSS_TABLE_BYTES);
}

TEST_F(PfxMaps, FontListLoadsWhatItCanAndRanksTheGlyphs) {
    TempFolder folder;
    // Three glyphs of 8 x 8: empty, half (alternate bytes 0xFF: mean 127) and full.
    std::string three(3 * 8, '\0');
    for (int i = 0; i < 8; ++i) three[8 + i] = char(i % 2 ? 0xFF : 0), three[16 + i] = char(0xFF);
    write_file(std::string(FONT_DIR) + "three.fnt", three);
    write_file(std::string(FONT_DIR) + "big.fnt", std::string(2048, char(0x0F)));
    write_file(std::string(FONT_DIR) + "tiny.fnt", std::string(20, char(1)));
    write_file(std::string(FONT_DIR) + "list.txt",
               "three.fnt 8x8\nbig.fnt 16x16\nbig.fnt 9x9\n\nmissing.fnt 8x8\ntiny.fnt 16x16\n"
               "averylongname.fnt 8x16\n");
    write_file(std::string(FONT_DIR) + "averylongname.fnt", std::string(2048, char(0x0F)));
    start_effects(160, 120);
    ASSERT_EQ(PFX_FONT_COUNT, 3);
    EXPECT_STREQ(PFX_FONTS[0].name, "three");
    EXPECT_STREQ(PFX_FONTS[1].name, "big");
    EXPECT_STREQ(PFX_FONTS[2].name, "averylon");
    EXPECT_EQ(PFX_FONTS[1].cell_width, 16);
    EXPECT_EQ(PFX_FONTS[2].cell_height, 16);
    // Brightness 0..254 draws the half glyph, 255 the full one.
    EXPECT_EQ(PFX_FONTS[0].glyph_for_brightness[0], 1);
    EXPECT_EQ(PFX_FONTS[0].glyph_for_brightness[254], 1);
    EXPECT_EQ(PFX_FONTS[0].glyph_for_brightness[255], 2);
    // All glyphs alike: every brightness draws the same one.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(PFX_FONTS[1].glyph_for_brightness[k], PFX_FONTS[1].glyph_for_brightness[0]);
}

TEST_F(PfxMaps, FontGlyphCountsComeFromTheCellSize) {
    TempFolder folder;
    // Glyph g of 2048 bytes has the mean g within its cells: 256 glyphs of 8 x 8, 64 of 16 x 16.
    std::string bytes(2048, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i / 8);
    write_file(std::string(FONT_DIR) + "ramp.fnt", bytes);
    write_file(std::string(FONT_DIR) + "list.txt", "ramp.fnt 8x8\nramp.fnt 16x16\n");
    start_effects(160, 120);
    ASSERT_EQ(PFX_FONT_COUNT, 2);
    // 8 x 8: glyph g has mean g, so brightness k draws glyph 1 + 254 k / 255.
    EXPECT_EQ(PFX_FONTS[0].glyph_for_brightness[0], 1);
    EXPECT_EQ(PFX_FONTS[0].glyph_for_brightness[255], 255);
    // 16 x 16: glyph g holds the bytes of 8-byte groups 4g..4g+3, mean 4g + 1: the last glyph is 63.
    EXPECT_EQ(PFX_FONTS[1].glyph_for_brightness[255], 63);
}

TEST_F(PfxMaps, FontsPast32AreLeftOut) {
    TempFolder folder;
    write_file(std::string(FONT_DIR) + "a.fnt", std::string(256, char(0x11)));
    std::string list;
    for (int i = 0; i < 40; ++i) list += "a.fnt 8x8\n";
    write_file(std::string(FONT_DIR) + "list.txt", list);
    start_effects(160, 120);
    EXPECT_EQ(PFX_FONT_COUNT, 32);
}

// Offset pictures of the frame size: x grows with the column, y is a constant row. Items of another
// kind or size, missing files and blank lines take no place.
TEST_F(PfxMaps, OffsetListLoadsTheMapsItCan) {
    TempFolder folder;
    const int w0 = 160, h0 = 120;
    write_file(std::string(OFFSET_DIR) + "x.tga",
               tga_file(w0, h0, 8, [](int32_t x, int32_t) { return uint32_t(x * 255 / 159); }));
    write_file(std::string(OFFSET_DIR) + "y.tga", tga_file(w0, h0, 8, [](int32_t, int32_t) { return 128u; }));
    write_file(std::string(OFFSET_DIR) + "small.tga",
               tga_file(80, 60, 8, [](int32_t, int32_t) { return 1u; }));
    write_file(std::string(OFFSET_DIR) + "colour.tga",
               tga_file(w0, h0, 32, [](int32_t, int32_t) { return 5u; }));
    write_file(std::string(OFFSET_DIR) + "list.txt",
               "x.tga small.tga\ncolour.tga y.tga\n\nx.tga missing.tga\nonly_one.tga\nx.tga y.tga\n");
    start_effects(w0, h0);
    ASSERT_EQ(PFX_OFFSET_COUNT, 1);
    // Full strength with smoothing: interior pixels average 17 samples; at a border the pixel's own value.
    const int32_t* full = PFX_OFFSET_FULL[0];
    auto ex_at = [](int x) { return 159 * (x * 255 / 159) / 255; };
    const int ey = 119 * 128 / 255;
    EXPECT_EQ(full[0], 4 * (ey * 160 + ex_at(0)));
    int sum = 0;
    for (int dx : {-1, 0, 1, -1, 0, 1, -1, 0, 1, -2, 2, 0, 0, -2, 2, -2, 2}) sum += (50 + dx) * 255 / 159;
    EXPECT_EQ(full[30 * 160 + 50], 4 * (ey * 160 + 159 * sum / 4335));
    // Level 0 keeps every pixel; level 255 without smoothing goes exactly to (ex, ey).
    std::vector<int32_t> map(static_cast<size_t>(pixels()));
    pfx_build_offset_map(0, map.data(), 0, 1);
    for (int64_t p = 0; p < pixels(); ++p) ASSERT_EQ(map[size_t(p)], 4 * p);
    pfx_build_offset_map(0, map.data(), 255, 0);
    EXPECT_EQ(map[30 * 160 + 50], 4 * (ey * 160 + ex_at(50)));
    // The icon folds the values: at (k, r) = (3, 2) the samples are (15, 10) and (20, 15) at 160 x 120.
    const int xv = (31 * (15 * 255 / 159) / 255 + 31 * (20 * 255 / 159) / 255) / 2,
              yv = (23 * 128 / 255 * 2) / 2;
    const int a = xv % 16 >= 8 ? 15 - xv % 16 : xv % 16, b = yv >= 12 ? 23 - yv : yv;
    EXPECT_EQ(PFX_OFFSET_ICON[0].pixels[2 * 32 + 3], 128 * a / 7 + 127 * b / 11);
}

TEST_F(PfxMaps, OffsetMapsPast32AreLeftOut) {
    TempFolder folder;
    write_file(std::string(OFFSET_DIR) + "g.tga",
               tga_file(160, 120, 8, [](int32_t x, int32_t y) { return uint32_t(x ^ y); }));
    std::string list;
    for (int i = 0; i < 33; ++i) list += "g.tga g.tga\n";
    write_file(std::string(OFFSET_DIR) + "list.txt", list);
    start_effects(160, 120);
    EXPECT_EQ(PFX_OFFSET_COUNT, 32);
    EXPECT_NE(PFX_OFFSET_FULL[31], nullptr);
}

} // namespace
} // namespace tv::test
