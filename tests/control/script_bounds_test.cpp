// A careless or hostile script: long lines, control bytes, nested ramps, a full define table and
// memory that runs out. Each case is a small script that went wrong before; now each is read in full,
// bounded and logged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "base/list_reader.h"
#include "base/mem.h"
#include "control/event.h"
#include "control/event_fixture.h"
#include "control/script_defines.h"
#include "control/script_load.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct ReadCase {
    const char* what;
    std::string text;
    Dump events;
    const char* logged; // once in the log, or null for no warning at all
};

TEST_F(EventTest, ScriptLinesAreReadWholeWhateverTheirBytes) {
    const ReadCase cases[] = {
        // The tail of a long comment used to come back as the "end" event.
        {"long comment",
         "# " + std::string(125, 'x') + "end\n00:00:01.000,start\n",
         {"1000 start"},
         "line 1 is longer than 127 characters"},
        {"long event line",
         "k," + std::string(200, 'v') + ",00:00:09.000,end\nnext\n",
         {"0 k=" + std::string(125, 'v'), "0 next"},
         "line 1 is longer than 127 characters"},
        // A control byte used to end the whole script without a word.
        {"byte 15 alone",
         "00:00:01.000,start\n\x0f\n00:00:02.000,fader,10\n",
         {"1000 start", "2000 fader=10"},
         "control bytes skipped, the first in line 2"},
        {"bytes inside lines",
         std::string("00:00:01.000,lo\x01g,a\x7f") + "b\n\x1b[2jk,1\n" + std::string(1, '\0') + "z\n",
         {"1000 log=ab", "1000 [2jk=1", "1000 z"},
         "control bytes skipped, the first in line 1"},
        {"tabs and carriage returns stay as they were",
         "k,a\tb\r\n\r\nend\r\n",
         {"0 k=a\tb", "0 end"},
         nullptr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        event_list_clear();
        testing::internal::CaptureStderr();
        script_load_text(c.text.data(), int32_t(c.text.size()), "t.ctl");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(event_dump(), c.events);
        if (c.logged) {
            EXPECT_EQ(count_of(err, c.logged), 1) << err;
            EXPECT_EQ(count_of(err, "WARNING (t.ctl)"), 1) << err; // one word per fault, not per byte
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(EventTest, ListLinesAreReadWholeWhateverTheirBytes) {
    // A typed list: a control byte no longer ends it, and a long line's rest is no record of its own.
    std::string text = "1\n\x0f"
                       "2\n" +
                       std::string(1100, '7') + " 5\n3\n";
    uint8_t value = 0;
    const ListField cols[] = {{LIST_NUMBER, "n", &value, 0, 0, 0}, {LIST_END, nullptr, nullptr, 0, 0, 0}};
    ListReader r{};
    r.owner = "TEST-LIST";
    r.line_limit = 32;
    char* block = static_cast<char*>(std::malloc(text.size()));
    std::memcpy(block, text.data(), text.size());
    file_reader_init(&r.reader, &block, int32_t(text.size()));
    std::vector<int> read;
    testing::internal::CaptureStderr();
    while (config_file_next(&r, cols)) read.push_back(value);
    std::string err = testing::internal::GetCapturedStderr();
    config_file_close(&r);
    EXPECT_EQ(read, (std::vector<int>{1, 2, 255, 3})); // the long number is clamped to a byte
    EXPECT_EQ(count_of(err, "WARNING (TEST-LIST) >> control bytes skipped"), 1) << err;
    EXPECT_EQ(count_of(err, "WARNING (TEST-LIST) >> line 3 is longer than 1023 characters"), 1) << err;
}

// "for" inside "for": each step of the outer ramp carries the inner ramp. Unbounded this line would
// give over a hundred million events in one frame; the frame's work stops at its bound, with one word,
// and a ramp in the next frame is whole again.
TEST_F(EventTest, NestedRampsStopAtTheWorkOfAFrame) {
    event_post(0, "mixer", "{for,0,10240,1,1000}{for,0,10240,1,1000}", 0, POST_DIRECT);
    event_post(5000, "after", nullptr, 0, POST_DIRECT);
    testing::internal::CaptureStderr();
    event_fire_due(1000000, nullptr, nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_count(), 2 + WORK_EVENTS_PER_FRAME);
    EXPECT_EQ(event_work_count(), WORK_EVENTS_PER_FRAME);
    EXPECT_EQ(count_of(err, "script > work limit"), 1) << err;
    event_work_new_frame();
    event_post(1000001, "fader", "{for,0,100,10,100}", 0, POST_DIRECT);
    event_fire_due(1000001, nullptr, nullptr);
    EXPECT_EQ(event_count(), 2 + WORK_EVENTS_PER_FRAME + 11);
    // The family goes with its events.
    event_list_clear();
    EXPECT_EQ(event_count(), 0);
    EXPECT_EQ(event_work_count(), 0);
}

// Over many frames the ramps of one line, nested ones included, stop at their own bound: the outer
// ramp's steps come a second apart, each bringing an inner ramp of 10241 events.
TEST_F(EventTest, NestedRampsOfOneLineStopAtTheirBound) {
    event_post(0, "mixer", "{for,0,10,1,10000}{for,0,10240,1,1000}", 0, POST_DIRECT);
    event_post(20000, "after", nullptr, 0, POST_DIRECT);
    testing::internal::CaptureStderr();
    for (int32_t now = 0; now <= 20000; now += 500) {
        event_work_new_frame();
        event_fire_due(now, nullptr, nullptr);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_count(), 2 + MACRO_EVENTS_PER_LINE);
    EXPECT_EQ(count_of(err, "the macros of one line gave 100000 events"), 1) << err;
    EXPECT_EQ(count_of(err, "work limit"), 0) << err;
}

TEST_F(EventTest, AFailedAllocationLeavesLaterRampsWhole) {
    mem_fail_next(1);
    testing::internal::CaptureStderr();
    event_post(0, "lost", nullptr, 0, POST_DIRECT);
    testing::internal::GetCapturedStderr();
    event_post(0, "fader", "{for,0,40,10,400}", 0, POST_DIRECT);
    event_fire_due(1000, nullptr, nullptr);
    EXPECT_EQ(event_dump(),
              (Dump{"0 fader=0 d", "100 fader=10 d", "200 fader=20 d", "300 fader=30 d", "400 fader=40 d"}));
}

TEST_F(EventTest, AFullDefineTableAndRedefinitionsAreLogged) {
    testing::internal::CaptureStderr();
    script_define_line("beat,500");
    script_define_line("beat,250"); // the first definition stays in use
    // Played again as they stand (a loop), the definitions take no entries and say nothing.
    for (int pass = 0; pass < DEFINE_CAPACITY; ++pass) {
        script_define_line("beat,500");
        script_define_line("beat,250");
    }
    EXPECT_EQ(DEFINE_COUNT, 2);
    for (int i = 1; i < DEFINE_CAPACITY + 10; ++i) script_define_add(("d" + std::to_string(i)).c_str(), i);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script_define_value("$beat"), 500);
    EXPECT_EQ(DEFINE_COUNT, DEFINE_CAPACITY);
    EXPECT_EQ(count_of(err, "$beat defined again (250); the first definition (500) stays in use"), 1) << err;
    EXPECT_EQ(count_of(err, "the define table is full (128 entries): $d127"), 1) << err;
    EXPECT_EQ(count_of(err, "define table is full"), 1) << err;
}

} // namespace
} // namespace tv
