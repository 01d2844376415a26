// GIF reading, LZW decoding and frame composition, on files the tests assemble themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/file_fixture.h"
#include "base/pack.h"
#include "gfx/gif.h"
#include "gfx/gif_fixture.h"

namespace {

using namespace gif_fixture;

class GifTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tv_gif_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const Bytes& b, const char* name = "t.gif") {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return path;
    }
    tv::GifFile* load(const Bytes& b) { return tv::gif_open_path(write(b).c_str()); }
};

Bytes pattern(int w, int h, int modulo, int seed = 0) {
    Bytes v(size_t(w) * h);
    uint32_t s = 12345 + seed;
    for (auto& x : v) {
        s = s * 1103515245u + 12345u;
        x = uint8_t((s >> 16) % modulo);
    }
    return v;
}

Bytes rows_of(const tv::GifImage* image) {
    Bytes v;
    for (int y = 0; y < image->height; y++) v.insert(v.end(), image->rows[y], image->rows[y] + image->width);
    return v;
}

// A loaded file with its composed frames, released together.
struct Composed {
    tv::GifFile* gif = nullptr;
    tv::Picture** pictures = nullptr;
    int count = 0;
    Composed(tv::GifFile* g) : gif(g) { pictures = tv::gif_to_pictures(&count, gif); }
    ~Composed() {
        for (int i = 0; i < count; i++) {
            std::free(pictures[i]->pixels);
            std::free(pictures[i]);
        }
        std::free(pictures);
        tv::gif_free(gif);
    }
    std::vector<uint32_t> frame(int i) const {
        const tv::Picture* p = pictures[i];
        return std::vector<uint32_t>(p->pixels32(), p->pixels32() + p->width * p->height);
    }
};

TEST_F(GifTest, DecodesTheEncodersIndices) {
    struct Case {
        const char* what;
        int w, h, modulo, m;
        LzwOptions lzw;
    } cases[] = {
        {"static, two colours", 7, 5, 2, 2, {}},
        {"width growth past 9 bits", 64, 64, 256, 8, {}},
        {"full table and clear", 200, 150, 16, 4, {}},
        {"clear codes every 50 codes", 40, 30, 8, 3, {50, false}},
        {"deferred clear", 200, 150, 16, 4, {0, true}},
        {"long runs (KwKwK strings)", 300, 40, 1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageSpec s = image_of(c.w, c.h, pattern(c.w, c.h, c.modulo), c.m);
        s.lzw = c.lzw;
        Bytes b = gif_header(c.w, c.h, 8);
        put_image(b, s);
        b.push_back(';');
        tv::GifFile* gif = load(b);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->block_count, 1);
        EXPECT_EQ(rows_of(gif->blocks[0]->image), s.indices);
        tv::gif_free(gif);
    }
}

TEST_F(GifTest, InterlacedRowsGoToTheirPlaces) {
    // Row y holds the value y, so the decoded rows show where each pass put its rows.
    Bytes indices;
    for (int y = 0; y < 8; y++) indices.insert(indices.end(), 3, uint8_t(y));
    ImageSpec s = image_of(3, 8, indices, 3);
    s.interlaced = true;
    Bytes b = gif_header(3, 8, 3);
    put_image(b, s);
    b.push_back(';');
    tv::GifFile* gif = load(b);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->blocks[0]->image->interlaced, 1);
    EXPECT_EQ(rows_of(gif->blocks[0]->image), s.indices);
    tv::gif_free(gif);
}

TEST_F(GifTest, ReadsScreenTablesAndBlocks) {
    Bytes b = gif_header(5, 4, 2, "GIF87a");
    put_comment(b);
    ImageSpec s = image_of(2, 2, {0, 1, 1, 0}, 2, 1, 1);
    s.local_bits = 1;
    put_image(b, s);
    b.push_back(';');
    tv::GifFile* gif = load(b);
    ASSERT_NE(gif, nullptr);
    EXPECT_STREQ(gif->header, "GIF87a");
    EXPECT_EQ(gif->screen->width, 5);
    EXPECT_EQ(gif->screen->height, 4);
    EXPECT_EQ(gif->screen->has_table, 1);
    EXPECT_EQ(gif->screen->colour_resolution, 8);
    EXPECT_EQ(gif->screen->table->length, 4);
    const uint8_t* e = gif->screen->table->entries + 4 * 3;
    EXPECT_EQ(Bytes(e, e + 4), (Bytes{255, 3, 6, 9}));
    ASSERT_EQ(gif->block_count, 2);
    EXPECT_EQ(gif->blocks[0]->introducer, '!');
    EXPECT_EQ(gif->blocks[0]->extension->code, 254);
    ASSERT_EQ(gif->blocks[0]->extension->data_count, 1);
    EXPECT_EQ(gif->blocks[0]->extension->data[0]->size, 3);
    const tv::GifImage* image = gif->blocks[1]->image;
    EXPECT_EQ(image->left, 1);
    EXPECT_EQ(image->top, 1);
    EXPECT_EQ(image->table->length, 2);
    EXPECT_EQ(image->table_bits, 1);
    tv::gif_free(gif);
}

TEST_F(GifTest, SignatureMustBeGif) {
    for (int i = 0; i < 3; i++) {
        Bytes b = gif_header(2, 2, 1);
        b[i] ^= 0x20;
        b.push_back(';');
        EXPECT_EQ(load(b), nullptr) << i;
    }
    EXPECT_EQ(tv::gif_open_path((dir / "missing.gif").c_str()), nullptr);
    int count = 5;
    EXPECT_EQ(tv::gif_to_pictures(&count, nullptr), nullptr);
    EXPECT_EQ(count, 0);
}

// By its checked name a GIF is read as the loose file under dat/ alone, never from the pack.
TEST(GifByName, OnlyTheLooseFileUnderDatIsRead) {
    tv::test::TempFolder tmp;
    Bytes b = gif_header(2, 2, 1);
    put_image(b, image_of(2, 2, {0, 1, 1, 0}));
    b.push_back(';');
    const std::string bytes(b.begin(), b.end());
    tv::test::write_file("tarvelin.dat", tv::test::pack_image({{"anim\\packed.gif", bytes, true}}));
    ASSERT_EQ(tv::pack_open("none"), 0);
    tv::test::write_file("dat/anim/loose.gif", bytes);
    for (const char* name : {"anim\\loose.gif", "ANIM\\Loose.GIF"}) {
        tv::GifFile* gif = tv::gif_load(tv::test::dat(name));
        EXPECT_NE(gif, nullptr) << name;
        tv::gif_free(gif);
    }
    EXPECT_EQ(tv::gif_open(tv::test::dat("anim\\packed.gif")), nullptr);
    EXPECT_EQ(tv::gif_open(tv::test::dat("../anim/loose.gif")), nullptr);
    // The show's loader tells a GIF that does not load, as a picture's is told.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tv::gif_open(tv::test::dat("anim\\missing.gif")), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const char* name : {"anim\\missing.gif", "anim\\packed.gif"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(tv::gif_load(tv::test::dat(name)), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("FILEREAD ERROR: ") + name + "\n");
    }
    tv::pack_clear();
}

uint32_t colour(int i) {
    return 0xFF000000u | (uint32_t(i) << 16) | (uint32_t(2 * i) << 8) | uint32_t(3 * i);
}

// Two images on a 4 x 3 screen: the first covers the left half, the second the right half, both with
// index 2 transparent through the first image's extension.
TEST_F(GifTest, ComposesFramesOverThePreviousOne) {
    Bytes b = gif_header(4, 3, 2);
    put_gce(b, true, 2);
    put_image(b, image_of(2, 3, {1, 2, 3, 1, 2, 3}));
    put_image(b, image_of(2, 3, {2, 1, 2, 3, 2, 1}, 2, 2));
    b.push_back(';');
    Composed c(load(b));
    ASSERT_NE(c.gif, nullptr);
    ASSERT_EQ(c.count, 2);
    const uint32_t T = 0; // never drawn: black with alpha 0
    std::vector<uint32_t> first = {colour(1), T, T, T, colour(3), colour(1), T, T, T, colour(3), T, T};
    std::vector<uint32_t> second = first;
    second[3] = colour(1);
    second[7] = colour(3);
    second[11] = colour(1);
    for (int f = 0; f < 2; f++) {
        EXPECT_EQ(c.pictures[f]->kind, tv::PIC_32);
        EXPECT_EQ(c.pictures[f]->width, 4);
        EXPECT_EQ(c.pictures[f]->height, 3);
        EXPECT_EQ(c.frame(f), f == 0 ? first : second) << "frame " << f;
    }
}

TEST_F(GifTest, TransparencyFollowsTheLatestExtension) {
    // Frame 1 fills the screen with 1; frame 2 draws index 2 everywhere, transparent or not.
    for (bool comment : {false, true}) {
        Bytes b = gif_header(2, 2, 2);
        put_gce(b, true, 2);
        put_image(b, image_of(2, 2, {1, 1, 1, 1}));
        if (comment) put_comment(b);
        put_image(b, image_of(2, 2, {2, 2, 2, 2}));
        b.push_back(';');
        Composed c(load(b));
        ASSERT_EQ(c.count, 2);
        EXPECT_EQ(c.frame(1), std::vector<uint32_t>(4, colour(comment ? 2 : 1))) << comment;
    }
}

TEST_F(GifTest, OutsideRectanglesAndIndicesAreClippedOrSkipped) {
    // A 4 x 4 image at (3, 3) on a 5 x 5 screen, local table of 2 entries, indices 0..3.
    Bytes b = gif_header(5, 5, 0);
    ImageSpec s = image_of(4, 4, {0, 1, 2, 3, 1, 0, 3, 2, 0, 0, 0, 0, 1, 1, 1, 1}, 2, 3, 3);
    s.local_bits = 1;
    put_image(b, s);
    b.push_back(';');
    Composed c(load(b));
    ASSERT_EQ(c.count, 1);
    std::vector<uint32_t> want(25, 0);
    for (int y = 3; y < 5; y++)
        for (int x = 3; x < 5; x++) {
            uint8_t index = s.indices[(y - 3) * 4 + (x - 3)];
            if (index < 2) want[y * 5 + x] = colour(index);
        }
    EXPECT_EQ(c.frame(0), want);
}

TEST_F(GifTest, NoColourTableGivesNoPicture) {
    Bytes b = gif_header(2, 2, 0);
    put_image(b, image_of(2, 2, {0, 1, 1, 0}));
    put_image(b, image_of(2, 2, {0, 1, 1, 0}));
    b.push_back(';');
    Composed c(load(b));
    ASSERT_NE(c.gif, nullptr);
    EXPECT_EQ(c.count, 0);
}

TEST_F(GifTest, TruncatedDataDecodesAsZeros) {
    Bytes indices = pattern(64, 64, 200, 7);
    for (auto& v : indices) v = uint8_t(v | 1); // never 0, so the zero fill shows
    Bytes b = gif_header(64, 64, 8);
    put_image(b, image_of(64, 64, indices, 8));
    put_image(b, image_of(64, 64, indices, 8));
    b.push_back(';');
    Bytes cut(b.begin(), b.end() - 2000); // about a third of the second image's data
    ::testing::internal::CaptureStderr();
    Composed c(load(cut));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(c.gif, nullptr);
    ASSERT_EQ(c.gif->block_count, 2);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(rows_of(c.gif->blocks[0]->image), indices);
    Bytes second = rows_of(c.gif->blocks[1]->image);
    EXPECT_EQ(Bytes(second.begin(), second.begin() + 1024), Bytes(indices.begin(), indices.begin() + 1024));
    EXPECT_EQ(Bytes(second.end() - 1024, second.end()), Bytes(1024, 0));
}

// After a clear code the strings defined before it are gone: a code that named one is unknown, and the
// row ends in zeros there, as for any code that is not yet defined.
TEST_F(GifTest, AClearForgetsTheStringsDefinedBeforeIt) {
    // Minimum code size 2 (clear 4, end 5): the codes with the widths the decoder reads them in.
    const std::pair<int, int> codes[] = {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {4, 4}, {3, 3}, {7, 3}, {5, 3}};
    Bytes data;
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        acc |= uint32_t(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, acc >>= 8) data.push_back(uint8_t(acc));
    }
    if (bits > 0) data.push_back(uint8_t(acc));
    Bytes b = gif_header(8, 1, 2);
    put_descriptor(b, 0, 0, 8, 1, 0);
    b.push_back(2);
    const Bytes blocks = sub_blocks(data);
    b.insert(b.end(), blocks.begin(), blocks.end());
    b.push_back(';');
    tv::GifFile* gif = load(b);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->block_count, 1);
    // 1, 2, then code 6 ("1 2"), then after the clear 3 and code 7, which named "2 1" before it.
    EXPECT_EQ(rows_of(gif->blocks[0]->image), (Bytes{1, 2, 1, 2, 3, 0, 0, 0}));
    tv::gif_free(gif);
}

TEST_F(GifTest, GarbageCodesNeverLeaveTheTables) {
    // Random bytes as LZW data for several code sizes, including sizes no encoder writes.
    for (int m : {0, 1, 2, 5, 8, 11, 12, 200}) {
        Bytes b = gif_header(40, 40, 8);
        put_descriptor(b, 0, 0, 40, 40, 0);
        b.push_back(uint8_t(m));
        Bytes blocks = sub_blocks(pattern(1, 3000, 256, m));
        b.insert(b.end(), blocks.begin(), blocks.end());
        b.push_back(';');
        Composed c(load(b));
        ASSERT_NE(c.gif, nullptr) << m;
        EXPECT_EQ(c.count, 1) << m;
    }
}

// An image whose data does not give every row whole is marked damaged (its rows end in zeros, as
// before); one whose data gives its rows, and more, is not.
TEST_F(GifTest, AnImageWhoseDataEndsOrGoesWrongIsMarkedDamaged) {
    const Bytes indices = pattern(8, 4, 4, 3);
    // An 8 x 4 image of minimum code size m over the LZW data as it is given.
    const auto image = [](const Bytes& data, int m = 2) {
        Bytes b = gif_header(8, 4, 2);
        put_descriptor(b, 0, 0, 8, 4, 0);
        b.push_back(uint8_t(m));
        const Bytes blocks = sub_blocks(data);
        b.insert(b.end(), blocks.begin(), blocks.end());
        b.push_back(';');
        return b;
    };
    const Bytes whole = lzw_encode(indices, 2);
    Bytes longer_indices = indices;
    longer_indices.insert(longer_indices.end(), indices.begin(), indices.end());
    Bytes cut_file = image(whole);
    cut_file.resize(cut_file.size() - 6); // the data's last bytes, its terminator and the trailer
    const struct {
        const char* what;
        Bytes file;
        int damaged;
    } cases[] = {
        {"whole", image(whole), 0},
        {"more data than its rows", image(lzw_encode(longer_indices, 2)), 0},
        {"the end code before the last row",
         image(lzw_encode(Bytes(indices.begin(), indices.begin() + 20), 2)), 1},
        {"the data ends early", image(Bytes(whole.begin(), whole.begin() + whole.size() / 2)), 1},
        {"the file ends early", cut_file, 1},
        {"a code that names no string", image({0xCC, 0x01}), 1}, // clear, 1, then code 7
        {"a code size past 11", image(whole, 12), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tv::GifFile* gif = load(c.file);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->block_count, 1);
        EXPECT_EQ(gif->blocks[0]->image->damaged, c.damaged);
        if (!c.damaged) EXPECT_EQ(rows_of(gif->blocks[0]->image), indices);
        tv::gif_free(gif);
    }
}

// The show's loader refuses a GIF that gives no picture (an empty screen, no image, a first image that
// does not decode or has no colours), as a picture that does not read is refused: what is wrong, then
// FILEREAD ERROR. A later image that does not decode whole, or has no colour table, is told and the GIF
// loads: its frames play as they decoded, and end before an image without colours.
TEST(GifByName, TheShowsLoaderRefusesAGifThatGivesNoPicture) {
    using gif_fixture::Bytes;
    const Bytes frame = gif_fixture::lzw_encode(pattern(4, 4, 4, 1), 2);
    // A 4 x 4 image at (0, 0) over the LZW data, with a local table of four colours when asked.
    const auto image = [](Bytes& b, const Bytes& data, bool local_table = false) {
        put_descriptor(b, 0, 0, 4, 4, local_table ? 0x81 : 0);
        if (local_table) put_palette(b, 2);
        b.push_back(2);
        const Bytes blocks = sub_blocks(data);
        b.insert(b.end(), blocks.begin(), blocks.end());
    };
    const Bytes half(frame.begin(), frame.begin() + frame.size() / 2);
    const auto file = [&](int table_bits, std::vector<std::pair<Bytes, bool>> images, const char* tail = ";",
                          int screen_width = 4, int screen_height = 4) {
        Bytes b = gif_header(screen_width, screen_height, table_bits);
        for (const auto& [data, local] : images) image(b, data, local);
        b.insert(b.end(), tail, tail + std::strlen(tail));
        return std::string(b.begin(), b.end());
    };
    const std::string told = "> gfxlib < gif dat/anim/t.gif: ";
    const std::string refused = "FILEREAD ERROR: anim\\t.gif\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* logged; // after the told prefix; null: nothing is logged
        bool loads;
        int frames;
    } cases[] = {
        {"two whole frames", file(2, {{frame, false}, {frame, false}}), nullptr, true, 2},
        {"a junk body", file(2, {}, "this is no picture at all"), "no image", false, 0},
        {"a screen of no width", file(2, {{frame, false}}, ";", 0, 4), "its screen is empty (0 x 4)", false,
         0},
        {"a screen of no height", file(2, {{frame, false}}, ";", 4, 0), "its screen is empty (4 x 0)", false,
         0},
        {"no image", file(2, {}), "no image", false, 0},
        {"a first image that is cut", file(2, {{half, false}, {frame, false}}),
         "its first image does not decode", false, 0},
        {"a first image without colours", file(0, {{frame, false}, {frame, true}}),
         "its first image has no colour table", false, 0},
        {"a later image that is cut", file(2, {{frame, false}, {half, false}, {frame, false}}),
         "image 2 of 3 does not decode whole; it is kept as it decoded", true, 3},
        {"a later image without colours", file(0, {{frame, true}, {frame, true}, {frame, false}}),
         "image 3 of 3 has no colour table; the frames end before it", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tv::test::TempFolder tmp;
        tv::test::write_file("dat/anim/t.gif", c.bytes);
        testing::internal::CaptureStderr();
        tv::GifFile* gif = tv::gif_load(tv::test::dat("anim\\t.gif"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.logged ? told + c.logged + "\n" + (c.loads ? "" : refused) : "");
        ASSERT_EQ(gif != nullptr, c.loads);
        if (!gif) continue;
        Composed composed(gif);
        EXPECT_EQ(composed.count, c.frames);
    }
}

TEST_F(GifTest, AbsurdSizesAreRefused) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load(gif_header(65535, 65535, 1)), nullptr);
    Bytes b = gif_header(16, 16, 1);
    put_descriptor(b, 0, 0, 65535, 65535, 0);
    b.insert(b.end(), {2, 1, 0x44, 0}); // minimum code size and one sub-block
    put_image(b, image_of(2, 2, {1, 0, 0, 1}));
    b.push_back(';');
    tv::GifFile* gif = load(b);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("gif: screen 65535 x 65535 refused"), std::string::npos);
    EXPECT_NE(err.find("gif: image 65535 x 65535 refused"), std::string::npos);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->block_count, 1); // the refused image is skipped, the next one read
    EXPECT_EQ(rows_of(gif->blocks[0]->image), (Bytes{1, 0, 0, 1}));
    tv::gif_free(gif);
}

} // namespace
