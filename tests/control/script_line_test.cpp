/*
 * Checks the script's time texts and then the path of one line: script_run_line takes a writable
 * buffer and the caller's running time, moves that time on and posts what it reads to the event
 * list. The table's cases compare both the list and the time, because a line can post the right
 * event and still leave a time that would shift the relative lines after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/event.h"
#include "control/event_fixture.h"
#include "control/script_defines.h"
#include "control/script_load.h"
#include "control/script_time.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;

TEST(ScriptTime, FormatsAndParsesClockTimes) {
    EXPECT_EQ(script_format_time(0), "00:00:00.000");
    EXPECT_EQ(script_format_time(3723004), "01:02:03.004");
    EXPECT_EQ(script_format_time(90250), "00:01:30.250");
    EXPECT_EQ(script_parse_clock_time("01:02:03.004"), 3723004);
    // The clock time is read from the front and the text after it is left alone: 1 * 60000 + 30 *
    // 1000 + 250 = 90250.
    EXPECT_EQ(script_parse_clock_time("00:01:30.250,x"), 90250);
    EXPECT_TRUE(script_is_clock_time("00:00:01.000"));
    EXPECT_FALSE(script_is_clock_time("00:00:01.00"));  // 11 characters
    EXPECT_FALSE(script_is_clock_time("00-00:01.000")); // ':' missing
    EXPECT_FALSE(script_is_clock_time("00:00:01,000")); // '.' missing
}

// What reads whole as a time: the forms the script's times are written in, and nothing with more.
TEST(ScriptTime, TimesThatReadWhole) {
    for (const char* text : {"00:00:01.000", "99:59:59.999"})
        EXPECT_TRUE(script_clock_field_reads(text)) << text;
    for (const char* text :
         {"00:00:0l.000", "00:00:01.0000", "00:00:01.00", "00:00:01,000", " 00:00:01.000", ""})
        EXPECT_FALSE(script_clock_field_reads(text)) << text;
    // Besides clock times a plain number passes, with one sign at most. The check is of the form
    // alone: 2147483648 is one more than an int32_t holds and still reads.
    for (const char* text : {"00:00:01.000", "0", "1500", "-5", "+500", "2147483648"})
        EXPECT_TRUE(script_time_field_reads(text)) << text;
    for (const char* text : {"00:00:9x", "00:00:02.5oo", "00:00:01.0000", "xx:yy", "2000ms", "", "+", "9x",
                             "5.5", "--5", "0x10"})
        EXPECT_FALSE(script_time_field_reads(text)) << text;
}

struct RunCase {
    const char* line;
    // With 1 a ';' parts the line into events; with 0 it is ordinary text of the value.
    uint8_t split;
    int result;
    int32_t time_after;
    Dump list;
};

TEST_F(EventTest, RunLinePostsPendingEvents) {
    script_define_add("beat", 500);
    // An offset counts when an event follows it, so "+250" alone leaves the time at 1000. In the
    // split line with ";;" a is posted at 1000 and b at 1100, and nothing after the doubled ';' is
    // posted.
    const RunCase cases[] = {
        {"  Mixer,Blur,5  ", 0, 1, 1000, {"1000 mixer=blur,5"}},
        {"00:00:02.500, Source ,s1,grass", 0, 1, 2500, {"2500 source=s1,grass"}},
        {"00:00:02.500,end", 0, 1, 2500, {"2500 end"}},
        {"+250,fader,cross", 0, 1, 1250, {"1250 fader=cross"}},
        {"+$beat,morvax", 0, 1, 1500, {"1500 morvax"}},
        {"+beat,morvax", 0, 1, 1000, {"1000 morvax"}},
        {"+250", 0, 1, 1000, {}}, // no event after the offset: nothing
        {"key,", 0, 1, 1000, {"1000 key="}},
        {"", 0, 1, 1000, {}},
        {"# note", 0, 1, 1000, {}},
        {"; note", 1, 1, 1000, {}},
        {"log,a;+100,log,b", 0, 1, 1000, {"1000 log=a;+100,log,b"}},
        {"log,a; +100,LOG,b ;;log,c", 1, 1, 1100, {"1000 log=a", "1100 log=b"}},
        {"a;00:00:05.000,b;+5,c", 1, 1, 5005, {"1000 a", "5000 b", "5005 c"}},
        // A time that does not read whole keeps the running time; its event is what follows it.
        {"00:00:0l.000,log,x", 0, 1, 1000, {"1000 log=x"}},
        {"00:00:02.000x,log,x", 0, 1, 1000, {"1000 log=x"}},
        {"00:00:02.000 ,log,x", 0, 1, 2000, {"2000 log=x"}},
        {"00:00:02.000", 0, 1, 1000, {}}, // no event after the time: nothing
        {"+250x,log,x", 0, 1, 1000, {"1000 log=x"}},
        {"+ 250 ,log,x", 0, 1, 1250, {"1250 log=x"}},
        {"a;00:00:0x.000,b;+5,c", 1, 1, 1005, {"1000 a", "1000 b", "1005 c"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.line);
        event_list_clear();
        int32_t time = 1000;
        char line[200];
        // script_run_line trims and lower-cases the text it is given, so the constant case is
        // copied first.
        std::strcpy(line, c.line);
        testing::internal::CaptureStderr(); // the notices of the times that do not read
        EXPECT_EQ(script_run_line(&time, line, c.split, POST_DIRECT), c.result);
        // The capture has to end here: GoogleTest allows one capture of stderr at a time, and the
        // next case starts its own.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(time, c.time_after);
        EXPECT_EQ(event_dump(), c.list);
    }
}

TEST_F(EventTest, RunLineTrimsInPlace) {
    int32_t time = 0;
    char line[] = "  KEY_DOWN,Down,A  ";
    script_run_line(&time, line, 0, POST_DIRECT);
    EXPECT_STREQ(line, "key_down,down,a");
}

TEST_F(EventTest, ParseLineStopsAtEof) {
    int32_t time = 0;
    // The 0 tells the caller that the end mark was met, and the mark itself is not posted.
    EXPECT_EQ(script_parse_line(&time, "EOF", POST_DIRECT), 0);
    EXPECT_EQ(event_count(), 0);
    EXPECT_EQ(script_parse_line(&time, "eof", POST_DIRECT), 1); // lower-cased it is a plain event
    EXPECT_EQ(event_dump(), (Dump{"0 eof"}));
}

} // namespace
} // namespace tv
