// A show that loops with "goto": every pass plays the stretch again and does the same work, whatever
// the events of the stretch posted in the passes before (command lines, inserted scripts, triggers,
// macros); work that events post carries their depth and stops at its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/interpreter_fixture.h"

namespace tv::test {
namespace {

struct Played {
    int passes = 0;          // jumps of the clock back
    int32_t most_events = 0; // the longest the list was after a frame
    int32_t most_triggers = 0;
    std::string log;
};

class EventReplay : public InterpreterTest {
  protected:
    // Frames of `step` ms on the clock, as the frame loop runs them; `each` runs before every frame.
    static Played play(int frames, int32_t step, void (*each)() = nullptr) {
        Played p;
        testing::internal::CaptureStderr();
        for (int i = 0; i < frames; ++i) {
            FAKE_NOW += step;
            clock_update();
            clock_step_rate();
            if (each) each();
            const int32_t now = SHOW_TIME_MS;
            frame(now);
            if (SHOW_TIME_MS < now) ++p.passes;
            p.most_events = std::max(p.most_events, event_count());
            p.most_triggers = std::max(p.most_triggers, trigger_count());
        }
        p.log = testing::internal::GetCapturedStderr();
        return p;
    }
};

int lines_with(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text + "\n"); at != std::string::npos; at = log.find(text + "\n", at + 1))
        n += at == 0 || log[at - 1] == '\n';
    return n;
}

TEST_F(EventReplay, ALoopDoesTheSameWorkInEveryPass) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<const char*> lines; // each logged once a pass
        int32_t events_max;             // the list never holds more
    };
    const Case cases[] = {
        {"a command line that posts a command line",
         "00:00:00.000,source,down,picblur\n00:00:00.100,cmd,cmd,log,deep\n00:00:00.200,goto,00:00:00.100\n",
         {"deep"},
         5},
        {"a posted command line before a jump on the same line",
         "00:00:00.100,cmd,log,a;cmd,log,b;goto,00:00:00.100\n",
         {"a", "b"},
         6},
        {"an inserted script",
         "00:00:00.100,insert,part.tvs\n00:00:00.200,goto,00:00:00.100\n",
         {"inserted", "inserted later"},
         5},
        {"a time trigger armed in the stretch",
         "00:00:00.100,trigger,time,00:00:00.150,cmd,log,triggered\n00:00:00.200,goto,00:00:00.100\n",
         {"triggered"},
         4},
        {"a ramp", "00:00:00.100,log,{for,1,3,1,60}\n00:00:00.200,goto,00:00:00.100\n", {"1", "2", "3"}, 4},
        {"work of an event before the jump's target plays with its stretch",
         "00:00:00.050,cmd,+100,log,early\n00:00:00.200,goto,00:00:00.100\n",
         {"early"},
         3},
    };
    write_file("dat/part.tvs", "log,inserted\n+40,log,inserted later\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        load(c.script);
        const Played p = play(300, 30);
        ASSERT_GE(p.passes, 50);
        for (const char* line : c.lines) {
            const int n = lines_with(p.log, line);
            EXPECT_GE(n, p.passes) << line;
            EXPECT_LE(n, p.passes + 1) << line;
        }
        EXPECT_LE(p.most_events, c.events_max);
        EXPECT_LE(p.most_triggers, 1);
        EXPECT_TRUE(event_list_consistent());
    }
}

// A key trigger's work was set off by live input: it plays again with its stretch, once a pass, as
// the key itself would; the trigger armed in the stretch is armed once, not once more every pass.
TEST_F(EventReplay, WhatALiveKeySetOffPlaysAgainOnce) {
    load("00:00:00.100,trigger,key_down,a,log,key\n00:00:00.200,goto,00:00:00.100\n");
    static int frames = 0;
    frames = 0;
    const Played p = play(200, 30, [] {
        // The key goes down once, in the first pass.
        if (++frames == 6) {
            INPUT_EVENT.key = 'A';
            trigger_fire(TRIG_KEY_DOWN, trigger_check);
        }
    });
    ASSERT_GE(p.passes, 30);
    const int n = lines_with(p.log, "key");
    EXPECT_GE(n, p.passes);
    EXPECT_LE(n, p.passes + 1);
    EXPECT_EQ(p.most_triggers, 1);
    EXPECT_LE(p.most_events, 3);
}

// Each pass expands the macros of its stretch anew: a drawn number is drawn again.
TEST_F(EventReplay, ALoopDrawsItsNumbersAnew) {
    rand_seed(5);
    load("00:00:00.100,log,{rnd,1,1000}\n00:00:00.200,goto,00:00:00.100\n");
    const Played p = play(100, 30);
    ASSERT_GE(p.passes, 20);
    std::set<std::string> drawn;
    for (size_t at = 0, end; (end = p.log.find('\n', at)) != std::string::npos; at = end + 1)
        drawn.insert(p.log.substr(at, end - at));
    EXPECT_GT(drawn.size(), 10u);
}

// A piece's own work runs before the later pieces of its line; a jump ahead then skips what follows it.
TEST_F(EventReplay, ThePiecesOfALineRunInTheirOrder) {
    testing::internal::CaptureStderr();
    run(1000, "cmd,log,a;cmd,log,b;goto,+5000;log,c");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_with(err, "a"), 1);
    EXPECT_EQ(lines_with(err, "b"), 1);
    EXPECT_EQ(lines_with(err, "c"), 0);
    EXPECT_EQ(SHOW_TIME_MS.load(), 6000);
    EXPECT_EQ(event_dump(), (std::vector<std::string>{"1000 cmd=log,a;cmd,log,b;goto,+5000;log,c d",
                                                      "1000 log=a d", "1000 cmd=log,b d", "1000 log=b d",
                                                      "1000 goto=+5000 d", "1000 log=c d"}));
}

// Work carries the depth of the event that posted it, one more for each step, through command lines
// and triggers alike (and inserted scripts and macros); the deepest work is refused with one word.
TEST_F(EventReplay, WorkStopsAtItsDepth) {
    auto commands = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "cmd,";
        return s;
    };
    struct Case {
        std::string line;
        int32_t events; // in the list after the frame
        bool refused;
    };
    const Case cases[] = {
        {commands(16) + "log,x", 17, false},
        {commands(17) + "log,x", 17, true},
        {"trigger,time,0," + commands(15) + "log,x", 17, false},
        {"trigger,time,0," + commands(16) + "log,x", 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset();
        testing::internal::CaptureStderr();
        run(0, c.line);
        frame(0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(event_count(), c.events);
        EXPECT_EQ(count_of(err, "script > work depth"), c.refused ? 1 : 0) << err;
        EXPECT_EQ(lines_with(err, "x"), c.refused ? 0 : 1) << err;
        int32_t deepest = 0;
        for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
            deepest = std::max<int32_t>(deepest, e->depth);
        EXPECT_LE(deepest, WORK_DEPTH_MAX);
    }
}

} // namespace
} // namespace tv::test
