// TrueType text: picture sizes, line feeds and factors, grey levels, wide text, the face cache and
// its failures, with a font from Debian's fonts-dejavu-core copied into a temporary dat/ folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/file_fixture.h"
#include "base/mem.h"
#include "base/pack.h"
#include "base/pack_write.h"
#include "gfx/text_ttf.h"

namespace {

const char* const SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Pen advances in pixels at the given size, computed straight from FreeType: the oracle for widths.
int64_t advance_px(const char* font, const std::string& text, int size, float factor) {
    // Library and face are opened for each call and closed before it returns, so the oracle shares
    // no state with the renderer under test.
    FT_Library lib;
    FT_Face face;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, font, 0, &face), 0);
    // The size goes in as points in 1/64 units at 96 dpi: size 20 is passed as 1280 and comes to
    // about 26.7 pixels per em.
    FT_Set_Char_Size(face, 0, size * 64, 96, 96);
    int64_t total = 0;
    for (unsigned char c : text) {
        // Loading without hinting keeps the fraction of a pixel in the advance, which hinting
        // could round away.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING);
        // Advances are in 1/64 pixel. The factor is applied first, then each character is rounded
        // up on its own: 650 units at factor 1.0 give (650 + 63) / 64 = 11 pixels. Rounding only
        // the sum would give a smaller total.
        total += (int(float(face->glyph->advance.x) * factor) + 63) / 64;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return total;
}

// Gives each test its own folder with a dat/fonts tree and makes it the current directory, so
// relative paths such as dat/fonts/broken.ttf land there. Pictures made through render() are
// collected in made and freed in TearDown.
class TextTtfTest : public ::testing::Test {
  protected:
    std::filesystem::path dir, old_cwd;
    std::vector<tv::Picture> made;
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("tv_ttf_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "dat" / "fonts");
        std::filesystem::copy_file(SANS, dir / "dat" / "fonts" / "sans.ttf");
        std::filesystem::copy_file(SERIF, dir / "dat" / "fonts" / "serif.ttf");
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        for (tv::Picture& p : made) std::free(p.pixels);
        // The old directory is restored first, so that the process does not stay in a folder that
        // is about to be removed.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
    // Renders with the given settings; the picture is released at the end of the test.
    tv::Picture render(const std::string& text, int size = 20, float af = 1.0f, float lf = 1.0f, int mx = 0,
                       int my = 0, uint8_t wide = 0, int32_t length = -2,
                       const char* font = "fonts\\sans.ttf") {
        tv::Picture p{};
        // -2 asks for the whole string, embedded zero bytes included. It cannot be -1, because
        // that value is passed on to text_render, where it makes the text end at the first zero
        // byte.
        int32_t n = length == -2 ? int32_t(text.size()) : length;
        EXPECT_EQ(
            tv::text_render(text.data(), wide, n, tv::test::dat(font), uint8_t(size), af, lf, &p, mx, my, 0),
            0)
            << text;
        made.push_back(p);
        return p;
    }
    // Copies one byte per pixel, so it suits PIC_8 pictures only. The copy holds no width or
    // height; comparing two of them compares content and total size.
    static std::vector<uint8_t> pixels(const tv::Picture& p) {
        return std::vector<uint8_t>(p.pixels, p.pixels + size_t(p.width) * p.height);
    }
};

// Compares each picture with sizes worked out from the advances of its widest line. The lines
// column counts line feeds, so "a\nbcd\n" has 2 although nothing follows the last one, and the
// carriage returns in "a\r\rb" add neither width nor height.
TEST_F(TextTtfTest, PictureSizeFollowsTextMarginsAndFactors) {
    tv::text_init();
    struct Case {
        const char* text;
        int size;
        float af, lf;
        int mx, my;
        int lines;
        const char* widest; // the widest line
    } cases[] = {
        {"ab", 20, 1.0f, 1.0f, 0, 0, 0, "ab"},
        {"ab", 20, 2.5f, 1.0f, 0, 0, 0, "ab"},
        {"ab", 20, 1.0f, 1.0f, 5, 3, 0, "ab"},
        {"a\nbcd\n", 20, 1.0f, 1.5f, 0, 0, 2, "bcd"},
        {"Wide line\nx", 33, 1.0f, 0.75f, 2, 7, 1, "Wide line"},
        {"a\r\rb", 12, 1.0f, 1.0f, 0, 0, 0, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tv::Picture p = render(c.text, c.size, c.af, c.lf, c.mx, c.my);
        int64_t w = advance_px(SANS, c.widest, c.size, c.af);
        EXPECT_EQ(p.kind, tv::PIC_8);
        // The width is cut to a multiple of four and four more are added, so it is larger than the
        // text even when that is a multiple already: 28 gives 32, and so does 29.
        EXPECT_EQ(p.width, 4 * ((2 * c.mx + w) / 4) + 4);
        // The line height is truncated to whole pixels for each line feed. Size 33 with factor
        // 0.75 gives int(24.75) = 24, so that case is 14 + 67 + 24 = 105 rows high.
        EXPECT_EQ(p.height, 2 * c.my + 2 * c.size + 1 + c.lines * int(c.size * c.lf));
    }
    EXPECT_EQ(render("ab").height, 41);
}

TEST_F(TextTtfTest, LineFeedsMoveTheBaselineByTheLineHeight) {
    tv::text_init();
    // Size 20 with line factor 1.5: the third line's glyph is the first one's, 60 rows lower.
    tv::Picture p = render("g\n\ng", 20, 1.0f, 1.5f);
    // Two line feeds of int(20 * 1.5) = 30 rows each are added to the 41 rows of a single line.
    // The assertion also keeps the row offsets below inside the picture.
    ASSERT_EQ(p.height, 41 + 60);
    std::vector<uint8_t> v = pixels(p);
    int ink = 0;
    for (int y = 0; y < 41; y++)
        for (int x = 0; x < p.width; x++) {
            ASSERT_EQ(v[y * p.width + x], v[(y + 60) * p.width + x]) << x << "," << y;
            ink += v[y * p.width + x] != 0;
        }
    // Two blank areas would compare equal as well, so the glyph must have left some ink.
    EXPECT_GT(ink, 20);
}

TEST_F(TextTtfTest, FiveGreyLevelsOnly) {
    tv::text_init();
    tv::Picture p = render("Quartz glyph @ 0.5%", 17, 1.0f, 1.0f, 2, 2);
    std::set<uint8_t> seen(p.pixels, p.pixels + p.width * p.height);
    for (uint8_t v : seen) EXPECT_TRUE(v == 0 || v == 64 || v == 128 || v == 192 || v == 255) << int(v);
    // Together with the loop above this means that each of the five levels does occur.
    EXPECT_EQ(seen.size(), 5u);
    // The top margin rows receive nothing.
    for (int i = 0; i < 2 * p.width; i++) ASSERT_EQ(p.pixels[i], 0);
}

TEST_F(TextTtfTest, WideTextUsesSixteenBitCharacters) {
    tv::text_init();
    std::vector<uint8_t> narrow_a = pixels(render("A")), narrow_ab = pixels(render("AB")),
                         narrow_lines = pixels(render("A\nB"));
    // The explicit lengths keep the embedded zero bytes. Characters are stored low byte first:
    // 0x41 0x01 is 0x0141, and the middle character of a_lf_b is 0x010A, which still breaks the
    // line. The length given to text_render counts bytes, so two wide characters make 4.
    std::string a_b("A\0B\0", 4), a_lf_b("A\0\n\1B\0", 6), l_stroke("\x41\x01", 2);
    EXPECT_EQ(pixels(render(a_b, 20, 1.0f, 1.0f, 0, 0, 1, -1)), narrow_a); // stops at the first 0 byte
    EXPECT_EQ(pixels(render(a_b, 20, 1.0f, 1.0f, 0, 0, 1)), narrow_ab);
    EXPECT_EQ(pixels(render(a_lf_b, 20, 1.0f, 1.0f, 0, 0, 1)), narrow_lines); // the low byte decides
    EXPECT_NE(pixels(render(l_stroke, 20, 1.0f, 1.0f, 0, 0, 1)), narrow_a);   // U+0141, not 'A'
}

TEST_F(TextTtfTest, FailuresLeaveThePictureAlone) {
    uint8_t block[16] = {};
    // The picture points at a local array, so it must not go into made, whose pixels are freed.
    // Its size and pointer serve to show that a failed call changed nothing.
    tv::Picture p{tv::PIC_8, 4, 4, block, nullptr, nullptr, 0};
    // Runs one call that must fail, checks the result and the untouched picture, and hands back
    // what was written to stderr, so that each caller can look for its own message.
    auto attempt = [&](const char* font, uint8_t reuse) {
        ::testing::internal::CaptureStderr();
        int r = tv::text_render("ab", 0, -1, tv::test::dat(font), 20, 1.0f, 1.0f, &p, 0, 0, reuse);
        EXPECT_EQ(r, 1) << font;
        EXPECT_EQ(p.width, 4);
        EXPECT_EQ(p.pixels, block);
        return ::testing::internal::GetCapturedStderr();
    };
    // This attempt has to come before text_init, since it is the uninitialised message that it
    // looks for.
    EXPECT_NE(attempt("fonts\\sans.ttf", 0).find("!! freetype uninitialised !!"), std::string::npos);
    tv::text_init();
    std::ofstream("dat/fonts/broken.ttf") << "this is not a font, only some text in a file\n";
    EXPECT_NE(attempt("fonts\\missing.ttf", 0).find("!! freetype: can't load fonts\\missing.ttf font !!"),
              std::string::npos);
    EXPECT_NE(attempt("fonts\\broken.ttf", 0).find("!! freetype: can't load fonts\\broken.ttf font !!"),
              std::string::npos);
    // The font and text are good here, so the allocation failure set up by this line is what must
    // stop the call.
    tv::mem_fail_next(1);
    EXPECT_NE(attempt("fonts\\sans.ttf", 0).find("!! freetype: no memory for allocing image ("),
              std::string::npos);
    // With reuse, a text larger than the 16 bytes the picture holds is refused.
    EXPECT_NE(attempt("fonts\\sans.ttf", 1).find("does not fit the picture (4 x 4)"), std::string::npos);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 16), std::vector<uint8_t>(16, 0));
}

TEST_F(TextTtfTest, ReuseDrawsIntoThePicturesOwnBlock) {
    tv::text_init();
    tv::Picture fresh = render("ab");
    std::vector<uint8_t> block(size_t(fresh.width) * fresh.height + 100, 0);
    // With reuse the old width times height tells how much room the block has, so 1 x size offers
    // all of it in a shape unlike the result. The call then replaces both numbers with the size of
    // the text.
    tv::Picture p{tv::PIC_8, 1, int32_t(block.size()), block.data(), nullptr, nullptr, 0};
    ASSERT_EQ(tv::text_render("ab", 0, -1, tv::test::dat("fonts\\sans.ttf"), 20, 1.0f, 1.0f, &p, 0, 0, 1), 0);
    EXPECT_EQ(p.pixels, block.data());
    EXPECT_EQ(p.width, fresh.width);
    EXPECT_EQ(p.height, fresh.height);
    EXPECT_EQ(pixels(p), pixels(fresh));
}

// The cache goes by path and takes 32 faces; a further one is refused and the earlier ones stay
// usable. The counts need a cache that is empty after text_init.
TEST_F(TextTtfTest, FaceCacheHoldsThirtyTwoFaces) {
    tv::text_init();
    // Links give 33 different names for one font file, enough to fill the cache and ask for one
    // more.
    for (int i = 0; i < 33; i++)
        std::filesystem::create_symlink(dir / "dat" / "fonts" / "sans.ttf",
                                        dir / "dat" / "fonts" / ("f" + std::to_string(i) + ".ttf"));
    tv::FontFace first = tv::text_face_open(tv::test::dat("fonts\\f0.ttf"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tv::text_face_open(tv::test::dat("fonts\\f0.ttf")), first);
    for (int i = 1; i < 32; i++)
        EXPECT_NE(tv::text_face_open(tv::test::dat(("fonts\\f" + std::to_string(i) + ".ttf").c_str())),
                  nullptr);
    EXPECT_EQ(tv::FONT_FACE_COUNT, 32);
    EXPECT_STREQ(tv::FONT_FACES[0].path, "dat\\fonts\\f0.ttf");

    tv::Picture p{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tv::text_render("ab", 0, -1, tv::test::dat("fonts\\f32.ttf"), 20, 1.0f, 1.0f, &p, 0, 0, 0), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("!! freetype: can't load fonts\\f32.ttf font !!"),
              std::string::npos);
    EXPECT_EQ(tv::FONT_FACE_COUNT, 32);
    // The last and the first cached face still render, so the refused font has pushed neither out.
    EXPECT_EQ(render("ab", 20, 1.0f, 1.0f, 0, 0, 0, -1, "fonts\\f31.ttf").height, 41);
    EXPECT_EQ(render("ab", 20, 1.0f, 1.0f, 0, 0, 0, -1, "fonts\\f0.ttf").height, 41);
}

// Reads the file in binary mode, so no byte is translated; a file that cannot be opened gives an
// empty string.
std::string file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(TextTtfTest, FontsFromThePackAreOpenedFromTheirByteRange) {
    tv::text_init();
    // The text entries around the fonts keep them away from both ends of the pack, so a wrong
    // offset or length would show. The packed_ names have no file under dat/, so these fonts can
    // only come from the pack.
    std::vector<tv::PackWriteEntry> entries = {
        {"readme.txt", "some text before the fonts", false},
        {"fonts\\packed_sans.ttf", file_bytes(SANS), true},
        {"fonts\\packed_serif.ttf", file_bytes(SERIF), true},
        {"coda.txt", "and some after them", false},
    };
    std::string image, error;
    ASSERT_TRUE(tv::pack_build_image(entries, &image, &error)) << error;
    // The temporary stream is closed at the end of this statement, so the image is completely
    // written before the pack is opened.
    std::ofstream("tarvelin.dat", std::ios::binary) << image;
    ASSERT_EQ(tv::pack_open_file("tarvelin.dat"), 0);

    tv::FontFace sans = tv::text_face_open(tv::test::dat("fonts\\packed_sans.ttf"));
    tv::FontFace serif = tv::text_face_open(tv::test::dat("fonts\\packed_serif.ttf"));
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(serif, nullptr);
    EXPECT_NE(sans, serif);
    // This count has to be checked before the renders below, which also open the loose fonts.
    EXPECT_EQ(tv::FONT_FACE_COUNT, 2);
    EXPECT_NE(tv::FONT_FACES[0].data, nullptr);
    // The packed fonts render as the same fonts read from dat/.
    EXPECT_EQ(pixels(render("Pack", 20, 1.0f, 1.0f, 0, 0, 0, -2, "fonts\\packed_sans.ttf")),
              pixels(render("Pack")));
    EXPECT_EQ(pixels(render("Pack", 20, 1.0f, 1.0f, 0, 0, 0, -2, "fonts\\packed_serif.ttf")),
              pixels(render("Pack", 20, 1.0f, 1.0f, 0, 0, 0, -2, "fonts\\serif.ttf")));
    // The pack is cleared only after the last render that uses its fonts.
    tv::pack_clear();
}

TEST_F(TextTtfTest, RendersFromSeveralThreadsAlike) {
    tv::text_init();
    std::vector<uint8_t> sans = pixels(render("Sans 123")),
                         serif = pixels(render("Serif 456", 20, 1.0f, 1.0f, 0, 0, 0, -2, "fonts\\serif.ttf"));
    // Each thread writes only its own counter, so no lock is needed; the counters are read after
    // the joins.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; i++) {
                // The threads call text_render directly, because render() appends to made without
                // a lock.
                tv::Picture p{};
                // At the same step neighbouring threads ask for different fonts, so the two faces
                // are in use side by side.
                bool odd = (t + i) % 2;
                tv::text_render(odd ? "Serif 456" : "Sans 123", 0, -1,
                                tv::test::dat(odd ? "fonts\\serif.ttf" : "fonts\\sans.ttf"), 20, 1.0f, 1.0f,
                                &p, 0, 0, 0);
                // A failed render that leaves the picture empty differs from the reference too and
                // is counted here.
                if (pixels(p) != (odd ? serif : sans)) wrong[t]++;
                std::free(p.pixels);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace
