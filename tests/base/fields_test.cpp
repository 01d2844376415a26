/*
 * Checks the small text and number helpers: trimming, cutting a text into fields, reading numbers
 * and switches, and turning two points into a direction. Most tests run a table of cases and trace
 * the input, so a failure names its case. The field helpers return an empty text for a field that
 * is not there, and the number readers fall back to a fixed value for text they cannot read.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "base/util.h"

namespace tv {
namespace {

TEST(Fields, TrimLower) {
    // The text is changed in place, so it has to be a writable array and not a pointer to a
    // literal.
    char text[] = "  Hello World  ";
    field_trim_lower(text);
    EXPECT_STREQ(text, "hello world");
    char blanks[] = "    ";
    field_trim_lower(blanks);
    EXPECT_STREQ(blanks, "");
    std::string tab = "\tA ";
    field_trim_lower(tab);
    EXPECT_EQ(tab, "\ta"); // only the blank character is trimmed
}

// A missing field and an empty one both give an empty text, so a caller cannot tell "a,,c" from
// "name" by the second field.
TEST(Fields, CommaFields) {
    EXPECT_EQ(field_first("  SPEED  ,4"), "speed");
    EXPECT_EQ(field_second("name"), "");
    EXPECT_EQ(field_second("pic, Dalmor\\A.TGA "), "dalmor\\a.tga");
    EXPECT_EQ(field_third("a,b, c ,d,e"), "c");
    EXPECT_EQ(field_fourth("a,b,c,d,e"), "d");
    EXPECT_EQ(field_fifth("a,b,c,d,e"), "e");
    EXPECT_EQ(field_fifth("a,b,c,d"), "");
    EXPECT_EQ(field_second("a,,c"), "");
}

// Without quotes every separator counts, so the two blanks in "one  two" make an empty field 1 and
// put "two" at 2. With quotes, a separator between the marks does not split, the marks are
// removed, and an unclosed quote runs to the end of the text.
TEST(Fields, NthAndQuoted) {
    struct Case {
        const char* text;
        int n;
        bool quoted;
        const char* want;
    } cases[] = {
        {"one  two", 0, false, "one"},
        {"one  two", 1, false, ""},
        {"one  two", 2, false, "two"},
        {"one  two", 3, false, ""},
        {"\"My Font.ttf\" 12", 0, true, "my font.ttf"},
        {"\"My Font.ttf\" 12", 1, true, "12"},
        {"\"0\"", 0, true, "0"},
        {"\"open quote", 0, true, "open quote"},
        {"\"open quote", 1, true, ""},
        {"a \"b c\" d", 1, true, "b c"},
        {"a \"b c\" d", 2, true, "d"},
        {"", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.n);
        EXPECT_EQ(c.quoted ? field_quoted(c.text, c.n, ' ', '"') : field_nth(c.text, c.n, ' ', 1), c.want);
    }
    EXPECT_EQ(field_nth(" A ,B", 0, ',', 0), " A "); // untrimmed without the flag
}

TEST(Fields, NumbersAndSwitches) {
    EXPECT_EQ(util_atoi_clamped("300", 0, 255), 255);
    EXPECT_EQ(util_atoi_clamped("x", 5, 9), 5);
    EXPECT_EQ(util_atoi("99999999999"), 2147483647);
    // Written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(util_atoi("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(util_atoi(" -12ab"), -12);

    struct Case {
        const char* text;
        // The three readers treat the same text differently. An unknown word gives flag 0, switch
        // -1 and level 1, and "ON" counts as unknown because case matters. For "9" the flag is 1,
        // the switch is still -1 and the level stops at 4.
        int flag, sw, level;
    } cases[] = {
        {"off", 0, 0, 0}, {"on", 1, 1, 1}, {"ON", 0, -1, 1}, {"0", 0, 0, 1}, {"1", 1, 1, 1},
        {"2", 1, -1, 2},  {"3", 1, -1, 3}, {"9", 1, -1, 4},  {"", 0, -1, 1}, {"abc", 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(util_parse_flag(c.text), c.flag);
        EXPECT_EQ(util_parse_switch(c.text), c.sw);
        EXPECT_EQ(util_parse_level(c.text), c.level);
    }
}

// A text is a number when util_atoi or strtod reads one from it; any other reads as 0.
TEST(Fields, TextThatIsANumber) {
    // "inf" is not a number here, although strtod by itself would accept it.
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"0", true},    {"-12ab", true}, {" +7", true},    {"\t3", true},  {".5", true},  {"-.5", true},
        {"0x1f", true}, {"", false},     {" ", false},     {"-", false},   {"+", false},  {".", false},
        {"-.", false},  {"abc", false},  {"$beat", false}, {"+-1", false}, {"x5", false}, {"inf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(util_is_number(c.text), c.number);
        // The check goes one way only: ".5" is a number, yet util_atoi reads 0 from it as well.
        if (!c.number) {
            EXPECT_EQ(util_atoi(c.text), 0);
        }
    }
}

// A text is wholly a number when nothing but blanks follows the digits util_atoi reads: trailing text,
// a fraction, an exponent or a hexadecimal prefix make a number that is read only in part.
TEST(Fields, TextThatIsWhollyANumber) {
    // Whole speaks of the form, not the range: "99999999999" passes although its value is held at
    // 2147483647. The value read is compared for the partial texts too, so "12.5" must still give
    // 12.
    const struct {
        const char* text;
        bool whole;
        int32_t read;
    } cases[] = {
        {"0", true, 0},       {"128", true, 128},  {"-7", true, -7},
        {" +7 ", true, 7},    {"\t3\t", true, 3},  {"99999999999", true, 2147483647},
        {"128x", false, 128}, {"12.5", false, 12}, {".5", false, 0},
        {"1e3", false, 1},    {"0x1f", false, 0},  {"4000ms", false, 4000},
        {"5 5", false, 5},    {"", false, 0},      {" ", false, 0},
        {"-", false, 0},      {"+-1", false, 0},   {"abc", false, 0},
        {"$beat", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(util_is_whole_number(c.text), c.whole);
        EXPECT_EQ(util_atoi(c.text), c.read);
    }
}

// A full turn has 512 steps, clockwise with y pointing down. The results lie near the even angles
// but not on them: down is 129, not 128, and the diagonal 63, not 64. Only the difference of the
// points matters, so (3,4) to (13,14) equals (0,0) to (10,10). Two equal points give 256.
TEST(Util, Direction512) {
    struct Case {
        int x0, y0, x1, y1, want;
    } cases[] = {
        {0, 0, 10, 0, 511},   {0, 0, 0, 10, 129},  {0, 0, 10, 10, 63},  {0, 0, -10, -10, 319},
        {0, 0, 0, -10, 383},  {0, 0, -10, 0, 256}, {5, 5, 5, 5, 256},   {0, 0, -10, 10, 193},
        {0, 0, 10, -10, 448}, {0, 0, 100, 1, 0},   {0, 0, 1, 100, 126}, {3, 4, 13, 14, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(util_direction_512(c.x0, c.y0, c.x1, c.y1), c.want);
    }
}

// In 1024 steps, clockwise on the screen: right 1023, down 257, left 512, up 767.
TEST(Util, Direction1024) {
    // Two equal points give 0 here, unlike the 256 of the 512-step version. The count wraps at the
    // right: exactly right is 1023, while (100,1), slightly below it, is 1.
    struct Case {
        int x0, y0, x1, y1, want;
    } cases[] = {
        {768, 768, 768, 768, 0},   {768, 768, 769, 768, 1023}, {768, 768, 767, 768, 512},
        {768, 768, 768, 769, 257}, {768, 768, 768, 767, 767},  {0, 0, 10, 10, 126},
        {0, 0, -10, 10, 386},      {0, 0, -10, -10, 638},      {0, 0, 10, -10, 897},
        {0, 0, 100, 1, 1},         {0, 0, 1, 100, 252},        {0, 0, -100, -1, 513},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(util_direction_1024(c.x0, c.y0, c.x1, c.y1), c.want);
    }
}

TEST(Util, TimeTexts) {
    std::string stamp = util_timestamp_text();
    // The length is asserted first because the next check reads the seventh character: six
    // characters, a dash and six more.
    ASSERT_EQ(stamp.size(), 13u);
    EXPECT_EQ(stamp[6], '-');
    int ms = util_time_of_day_ms();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 86400000);
    // The unit is milliseconds but the clock moves in whole seconds; 86400000 is one day, 24 * 60
    // * 60 * 1000.
    EXPECT_EQ(ms % 1000, 0);
}

} // namespace
} // namespace tv
