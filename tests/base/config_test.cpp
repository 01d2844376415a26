/*
 * Checks the config table: how a line is split into key and value, which entry a lookup finds, and
 * what happens to texts and lines beyond the limits. The table and its count are globals, so the
 * fixture empties them before each test, and loops that need a fresh table clear it again. The
 * last test loads the built-in lines, whose final one depends on two startup flags.
 */
#include <gtest/gtest.h>

#include "base/config.h"
#include "base/startup_state.h"

namespace tv {
namespace {

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { config_clear(); }
};

// An entry whose text does not start with a number reads as 0, as does one with no value; -1 is
// kept for a key that is not in the table.
struct LineCase {
    const char* line;
    const char* key;
    int has, has_value;
    const char* text;
    int32_t value;
};

// The line is split at its first equals sign, so "a2=b=c" keeps "b=c" as value. Both sides are
// trimmed and put in lower case, but blanks inside stay: " a = B d " gives "a" and "b d".
TEST_F(ConfigTest, LinesGiveKeysAndValues) {
    const LineCase cases[] = {
        {" a = B d ", "a", 1, 1, "b d", 0},
        {"x=", "x", 1, 0, "", 0},
        {"y", "y", 1, 0, "", 0},
        {"=5", "", 1, 1, "5", 5},
        {"a2=b=c", "a2", 1, 1, "b=c", 0},
        {"n=-42x", "n", 1, 1, "-42x", -42},
        {"N2 = +7", "n2", 1, 1, "+7", 7},
        // A line ends at a line break: what follows could not be written back on the same line.
        {"r=a.ctl\rmusic=b", "r", 1, 1, "a.ctl", 0},
        {"k\nv=1", "k", 1, 0, "", 0},
    };
    for (const LineCase& c : cases) {
        config_clear();
        config_add_line(c.line);
        SCOPED_TRACE(c.line);
        // Exactly one entry also for "k\nv=1": the text after the break is dropped, not taken as a
        // second line.
        ASSERT_EQ(CONFIG_COUNT, 1);
        EXPECT_EQ(config_has(c.key), c.has);
        EXPECT_EQ(config_has_value(c.key), c.has_value);
        EXPECT_STREQ(config_text(c.key), c.text);
        EXPECT_EQ(config_int(c.key), c.value);
    }
}

TEST_F(ConfigTest, CommentsAndEmptyLinesAddNothingButBlanksDo) {
    for (const char* line : {"", "#x=1", ";y=2"}) config_add_line(line);
    EXPECT_EQ(CONFIG_COUNT, 0);
    // Blanks alone are not an empty line: they add an entry whose key is empty once trimmed.
    config_add_line("   ");
    EXPECT_EQ(CONFIG_COUNT, 1);
    EXPECT_EQ(config_has(""), 1);
}

TEST_F(ConfigTest, FirstEntryWinsAndLookupsAreCaseSensitive) {
    config_add_line("k=1");
    config_add_line("k=2");
    config_add_line("e");
    config_add_line("e=9");
    config_add_line("UP=3");
    EXPECT_EQ(config_int("k"), 1);
    EXPECT_EQ(config_has_value("e"), 0); // a later entry with a value does not count
    // Keys are put in lower case when added but not when looked up, so "UP=3" is found only as
    // "up".
    EXPECT_EQ(config_has("UP"), 0);
    EXPECT_EQ(config_int("up"), 3);
    EXPECT_EQ(config_int("missing"), -1);
    EXPECT_STREQ(config_text("missing"), "");
}

TEST_F(ConfigTest, Clamping) {
    config_add_line("k=500");
    config_add_line("w=abc");
    config_add_line("lo=-5");
    EXPECT_EQ(config_int_clamped("k", 1, 99), 99);
    // "abc" reads as 0, which is then raised to the lower limit.
    EXPECT_EQ(config_int_clamped("w", 1, 99), 1);
    EXPECT_EQ(config_int_clamped("lo", 1, 99), 1);
    EXPECT_EQ(config_int_clamped("absent", 1, 99), -1); // outside the range, unclamped
}

TEST_F(ConfigTest, LimitsCutLongTextsAndDropLinesBeyondTheTable) {
    std::string longkey(80, 'k');
    config_add_line((longkey + "=" + std::string(70, 'V')).c_str());
    // Key and value each keep 63 characters: 80 and 70 go in, and the rest is cut off.
    EXPECT_EQ(std::string(CONFIG_TABLE[0].key), std::string(63, 'k'));
    EXPECT_EQ(std::string(CONFIG_TABLE[0].value), std::string(63, 'v'));
    // A cut that ends in blanks leaves none at the end: the value reads back the same once written.
    config_add_line(("cut=" + std::string(60, 'a') + "   bbb").c_str());
    // The value has 60 letters, 3 blanks and 3 more letters; the cut at 63 leaves the blanks last,
    // and they are trimmed too.
    EXPECT_EQ(std::string(config_text("cut")), std::string(60, 'a'));
    config_clear();
    config_add_line((longkey + "=" + std::string(70, 'V')).c_str());
    // The long key holds slot 0, so key1 goes to slot 1 and key259 to the last of 260. The ten
    // lines after it are dropped, and earlier entries are not overwritten.
    for (int i = 1; i < CONFIG_CAPACITY + 10; ++i) config_add_line(("key" + std::to_string(i)).c_str());
    EXPECT_EQ(CONFIG_COUNT, CONFIG_CAPACITY);
    EXPECT_EQ(config_has("key259"), 1);
    EXPECT_EQ(config_has("key260"), 0);
}

TEST_F(ConfigTest, BuiltInLinesForEachMode) {
    struct ModeCase {
        int windowed, secondary;
        const char* key;
        const char* value;
    } modes[] = {
        {1, 1, "gui_windowed", ""},
        {0, 1, "display_secondary", "output"},
        {0, 0, "display_primary", "output"},
    };
    for (const ModeCase& m : modes) {
        config_clear();
        // Both flags must be set before the load reads them. In the first case both are 1, and the
        // windowed line is the one chosen.
        START_WINDOWED = m.windowed;
        START_SECONDARY = m.secondary;
        config_add_line("log");
        EXPECT_EQ(config_load(), 0);
        EXPECT_EQ(CONFIG_COUNT, 19);
        EXPECT_STREQ(CONFIG_TABLE[18].key, m.key);
        EXPECT_STREQ(CONFIG_TABLE[18].value, m.value);
        EXPECT_STREQ(config_text("replay"), "dalmor.ctl");
        EXPECT_STREQ(config_text("music"), "quelb.mp3");
        EXPECT_EQ(config_int("res_x"), 1280);
        EXPECT_EQ(config_int("res_y"), 720);
        EXPECT_EQ(config_has("source_vq-3d"), 1);
    }
    // The flags outlive the test, so they are set to fixed values rather than left as the last
    // mode had them.
    START_WINDOWED = 0;
    START_SECONDARY = 1;
}

} // namespace
} // namespace tv
