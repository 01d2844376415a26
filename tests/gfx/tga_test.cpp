/*
 * Checks reading and writing of TGA pictures on small files that tga() builds in memory and the
 * tests write to disk. Loading is checked for pixel order, colour layout and palettes, for refused
 * files that must leave the caller's picture unchanged, and for the choice between loose files and
 * the pack. Saving is checked by reading the file back, by calls that must fail, and by a write
 * cut short by a file size limit. Pictures filled by a load own their memory and are released with
 * gfx_pic_free before they are used again.
 */
#include <gtest/gtest.h>

#include "base/file_fixture.h"
#include "base/file_size_limit.h"
#include "base/pack.h"
#include "gfx/tga.h"
#include "gfx_fixture.h"

namespace tv {
namespace {

// An 18-byte header followed by the given bytes.
std::vector<uint8_t> tga(uint8_t type, int w, int h, uint8_t depth, const std::vector<uint8_t>& body) {
    // Fields that are not set stay 0: no id bytes, and a descriptor whose origin is the bottom
    // left, which is why stored rows run upwards. Type 1 files also leave their colour map fields
    // at 0.
    std::vector<uint8_t> out(18 + body.size(), 0);
    out[2] = type;
    // Sizes are stored low byte first, so 65535 fills both bytes with 0xFF.
    out[12] = uint8_t(w);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h);
    out[15] = uint8_t(h >> 8);
    out[16] = depth;
    for (size_t i = 0; i < body.size(); ++i) out[18 + i] = body[i];
    return out;
}

// gtest makes a new fixture object for each test, so each one gets its own TempFolder.
class TgaTest : public ::testing::Test {
  protected:
    TempFolder tmp;
};

TEST_F(TgaTest, TrueColourRowsAreBottomUp) {
    // stored rows: (blue, blue) then (red, red)
    write_bytes("a.tga", tga(2, 2, 2, 24, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}));
    Picture p{};
    ASSERT_EQ(tga_load_path("a.tga", &p), 0);
    EXPECT_EQ(p.kind, PIC_32);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    // File bytes run blue, green, red, and the second stored row becomes the top one, so red comes
    // first. A 24-bit file has no alpha, so the loader sets it to 0xFF.
    EXPECT_EQ(p.pixels32()[0], 0xFFFF0000u);
    EXPECT_EQ(p.pixels32()[1], 0xFFFF0000u);
    EXPECT_EQ(p.pixels32()[2], 0xFF0000FFu);
    EXPECT_EQ(p.pixels32()[3], 0xFF0000FFu);
    gfx_pic_free(&p);

    write_bytes("b.tga", tga(2, 1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(tga_load_path("b.tga", &p), 0);
    // In a 32-bit file the fourth byte is kept as alpha: 5, 6, 7, 8 read low byte first give
    // 0x08070605.
    EXPECT_EQ(p.pixels32()[0], 0x08070605u);
    EXPECT_EQ(p.pixels32()[1], 0x04030201u);
    gfx_pic_free(&p);
}

TEST_F(TgaTest, GreyAndColourMapped) {
    write_bytes("g.tga", tga(3, 3, 2, 8, {1, 2, 3, 4, 5, 6}));
    Picture p{};
    ASSERT_EQ(tga_load_path("g.tga", &p), 0);
    EXPECT_EQ(p.kind, PIC_8);
    // The stored rows 1 2 3 and 4 5 6 swap places, so the first pixel is 4 and the last is 3.
    EXPECT_EQ(p.pixels[0], 4);
    EXPECT_EQ(p.pixels[5], 3);
    EXPECT_EQ(p.palette_planes, nullptr);
    gfx_pic_free(&p);

    // The colour map has 256 entries of three bytes, which makes 768; the two index bytes follow
    // it.
    std::vector<uint8_t> body(768, 0);
    body[0] = 10;
    body[1] = 20;
    body[2] = 30;
    body[3 * 7] = 99;
    body.push_back(0); // the pixel: index 0
    body.push_back(7);
    write_bytes("m.tga", tga(1, 2, 1, 8, body));
    ASSERT_EQ(tga_load_path("m.tga", &p), 0);
    EXPECT_EQ(p.kind, PIC_8);
    // Indices are mirrored on loading: i becomes 255 - i, so 0 turns into 255 and 7 into 248. The
    // palette is mirrored with them, so each pixel keeps its colour.
    EXPECT_EQ(p.pixels[0], 255);
    EXPECT_EQ(p.pixels[1], 248);
    ASSERT_NE(p.palette_planes, nullptr);
    ASSERT_NE(p.palette_rgb, nullptr);
    // palette_planes holds three runs of 256 values in file order. Entry 0 has moved to 255, so
    // its bytes 10, 20, 30 are at 255, 256 + 255 and 512 + 255.
    EXPECT_EQ(p.palette_planes[255], 10);
    EXPECT_EQ(p.palette_planes[511], 20);
    EXPECT_EQ(p.palette_planes[767], 30);
    // palette_rgb holds the same colours as triplets in reverse byte order; entry 255 starts at 3
    // * 255 = 765.
    EXPECT_EQ(p.palette_rgb[765], 30);
    EXPECT_EQ(p.palette_rgb[766], 20);
    EXPECT_EQ(p.palette_rgb[767], 10);
    EXPECT_EQ(p.palette_planes[248], 99);
    gfx_pic_free(&p);
}

TEST_F(TgaTest, RefusedFilesLeaveThePictureAlone) {
    std::vector<uint8_t> rle = tga(10, 1, 1, 24, {0, 1, 2, 3});
    // The header asks for 65535 * 65535 * 4 = 17179344900 bytes, more than 32 bits can count,
    // while the file holds four.
    std::vector<uint8_t> big = tga(2, 65535, 65535, 32, {1, 2, 3, 4});
    // One byte short: 4 x 4 grey pixels need 16.
    std::vector<uint8_t> short_grey = tga(3, 4, 4, 8, std::vector<uint8_t>(15, 1));
    // The colour map is complete, but the single index byte after it is absent.
    std::vector<uint8_t> short_map = tga(1, 1, 1, 8, std::vector<uint8_t>(768, 1));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"rle.tga", rle},
        {"16.tga", tga(2, 1, 1, 16, {0, 0})},
        {"grey16.tga", tga(3, 1, 1, 16, {0, 0})},
        {"big.tga", big},
        {"short.tga", short_grey},
        {"map.tga", short_map},
        {"empty.tga", tga(3, 0, 5, 8, {})},
        {"header.tga", std::vector<uint8_t>(17, 2)},
    };
    // A real 1 x 1 picture makes a change visible: its pointer, width and kind must survive each
    // refused load.
    Picture keep{};
    gfx_pic_alloc(&keep, 1, 1);
    uint8_t* before = keep.pixels;
    for (const auto& c : cases) {
        write_bytes(c.name, c.bytes);
        EXPECT_EQ(tga_load_path(c.name, &keep), -1) << c.name;
        EXPECT_EQ(keep.pixels, before);
        EXPECT_EQ(keep.width, 1);
        EXPECT_EQ(keep.kind, PIC_32);
    }
    EXPECT_EQ(tga_load_path("missing.tga", &keep), -1);
    // A directory is refused like a file that is not there.
    EXPECT_EQ(tga_load_path(".", &keep), -1);
    gfx_pic_free(&keep);
}

TEST_F(TgaTest, IdFieldIsSkipped) {
    std::vector<uint8_t> f = tga(3, 1, 1, 8, {0xAB, 0xCD, 42});
    // Byte 0 is the length of the id field, so 0xAB and 0xCD are passed over and 42 is the pixel.
    f[0] = 2;
    write_bytes("id.tga", f);
    Picture p{};
    ASSERT_EQ(tga_load_path("id.tga", &p), 0);
    EXPECT_EQ(p.pixels[0], 42);
    gfx_pic_free(&p);
}

// By its checked name a picture is read where its reader reads it: tga_load the loose file under
// dat/ alone (the thumbnails and caches the modules write), tga_load_pack the pack's entry alone.
TEST_F(TgaTest, ByItsNameEachReaderReadsOnlyItsOwnPlace) {
    // Two colours tell the places apart: pack entries are red, loose files blue. both.tga exists
    // in both, so its colour shows which one was read.
    const std::vector<uint8_t> red = tga(2, 1, 1, 24, {0, 0, 255}), blue = tga(2, 1, 1, 24, {255, 0, 0});
    const auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    test::write_file("tarvelin.dat", test::pack_image({{"pics\\both.tga", text(red), false},
                                                       {"pics\\packed.tga", text(red), false}}));
    ASSERT_EQ(pack_open("none"), 0);
    write_bytes("dat/pics/both.tga", blue);
    write_bytes("dat/pics/loose.tga", blue);
    const struct {
        const char* name;
        bool pack;
        int result;
        uint32_t colour;
    } cases[] = {
        {"pics\\both.tga", false, 0, 0xFF0000FFu},  {"pics\\both.tga", true, 0, 0xFFFF0000u},
        {"PICS\\Loose.TGA", false, 0, 0xFF0000FFu}, {"pics\\loose.tga", true, -1, 0},
        {"pics\\packed.tga", false, -1, 0},         {"pics\\packed.tga", true, 0, 0xFFFF0000u},
    };
    for (const auto& c : cases) {
        Picture p{};
        const DatName name = test::dat(c.name);
        EXPECT_EQ(c.pack ? tga_load_pack(name, &p) : tga_load(name, &p), c.result) << c.name << " " << c.pack;
        // After a refused load there are no pixels to look at, so the colour is compared on
        // success only.
        if (c.result == 0) {
            EXPECT_EQ(p.pixels32()[0], c.colour) << c.name << " " << c.pack;
        }
        gfx_pic_free(&p);
    }
    pack_clear();
}

TEST_F(TgaTest, SaveRoundTripReplacingTheOldFileWhole) {
    std::vector<uint32_t> px(36 * 27);
    // The mask keeps the top byte at 0x7F or less, so the 0xFF found there after loading must come
    // from the loader and not from these values.
    for (int i = 0; i < 36 * 27; ++i) px[i] = uint32_t(i * 2654435761u) & 0x7FFFFFFFu;
    // The old file is longer than the new one, 4000 bytes against 2934, so a write over it without
    // truncation would leave a tail.
    write_bytes("dat/thumb.tga", std::vector<uint8_t>(4000, 0xEE));
    ASSERT_EQ(tga_save(test::dat("thumb.tga"), px.data(), 36, 27), 0);
    std::vector<uint8_t> bytes = read_bytes("dat/thumb.tga");
    // 36 * 27 pixels of three bytes make 2916; the fourth byte of each pixel is not saved.
    ASSERT_EQ(bytes.size(), 18u + 2916u); // nothing of the longer old file is left behind
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[16], 24);
    EXPECT_EQ(bytes[17], 0);

    ASSERT_EQ(tga_save_path("fresh.tga", px.data(), 36, 27), 0);
    EXPECT_EQ(read_bytes("fresh.tga").size(), 18u + 2916u);
    Picture p{};
    ASSERT_EQ(tga_load_path("fresh.tga", &p), 0);
    ASSERT_EQ(p.width, 36);
    for (int i = 0; i < 36 * 27; ++i) ASSERT_EQ(p.pixels32()[i], px[i] | 0xFF000000u) << i;
    gfx_pic_free(&p);
}

TEST_F(TgaTest, SaveFailuresAreReported) {
    uint32_t px = 0;
    // In turn: a folder that does not exist, a name that climbs out of dat/, an absolute path, and
    // a width of 0.
    EXPECT_EQ(tga_save_path("no/such/folder/x.tga", &px, 1, 1), -1);
    EXPECT_EQ(tga_save(test::dat("../x.tga"), &px, 1, 1), -1);
    EXPECT_EQ(tga_save_path("/tmp/x.tga", &px, 1, 1), -1);
    EXPECT_EQ(tga_save_path("x.tga", &px, 0, 1), -1);
}

// A thumbnail whose save fails part of the way (the disk fills) leaves the old thumbnail whole; a new
// one that fails leaves no file at all, not an empty or a cut one.
TEST_F(TgaTest, AFailedSaveLeavesTheOldPictureOrNone) {
    std::vector<uint32_t> px(36 * 27, 0x123456u);
    // The old file has the same length as a complete new one, so the comparison rests on its
    // content and not on its size.
    const std::vector<uint8_t> old(18 + 2916, 0x5A);
    write_bytes("dat/thumb.tga", old);
    {
        // The limit of 1000 bytes is below the 2934 a save needs, so writing starts and then
        // fails. The block ends the limit before the results are checked.
        test::FileSizeLimit full(1000);
        EXPECT_EQ(tga_save(test::dat("thumb.tga"), px.data(), 36, 27), -1);
        EXPECT_EQ(tga_save(test::dat("new.tga"), px.data(), 36, 27), -1);
    }
    EXPECT_EQ(read_bytes("dat/thumb.tga"), old);
    // The listing would also show a temporary file left behind under dat.
    EXPECT_EQ(test::files_below("dat"), (std::vector<std::string>{"thumb.tga"}));
}

} // namespace
} // namespace tv
