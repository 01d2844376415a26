// banner: the bytes typed out over time (also after a clock restart), the text list's rules, a
// 16-bit text drawn as its 8-bit twin, the keys and lines, and two rows typing at once on the render
// workers (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/picture/banner/banner.h"
#include "source_fixture.h"

namespace tv::test {
namespace {

constexpr int32_t W = 320, H = 180;

std::string utf16(const std::string& text) {
    std::string out("\xFF\xFE", 2);
    for (char c : text) out += std::string{c, '\0'};
    return out;
}

TEST(BannerTyping, TheBytesShownGrowWithTimeUpToTheWholeText) {
    const struct {
        int64_t e;
        int32_t length, time_show;
        uint8_t wide;
        int32_t shown;
    } cases[] = {
        {0, 11, 1000, 0, 1},     {500, 11, 1000, 0, 6},
        {999, 11, 1000, 0, 10},  {1000, 11, 1000, 0, 11},
        {5000, 11, 1000, 0, 11}, {-300, 11, 1000, 0, 1},
        {0, 11, 0, 0, 11},       {0, 22, 1000, 1, 0},
        {500, 22, 1000, 1, 10},  {1000, 22, 1000, 1, 22},
        {-9, 22, 1000, 1, 0},    {0, 0, 1000, 0, 0},
        {50, -1, 1000, 0, 0},    {int64_t{1} << 40, 11, 9999999, 0, 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(banner_bytes_shown(c.e, c.length, c.time_show, c.wide), c.shown)
            << c.e << " " << c.length << " " << c.time_show << " " << int(c.wide);
}

class Banner : public SourceTest {
  protected:
    void SetUp() override {
        text_init();
        std::string font;
        font = read_file(DEJAVU_SANS);
        ASSERT_FALSE(font.empty());
        write_file("dat/banner/sans.ttf", font);
        write_file("dat/banner/plain.txt", "hello world");
        write_file("dat/banner/wide.txt", utf16("hello world"));
        write_file("dat/banner/list.txt", "; texts\n# more texts\n"
                                          "a plain.txt name=plain font=sans.ttf size=20\n"
                                          "b wide.txt name=wide font=sans.ttf size=20 unicode\n"
                                          "c missing.txt name=gone font=sans.ttf size=20\n"
                                          "d plain.txt\n"
                                          "e plain.txt name=spaced spacing=1.5 shift=2  size=99\n");
    }
    BannerState* state(int32_t row = 0) { return st<BannerState>(row); }
    // The row's frame for a text started at 0 and rendered at t.
    std::vector<uint32_t> typed(int32_t row, const char* name, int32_t t) {
        harness_set_time(0);
        parse(row, std::string("banner,") + name);
        parse(row, "time_show,1000");
        parse(row, "show");
        harness_set_time(t);
        harness_render(&h, row);
        return frame_copy(row);
    }
};

TEST_F(Banner, TheListGivesEachLineAnEntryWithItsOptions) {
    ASSERT_TRUE(open("banner", W, H));
    ASSERT_EQ(BANNER_TEXT_COUNT, 5);
    const TextEntry& a = BANNER_TEXTS[0];
    EXPECT_EQ(a.key, 'A');
    EXPECT_STREQ(a.name, "plain");
    EXPECT_STREQ(a.path.c_str(), "banner\\plain.txt");
    EXPECT_STREQ(a.font.c_str(), "banner\\sans.ttf");
    EXPECT_EQ(a.size, 20);
    EXPECT_FLOAT_EQ(a.spacing, 1.1f);
    EXPECT_FLOAT_EQ(a.shift, 1.6f);
    EXPECT_EQ(a.text_length, 11);
    EXPECT_TRUE(a.ready);
    EXPECT_EQ(BANNER_TEXTS[1].unicode, 1);
    EXPECT_EQ(BANNER_TEXTS[1].text_length, 22);
    EXPECT_TRUE(BANNER_TEXTS[1].ready);
    EXPECT_EQ(BANNER_TEXTS[2].text_length, -1); // missing: the entry is used, not ready
    EXPECT_FALSE(BANNER_TEXTS[2].ready);
    const TextEntry& d = BANNER_TEXTS[3]; // a key and a file only
    EXPECT_EQ(d.size, 0);
    EXPECT_FLOAT_EQ(d.spacing, 1.1f);
    EXPECT_FLOAT_EQ(d.shift, 1.6f);
    EXPECT_FALSE(d.ready);
    const TextEntry& e = BANNER_TEXTS[4]; // reading stops at the first empty field
    EXPECT_FLOAT_EQ(e.spacing, 1.5f);
    EXPECT_FLOAT_EQ(e.shift, 2.0f);
    EXPECT_EQ(e.size, 0);
    harness_close(&h);
    std::string many;
    for (int32_t i = 0; i < 130; ++i) many += "k plain.txt name=n" + std::to_string(i) + "\n";
    write_file("dat/banner/list.txt", many);
    ASSERT_TRUE(open("banner", W, H));
    EXPECT_EQ(BANNER_TEXT_COUNT, TEXT_ENTRIES);
    harness_attach(&h, 0);
    parse(0, "load,z plain.txt name=late"); // the table is full
    EXPECT_EQ(BANNER_TEXT_COUNT, TEXT_ENTRIES);
    harness_close(&h);
    std::remove("dat/banner/list.txt");
    EXPECT_FALSE(open("banner", W, H));
}

// A "load" line whose text is missing, or whose name the gate refuses, is answered, so that the
// script's notice names it; one whose text loads is not, and the text is ready to show.
TEST_F(Banner, ALoadLineWithoutItsTextIsAnswered) {
    ASSERT_TRUE(open("banner", W, H));
    harness_attach(&h, 0);
    const struct {
        const char* line;
        LineFaultKind kind;
    } cases[] = {
        {"load,f plain.txt name=late font=sans.ttf size=20", LINE_FAULT_NONE},
        {"load,g missing.txt name=lost", LINE_FAULT_NAME},
        {"load,h ../../outside.txt name=out", LINE_FAULT_NAME},
        {"load,i plain.txt font=../../outside.ttf", LINE_FAULT_NAME},
    };
    for (const auto& c : cases) expect_answer(&h, 0, c.line, c.kind);
    EXPECT_TRUE(BANNER_TEXTS[5].ready);
    EXPECT_STREQ(BANNER_TEXTS[5].name, "late");
}

// A "load" line whose font does not open (none named, or "font=" alone, which names none) is answered:
// its entry is made as from a list, not ready, and the renderer names the font once. A line that
// names no text is answered without a file asked for.
TEST_F(Banner, ALoadLineWithoutItsFontOrWithoutANameIsAnswered) {
    ASSERT_TRUE(open("banner", W, H));
    harness_attach(&h, 0);
    const struct {
        const char* line;
        int32_t added;
        const char* logged; // all that the line logs
    } cases[] = {
        {"load,j plain.txt name=nofont font=nosuch.ttf", 1,
         "!! freetype: can't load banner\\nosuch.ttf font !!\n"},
        {"load,k plain.txt name=bare", 1, "!! freetype: can't load  font !!\n"},
        {"load,l plain.txt name=empty font=", 1, "!! freetype: can't load  font !!\n"},
        {"load,m", 1, ""}, // a key alone: the entry is made, with no text
        {"load,", 0, ""},
        {"load", 0, ""},
        {"load,; a comment", 0, ""},
    };
    for (const auto& c : cases) {
        const int32_t before = BANNER_TEXT_COUNT;
        expect_answer(&h, 0, c.line, LINE_FAULT_NAME, c.logged);
        ASSERT_EQ(BANNER_TEXT_COUNT - before, c.added) << c.line;
        if (c.added) {
            EXPECT_FALSE(BANNER_TEXTS[before].ready) << c.line;
        }
    }
    // The answer names the font that does not open, and the whole value of a line without one.
    LineFault fault{};
    answer_logged(&h, 0, "load,o plain.txt name=again font=nosuch.ttf", &fault);
    EXPECT_STREQ(fault.read, "banner\\nosuch.ttf");
    fault = LineFault{};
    answer_logged(&h, 0, "load,p plain.txt name=bare", &fault);
    EXPECT_STREQ(fault.read, "");
    // The font that opens: the line says nothing.
    expect_answer(&h, 0, "load,n plain.txt name=fine font=sans.ttf size=20", LINE_FAULT_NONE, "");
    EXPECT_TRUE(BANNER_TEXTS[BANNER_TEXT_COUNT - 1].ready);
}

// The text types out at the bottom centre; the part typed so far stands where it stands in the whole
// text, and a 16-bit text draws as its 8-bit twin.
TEST_F(Banner, TheTextTypesOutInPlaceAndA16BitTextDrawsAsIts8BitTwin) {
    ASSERT_TRUE(open("banner", W, H));
    harness_attach(&h, 0);
    const std::vector<uint32_t> first = typed(0, "plain", 0), half = typed(0, "plain", 500),
                                whole = typed(0, "plain", 1000);
    const auto count = [](const std::vector<uint32_t>& f) {
        int64_t n = 0;
        for (uint32_t p : f) n += (p & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_GT(count(first), 0);
    EXPECT_LT(count(first), count(half));
    EXPECT_LT(count(half), count(whole));
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] & 0xFFFFFF) {
            ASSERT_EQ(first[i], whole[i]) << i;
        }
    // Whole characters of the 16-bit text at each time: "hello" and "hello " draw alike.
    EXPECT_EQ(typed(0, "wide", 500), half);
    EXPECT_EQ(typed(0, "wide", 1000), whole);
    // The bottom row of the picture lies one row above the frame's last.
    const TextEntry& e = BANNER_TEXTS[0];
    for (int32_t x = 0; x < W; ++x) ASSERT_EQ(whole[size_t(H - 1) * W + x] & 0xFFFFFF, 0u) << x;
    EXPECT_LE(e.picture.height, H);
    // After a clock restart the start lies ahead: the first character shows.
    harness_set_time(5000);
    parse(0, "banner,plain");
    parse(0, "show");
    harness_set_time(100);
    harness_render(&h, 0);
    EXPECT_EQ(frame_copy(0), first);
    // An explicit position moves the text's corner there.
    parse(0, "pos_x,10");
    parse(0, "pos_y,20");
    const std::vector<uint32_t> placed = typed(0, "plain", 2000); // "banner" puts it back at the centre
    EXPECT_EQ(placed, whole);
    parse(0, "pos_x,10");
    parse(0, "pos_y,20");
    harness_render(&h, 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (pixel(0, x, y)) {
                ASSERT_TRUE(x >= 10 && y >= 20 && y < 20 + e.picture.height) << x << " " << y;
            }
    EXPECT_GT(lit(0), 0);
}

TEST_F(Banner, KeysSelectAndStartTextsAndLinesAreSaved) {
    ASSERT_TRUE(open("banner", W, H));
    harness_attach(&h, 0);
    EXPECT_EQ(state()->entry, -1);
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"time_show,0", "show"}));
    press(0, 'B');
    EXPECT_EQ(state()->entry, 1);
    EXPECT_EQ(state()->time_show, 5000);
    EXPECT_EQ(state()->shown, 0);
    press(0, 'C');       // not ready
    press(0, 'A', true); // not with Ctrl
    EXPECT_EQ(state()->entry, 1);
    harness_set_time(777);
    press(0, 'S', true);
    EXPECT_EQ(state()->shown, 1);
    EXPECT_EQ(state()->start_time, 777);
    parse(0, "time_show,-5");
    EXPECT_EQ(state()->time_show, 0);
    parse(0, "time_show,12345678");
    EXPECT_EQ(state()->time_show, 9999999);
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"banner,wide", "time_show,9999999", "show"}));
    parse(0, "load,f wide.txt name=late font=sans.ttf size=12 unicode");
    EXPECT_EQ(BANNER_TEXT_COUNT, 6);
    EXPECT_TRUE(BANNER_TEXTS[5].ready);
    harness_detach(&h, 0);
}

// Two rows type the same text at once, started at different times: each frame is what the row shows
// alone.
TEST_F(Banner, TwoRowsTypeOneTextAtOnceOnTheWorkers) {
    ASSERT_TRUE(open("banner", W, H));
    std::vector<std::vector<uint32_t>> alone;
    harness_attach(&h, 0);
    for (int32_t t : {100, 400, 700, 1000}) alone.push_back(typed(0, "plain", t));
    for (int32_t row : {0, 1}) {
        harness_attach(&h, row);
        harness_set_time(0);
        parse(row, "banner,plain");
        parse(row, "time_show,1000");
        parse(row, "show");
    }
    for (int32_t n = 0; n < 4; ++n) {
        harness_set_time(100 + 300 * n);
        harness_render_rows(&h, 3u, 3);
        EXPECT_EQ(frame_copy(0), alone[n]) << n;
        EXPECT_EQ(frame_copy(1), alone[n]) << n;
    }
}

} // namespace
} // namespace tv::test
