// Show times from scripts at the ends of the 32-bit range: jumps, offsets, defines, trigger times and
// macro steps keep within the show-time range, and the clock runs on to the events at its end.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/event_clock.h"
#include "engine/interpreter_fixture.h"

namespace tv::test {
namespace {

using EventTimes = InterpreterTest;

// A clock time whose places hold no digits names no time at all (it would give any sum).
TEST_F(EventTimes, JumpsKeepWithinTheShowTimeRange) {
    struct Case {
        const char* value;
        bool reads;
        int32_t expected;
    };
    const Case cases[] = {
        {"+2147483000", true, SHOW_TIME_MAX},
        {"-2147483000", true, SHOW_TIME_MIN},
        {"2147483647", true, SHOW_TIME_MAX},
        {"-2147483648", true, SHOW_TIME_MIN},
        {"+$big", true, SHOW_TIME_MAX},
        {"-$big", true, SHOW_TIME_MIN},
        {"99:59:59.999", true, 359999999},
        {"~~:~~:~~.~~~", false, 0},
        {"//:00:00.000", false, 0},
        {"+ 500", true, 1500},
        {"+500ms", false, 0},
        {"\t+500", true, 1500},
        {"\t-500\t", true, 500},
        {"\t00:00:02.000", true, 2000},
    };
    script_define_add("big", INT32_MAX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Event e{};
        e.time_ms = 1000;
        std::string key = "goto", value = c.value;
        e.key = key.data();
        e.value = value.data();
        int32_t t = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(event_jump_time(&e, &t, "no jump"), c.reads);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(t, c.expected);
    }
}

// Frames on the clock after a jump to the far end: the clock stays there, and what lies at the end
// (events, a trigger, the steps of a ramp, the lines of an inserted script) fires there.
TEST_F(EventTimes, TheClockRunsOnToTheEventsAtTheEndOfTheRange) {
    write_file("dat/far.tvs", "+2147483647,log,inserted far\n");
    load("00:00:01.000,trigger,time,2147483647,log,triggered far\n"
         "00:00:01.000,insert,far.tvs\n"
         "00:00:01.000,goto,+2147483000\n"
         "+2147483647,log,far\n"
         "+2147483647,log,{for,1,2,1,1000}\n");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) {
        FAKE_NOW += 20;
        clock_update();
        clock_step_rate();
        EXPECT_GE(FRAME_DELTA_MS, 0);
        frame(SHOW_TIME_MS);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SHOW_TIME_MS.load(), SHOW_TIME_MAX);
    for (const char* seen : {"far", "triggered far", "inserted far", "1", "2"})
        EXPECT_EQ(count_of("\n" + err, "\n" + std::string(seen) + "\n"), 1) << seen << ": " << err;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev) {
        EXPECT_LE(e->time_ms, SHOW_TIME_MAX) << e->key;
        EXPECT_EQ(e->done, 1) << e->key;
    }
}

} // namespace
} // namespace tv::test
