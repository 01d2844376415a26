/*
 * Checks how a macro in an event's value is expanded, and how the script's defines and string
 * variables are stored, looked up and limited. The first value of a macro is written into the
 * event itself, while the further steps of a ramp arrive as new events behind it, so the tests
 * compare the whole list. Defines and strings sit in global tables, which the fixture empties
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "control/event.h"
#include "control/event_fixture.h"
#include "control/event_macros.h"
#include "control/script_defines.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;

// Posts one event, expands its macro and returns the whole list.
Dump expand(int32_t time_ms, const char* value) {
    // The list must be empty before the call: the expansion runs on EVENT_FIRST, which is this
    // event only when nothing as old or older is there.
    event_post(time_ms, "mixer", value, 0, POST_DIRECT);
    event_expand_macros(EVENT_FIRST);
    return event_dump();
}

struct MacroCase {
    const char* value;
    Dump list;
};

TEST_F(EventTest, MacrosExpand) {
    script_define_add("top", 30);
    script_set_string("pic", "sun.tga");
    // A ramp is {for,from,to,step,duration}. A value's time is its share of the way times the
    // duration, and the last value falls at the end even when the step does not divide the range:
    // {for,100,0,40,1000} gives 60 at 5000 + 40 * 1000 / 100 = 5400, 20 at 5800 and 0 at 6000.
    const MacroCase cases[] = {
        {"blur,{for,0,100,10,1000}",
         {"5000 mixer=blur,0", "5100 mixer=blur,10", "5200 mixer=blur,20", "5300 mixer=blur,30",
          "5400 mixer=blur,40", "5500 mixer=blur,50", "5600 mixer=blur,60", "5700 mixer=blur,70",
          "5800 mixer=blur,80", "5900 mixer=blur,90", "6000 mixer=blur,100"}},
        {"{for,100,0,40,1000}x", {"5000 mixer=100x", "5400 mixer=60x", "5800 mixer=20x", "6000 mixer=0x"}},
        {"a{ FOR , 0 , $top , 20 , 300 }b", {"5000 mixer=a0b", "5200 mixer=a20b", "5300 mixer=a30b"}},
        {"{for,7,7,1,500}", {"5000 mixer=7"}},                   // no ramp: the final value at once
        {"{for,0,10,0,500}", {"5000 mixer=0", "5500 mixer=10"}}, // step 0: first and final only
        {"{rnd,5,1}", {"5000 mixer={rnd,5,1}"}},
        {"{rnd,3,3}", {"5000 mixer=3"}},
        {"pic,{str,pic},1", {"5000 mixer=pic,sun.tga,1"}},
        {"pic,{str,none}", {"5000 mixer=pic,"}},
        {"a;{rnd,1,2}", {"5000 mixer=a;{rnd,1,2}"}}, // ';' blocks expansion
        {"}{rnd,1,1}", {"5000 mixer=}{rnd,1,1}"}},   // '}' before '{'
        {"{rnd,1,1", {"5000 mixer={rnd,1,1"}},
        {"{abc,1}", {"5000 mixer={abc,1}"}},
        {"{rnd,1,1}{rnd,2,2}", {"5000 mixer=1{rnd,2,2}"}}, // one macro per value
    };
    for (const MacroCase& c : cases) {
        SCOPED_TRACE(c.value);
        event_list_clear();
        EXPECT_EQ(expand(5000, c.value), c.list);
    }
    event_list_clear();
    event_post(0, "k", nullptr, 0, POST_DIRECT);
    event_expand_macros(EVENT_FIRST);
    EXPECT_EQ(EVENT_FIRST->value, nullptr);
}

// A ramp's steps are the work of its event: one step deeper, with the event's time as their source;
// the steps of an event at the deepest work are refused.
TEST_F(EventTest, RampStepsAreTheWorkOfTheirEvent) {
    for (const uint8_t depth : {uint8_t{0}, uint8_t{WORK_DEPTH_MAX - 1}, uint8_t{WORK_DEPTH_MAX}}) {
        SCOPED_TRACE(int{depth});
        reset();
        event_post(700, "mixer", "blur,{for,0,10,5,100}", 0, POST_DIRECT);
        EVENT_FIRST->depth = depth;
        testing::internal::CaptureStderr();
        event_expand_macros(EVENT_FIRST);
        const std::string err = testing::internal::GetCapturedStderr();
        const bool refused = depth == WORK_DEPTH_MAX;
        EXPECT_EQ(event_count(), refused ? 1 : 3);
        // The event itself takes the 0 at 700, so only 5 at 750 and 10 at 800 are posted as work.
        // The depth written by hand above does not enter this count.
        EXPECT_EQ(event_work_count(), refused ? 0 : 2);
        EXPECT_EQ(err.find("script > work depth") != std::string::npos, refused) << err;
        for (const Event* e = EVENT_FIRST->prev; e != EVENT_HEAD; e = e->prev) {
            EXPECT_EQ(e->depth, depth + 1);
            EXPECT_EQ(e->reposted, 1);
            EXPECT_EQ(e->source_ms, 700);
        }
    }
}

TEST_F(EventTest, RandomMacroDrawsWithinItsRange) {
    rand_seed(7);
    bool seen[3] = {};
    // If the draws are even, the chance that 60 of them miss one of the three values is below one
    // in a billion.
    for (int i = 0; i < 60; ++i) {
        event_list_clear();
        // "0 mixer=" in front of the number is 8 characters, as long as the time has a single
        // digit.
        int v = std::stoi(expand(0, "{rnd,-1,1}")[0].substr(8));
        ASSERT_GE(v, -1);
        ASSERT_LE(v, 1);
        seen[v + 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // Bounds are clamped to -512..512.
    event_list_clear();
    EXPECT_EQ(expand(0, "{rnd,9999,9999}"), (Dump{"0 mixer=512"}));
}

TEST_F(EventTest, MacroTextsAreCut) {
    std::string prefix(90, 'p');
    // The result holds 79 characters, so what the macro yields behind 90 characters of prefix is
    // cut away too.
    EXPECT_EQ(expand(0, (prefix + "{rnd,1,1}").c_str()), (Dump{"0 mixer=" + std::string(79, 'p')}));
    event_list_clear();
    // The argument is cut to 31 characters before it names a string variable.
    script_set_string(std::string(31, 'n').c_str(), "hit");
    EXPECT_EQ(expand(0, ("{str," + std::string(40, 'n') + "}").c_str()), (Dump{"0 mixer=hit"}));
}

struct DefineCase {
    const char* text;
    int32_t value;
};

TEST_F(EventTest, DefinesAndTheirValues) {
    script_define_line(" Fade , 250 ");
    script_define_add("fade", 999); // a second definition: the first still wins
    script_define_add("neg", -40);
    // The repeated name still takes an entry of its own: fade, fade and neg make 3.
    EXPECT_EQ(DEFINE_COUNT, 3);
    EXPECT_STREQ(DEFINE_TABLE[0].name, "$fade");
    EXPECT_EQ(script_define_exists("$fade"), 1);
    EXPECT_EQ(script_define_exists("fade"), 0);
    // A sign stands before the $ and applies to the stored value, so -$neg is -(-40) = 40. Text
    // without a $ is read as a number: fade gives 0, and -12x stops at the x.
    const DefineCase cases[] = {{"$fade", 250}, {"+$fade", 250}, {"-$fade", -250}, {"-$neg", 40},
                                {"fade", 0},    {"+fade", 0},    {"123", 123},     {"-12x", -12},
                                {"", 0},        {"$none", 0}};
    for (const DefineCase& c : cases) EXPECT_EQ(script_define_value(c.text), c.value) << c.text;
    EXPECT_EQ(script_define_clamped("$fade", 0, 100), 100);
    EXPECT_EQ(script_define_clamped("-$fade", 0, 100), 0);
}

TEST_F(EventTest, DefineTableLimits) {
    for (int i = 0; i < DEFINE_CAPACITY + 5; ++i) script_define_add(("d" + std::to_string(i)).c_str(), i);
    EXPECT_EQ(DEFINE_COUNT, DEFINE_CAPACITY);
    EXPECT_EQ(script_define_exists("$d130"), 0);
    script_defines_clear();
    script_define_add(std::string(62, 'a').c_str(), 1); // "$" + 62 fits in 63
    script_define_add(std::string(63, 'b').c_str(), 2); // refused
    EXPECT_EQ(DEFINE_COUNT, 1);
}

TEST_F(EventTest, StringVariablesAddAndReplace) {
    script_set_string("a", "one");
    script_set_string("b", "two");
    script_set_string("a", "three");
    EXPECT_EQ(SCRIPT_STRING_COUNT, 2);
    EXPECT_STREQ(script_string_find("a"), "three");
    EXPECT_EQ(script_string_find("c"), nullptr);
    // Two entries are already taken, so the last three of these SCRIPT_STRING_CAPACITY + 1 names
    // find no room.
    for (int i = 2; i < SCRIPT_STRING_CAPACITY + 3; ++i) script_set_string(std::to_string(i).c_str(), "x");
    EXPECT_EQ(SCRIPT_STRING_COUNT, SCRIPT_STRING_CAPACITY);
    script_set_string("a", "four"); // a full table takes nothing, not even a replacement
    EXPECT_STREQ(script_string_find("a"), "three");
}

} // namespace
} // namespace tv
