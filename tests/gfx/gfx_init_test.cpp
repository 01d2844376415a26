/*
 * Starts the graphics tables from files the tests write themselves and checks the globals that the
 * start fills. The blend table and dot colours are written as a pack or as loose files under dat/,
 * gfx_init is called, and ColtabTable, DOT_BANK and the other tables are read back. The temporary
 * folder must be entered first, because the file names are relative to it. The tables and
 * GUI_SHOWN are globals that outlive a test. Further tests load TGA pictures through the pack and
 * check the dot alphas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/engine_settings.h"
#include "base/file_fixture.h"
#include "base/files.h"
#include "base/pack.h"
#include "base/pack_write.h"
#include "gfx/dots.h"
#include "gfx/gfx_init.h"
#include "gfx/picture_file.h"
#include "gfx/scale.h"
#include "gfx/tga.h"
#include "gfx_fixture.h"

namespace tv {
namespace {

std::string as_text(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// The bytes tga_save writes for the pixels (through a file in the current folder).
std::string saved_tga(const std::vector<uint32_t>& px, int w, int h) {
    EXPECT_EQ(tga_save_path("saved.tga", px.data(), w, h), 0);
    std::string s = as_text(read_bytes("saved.tga"));
    std::filesystem::remove("saved.tga");
    return s;
}

std::string coltab_bytes() {
    std::vector<uint8_t> t(COLTAB_FILE_BYTES);
    gfx_make_coltab(t.data());
    return as_text(t);
}

std::vector<uint32_t> dot_colours() {
    std::vector<uint32_t> c(32);
    gfx_make_dot_colours(c.data());
    return c;
}

// Writes a pack with the entries and opens it.
void open_pack(const std::vector<PackWriteEntry>& entries) {
    std::string image, error;
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(pack_build_image(entries, &image, &error)) << error;
    write_bytes("tarvelin.dat", std::vector<uint8_t>(image.begin(), image.end()));
    ASSERT_EQ(pack_open("tarvelin.dat"), 0);
}

TEST(GfxInit, BuildsEveryTableFromThePack) {
    TempFolder tmp;
    set_frame_size(160, 120);
    // With GUI_SHOWN set the start also builds PREVIEW_MAP80; the test without files sets it to 0
    // and finds the map null.
    GUI_SHOWN = 1;
    open_pack({{"tarvelin\\coltab.dat", coltab_bytes(), false},
               {"tarvelin\\dotcol.tga", saved_tga(dot_colours(), 32, 1), false}});
    gfx_init();
    ASSERT_NE(ColtabTable, nullptr);
    std::vector<uint8_t> want(COLTAB_FILE_BYTES);
    gfx_make_coltab(want.data());
    EXPECT_EQ(std::memcmp(ColtabTable, want.data(), COLTAB_FILE_BYTES), 0);
    // The file holds rows 0 to 255 alone; of the mirrored rows, 256 repeats row 127 and 383
    // repeats row 0.
    EXPECT_EQ(std::memcmp(ColtabTable + 256 * 256, ColtabTable + 127 * 256, 256), 0);
    EXPECT_EQ(std::memcmp(ColtabTable + 383 * 256, ColtabTable, 256), 0);
    // Row 8 of 64 bytes, group 8 of four bytes: 63 is 255 / 4 rounded down.
    EXPECT_EQ(BILINEAR_WEIGHTS[8 * 64 + 8 * 4], 63);
    EXPECT_EQ(std::memcmp(BILINEAR_WEIGHTS, BILINEAR_WEIGHTS2, BILINEAR_BYTES), 0);
    ASSERT_NE(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(PREVIEW_MAP80[971], 59 * 80 + 79);
    EXPECT_EQ(FACTORIALS[0], 1.0);
    EXPECT_EQ(FACTORIALS[10], 3628800.0);
    // 32! lies far above 2^53, where a double no longer holds every integer, so the check allows
    // 1e21, about 27 steps of a double at that size.
    EXPECT_NEAR(FACTORIALS[32], 2.631308369336935e35, 1e21);
    ASSERT_EQ(DOTCOL_PICTURE.kind, PIC_32);
    std::vector<uint32_t> colours = dot_colours();
    for (int c = 0; c < DOT_COLOURS; ++c)
        for (int k = 0; k < DOT_SIZES; ++k) {
            // The bank runs by colour, then by size: colour 2 in size 3 is entry 2 * DOT_SIZES + 3
            // and is 17 pixels wide.
            const Picture& dot = DOT_BANK[c * DOT_SIZES + k];
            ASSERT_EQ(dot.kind, PIC_32);
            ASSERT_EQ(dot.width, 8 + 3 * k);
            ASSERT_EQ(dot.height, 8 + 3 * k);
            // The top byte is the dot's alpha and is masked off; the colour is there even in a
            // corner with alpha 0.
            ASSERT_EQ(dot.pixels32()[0] & 0xFFFFFF, colours[c]);
        }
}

TEST(GfxInit, MissingFilesGiveAClearedTableAndGreyDots) {
    TempFolder tmp;
    set_frame_size(160, 120);
    GUI_SHOWN = 0;
    gfx_init();
    ASSERT_NE(ColtabTable, nullptr);
    for (int i = 0; i < COLTAB_BYTES; ++i) ASSERT_EQ(ColtabTable[i], 0);
    EXPECT_EQ(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(DOT_BANK[5 * DOT_SIZES + 3].pixels32()[0] & 0xFFFFFF, 0x808080u);
    // The weights come from no file, so they are built even here.
    EXPECT_EQ(BILINEAR_WEIGHTS2[0], 255);
}

TEST(GfxInit, LooseFilesUnderDat) {
    TempFolder tmp;
    set_frame_size(160, 120);
    std::string c = coltab_bytes();
    write_bytes("dat/tarvelin/coltab.dat", std::vector<uint8_t>(c.begin(), c.end()));
    std::vector<uint32_t> colours = dot_colours();
    ASSERT_EQ(tga_save(test::dat("tarvelin\\dotcol.tga"), colours.data(), 32, 1), 0);
    gfx_init();
    // Row 127 hands the byte back, so 200 shows that the file was read; a cleared table would give
    // 0.
    EXPECT_EQ(ColtabTable[127 * 256 + 200], 200);
    EXPECT_EQ(DOT_BANK[31 * DOT_SIZES].pixels32()[0] & 0xFFFFFF, colours[31]);
}

// A table installed by its owner, a start, a release and a second start with other files: the second
// start builds every table from its own files, and the release leaves nothing behind.
TEST(GfxInit, ASecondStartAfterAReleaseBuildsItsOwnTables) {
    TempFolder tmp;
    set_frame_size(160, 120);
    GUI_SHOWN = 1;
    install_coltab();
    std::string c = coltab_bytes();
    write_bytes("dat/tarvelin/coltab.dat", std::vector<uint8_t>(c.begin(), c.end()));
    std::vector<uint32_t> colours = dot_colours();
    ASSERT_EQ(tga_save(test::dat("tarvelin\\dotcol.tga"), colours.data(), 32, 1), 0);
    gfx_init();
    EXPECT_EQ(ColtabTable[127 * 256 + 200], 200);
    EXPECT_EQ(DOT_BANK[3 * DOT_SIZES].pixels32()[0] & 0xFFFFFF, colours[3]);
    ASSERT_NE(PREVIEW_MAP80, nullptr);

    gfx_release();
    EXPECT_EQ(ColtabTable, nullptr);
    EXPECT_EQ(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(DOTCOL_PICTURE.pixels, nullptr);
    for (const Picture& dot : DOT_BANK) ASSERT_EQ(dot.pixels, nullptr);

    // Other files: a table of halves and one dot colour everywhere.
    std::vector<uint8_t> halves(COLTAB_FILE_BYTES);
    // Every row holds v / 2, so 200 gives 100 in any row, where the first start gave 200 in row
    // 127. A table left over from that start would show.
    for (int i = 0; i < COLTAB_FILE_BYTES; ++i) halves[i] = uint8_t((i & 255) / 2);
    write_bytes("dat/tarvelin/coltab.dat", halves);
    std::vector<uint32_t> one(32, 0x00123456u);
    ASSERT_EQ(tga_save(test::dat("tarvelin\\dotcol.tga"), one.data(), 32, 1), 0);
    gfx_init();
    EXPECT_EQ(ColtabTable[127 * 256 + 200], 100);
    EXPECT_EQ(ColtabTable[(256 + 27) * 256 + 200], 100); // the mirrored rows follow the new rows
    EXPECT_EQ(DOT_BANK[3 * DOT_SIZES].pixels32()[0] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(DOTCOL_PICTURE.pixels32()[31] & 0xFFFFFF, 0x123456u);
    ASSERT_NE(PREVIEW_MAP80, nullptr);
    EXPECT_EQ(PREVIEW_MAP80[971], 59 * 80 + 79);
    gfx_release();
    // The flag is global, and a later start would build the preview map if it stayed 1.
    GUI_SHOWN = 0;
}

TEST(GfxInit, TgaThroughAPackEntry) {
    TempFolder tmp;
    std::vector<uint32_t> px(5 * 3);
    // The largest value is 15 * 0x010203 = 0x0F1E2D, so no byte carries into the next and the
    // pixels all differ.
    for (int i = 0; i < 15; ++i) px[i] = 0x010203u * uint32_t(i + 1);
    std::vector<uint8_t> grey(18 + 2, 0); // 1 x 2 grey: stored rows 7 then 9
    // In a TGA header byte 2 is the picture type (3 grey, 1 colour-mapped), bytes 12 and 14 are
    // the low bytes of width and height, and byte 16 is the bits per pixel.
    grey[2] = 3;
    grey[12] = 1;
    grey[14] = 2;
    grey[16] = 8;
    grey[18] = 7;
    grey[19] = 9;
    std::vector<uint8_t> mapped(18 + 768 + 1, 0);
    mapped[2] = 1;
    mapped[12] = 1;
    mapped[14] = 1;
    mapped[16] = 8;
    open_pack({{"pics\\a.tga", saved_tga(px, 5, 3), false},
               {"pics\\g.tga", as_text(grey), false},
               {"pics\\m.tga", as_text(mapped), false}});
    Picture p{};
    // The entry is stored as a.tga; the lookup ignores case.
    ASSERT_EQ(file_load_picture(test::dat("pics\\A.TGA"), &p), 0);
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 3);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(p.pixels32()[i], px[i] | 0xFF000000u);
    gfx_pic_free(&p);
    ASSERT_EQ(file_load_picture(test::dat("pics\\g.tga"), &p), 0);
    EXPECT_EQ(p.kind, PIC_8);
    // The header leaves the origin at the bottom, so the row stored last comes out on top.
    EXPECT_EQ(p.pixels[0], 9);
    EXPECT_EQ(p.pixels[1], 7);
    gfx_pic_free(&p);
    EXPECT_EQ(file_load_picture(test::dat("pics\\m.tga"), &p),
              1); // colour-mapped pictures are not read from the pack
    EXPECT_EQ(p.pixels, nullptr);
}

TEST(DotBank, SizesAndAlphas) {
    set_frame_size(160, 120);
    gfx_build_dot_bank();
    const Picture& small = DOT_BANK[0];
    ASSERT_EQ(small.width, 8);
    EXPECT_EQ(small.pixels32()[0] >> 24, 0u);
    EXPECT_EQ(small.pixels32()[7] >> 24, 0u);
    EXPECT_EQ(small.pixels32()[63] >> 24, 0u);
    uint32_t largest = 0;
    for (int i = 0; i < 64; ++i) largest = std::max(largest, small.pixels32()[i] >> 24);
    EXPECT_EQ(largest, 52u);
    // the centre pixel: row and column 4 before the mirroring, 3 after it
    EXPECT_EQ(small.pixels32()[3 * 8 + 3] >> 24, 52u);

    // The largest dot is 8 + 3 * 39 = 125 pixels wide, so its centre is at row and column 62.
    const Picture& big = DOT_BANK[DOT_SIZES - 1];
    ASSERT_EQ(big.width, 125);
    EXPECT_EQ(big.pixels32()[62 * 125 + 62] >> 24, 128u); // distance 0
    EXPECT_EQ(big.pixels32()[124 * 125 + 124] >> 24, 0u);
    // distance exactly 62 (on an even row + column sum, no dither step): alpha 0
    int r = 124 - 62, q = 124 - 124; // r' = 62, q' = 124 -> distance 62
    EXPECT_EQ(big.pixels32()[r * 125 + q] >> 24, 0u);
    // distance 22 < 23: full
    EXPECT_EQ(big.pixels32()[(124 - 62) * 125 + (124 - 84)] >> 24, 128u);
}

} // namespace
} // namespace tv
