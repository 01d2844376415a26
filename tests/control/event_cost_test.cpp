// The event list's cost, counted in visited events: firing follows the due events and inserting the
// live events, whatever the length of the list; and the cursor that makes it so stays right through
// "goto", cuts, inserts and lists out of time order, checked against the plain rules step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/random.h"
#include "control/event.h"
#include "control/event_fixture.h"

namespace tv {
namespace {

std::vector<std::string> FIRED;

void record(Event* e) {
    FIRED.push_back(std::to_string(e->time_ms) + " " + e->key);
}

// A long script still to come: n events 10 ms apart from 10 s on.
void long_script(int32_t n) {
    for (int32_t i = 0; i < n; ++i) event_append(10000 + 10 * i, "nop", nullptr, 0);
}

TEST_F(EventTest, FiringCostsTheDueEventsNotTheList) {
    // In time order, and as the default show's script is: its times go back four times (runs of their
    // own), with the long script after them.
    for (int backwards : {0, 4}) {
        SCOPED_TRACE(backwards);
        event_list_clear();
        for (int r = 0; r <= backwards; ++r)
            for (int32_t t = 0; t < 2000; t += 100) event_append(t + 50 * r, "early", nullptr, 0);
        long_script(100000);
        EXPECT_EQ(event_runs(), backwards + 1);
        uint64_t most = 0;
        size_t fired = 0;
        for (int32_t now = 0; now <= 12000; now += 20) {
            uint64_t before = EVENT_VISITS;
            FIRED.clear();
            event_fire_due(now, nullptr, record);
            fired += FIRED.size();
            // The due events, the leading done ones passed once, and a step or two per run.
            most = std::max<uint64_t>(most, EVENT_VISITS - before - 2 * FIRED.size());
        }
        EXPECT_EQ(fired, size_t(20 * (backwards + 1) + 201));
        EXPECT_LE(most, uint64_t(3 * (backwards + 1)));
        // A live event finds its place in a few steps too.
        uint64_t before = EVENT_VISITS;
        event_post(12000, "live", nullptr, 1, POST_DIRECT);
        EXPECT_LE(EVENT_VISITS - before, uint64_t(backwards + 4));
        EXPECT_TRUE(event_list_consistent());
    }
}

TEST_F(EventTest, LiveEventsAndTheRecorderInsertInAFewSteps) {
    long_script(100000);
    event_fire_due(10500, nullptr, nullptr);
    // A frame's changes (done, at the current time) and a ramp's later steps (pending, increasing).
    uint64_t before = EVENT_VISITS;
    for (int i = 0; i < 94; ++i) event_post(10500, "mixer", "x,1", 1, POST_DIRECT);
    for (int i = 1; i <= 50; ++i) event_post(10500 + 3 * i, "fader", nullptr, 0, POST_DIRECT);
    EXPECT_LE(EVENT_VISITS - before, uint64_t(3 * (94 + 50)));
    EXPECT_EQ(event_count(), 100000 + 94 + 50);
    EXPECT_TRUE(event_list_consistent());
}

TEST_F(EventTest, EventsOfOneTimeInsertInAFewSteps) {
    // A ramp without a duration posts all its steps at one time, into an empty list or after a script.
    for (int32_t script : {0, 1000}) {
        SCOPED_TRACE(script);
        event_list_clear();
        long_script(script);
        uint64_t before = EVENT_VISITS;
        for (int i = 0; i < 20000; ++i) event_post(5000, "mixer", "x,1", 0, POST_DIRECT);
        EXPECT_LE(EVENT_VISITS - before, uint64_t(3 * 20000));
        EXPECT_EQ(event_count(), script + 20000);
        EXPECT_TRUE(event_list_consistent());
    }
}

// The plain rules of the list, kept in a vector from the oldest to the newest: the reference the
// list with its cursor and hints must agree with after every step.
struct Plain {
    int32_t time;
    std::string key;
    bool done;
};
std::vector<Plain> PLAIN;

void plain_post(int32_t t, const std::string& key, bool done) {
    size_t stop = PLAIN.size(); // walking from the newest end
    while (stop > 0 && PLAIN[stop - 1].time > t) --stop;
    PLAIN.insert(PLAIN.begin() + long(stop), Plain{t, key, done});
}

std::vector<std::string> plain_fire(int32_t now) {
    std::vector<std::string> fired;
    for (Plain& p : PLAIN)
        if (!p.done && p.time <= now) {
            p.done = true;
            fired.push_back(std::to_string(p.time) + " " + p.key);
        }
    return fired;
}

std::vector<std::string> plain_dump() {
    std::vector<std::string> out;
    for (const Plain& p : PLAIN) out.push_back(std::to_string(p.time) + " " + p.key + (p.done ? " d" : ""));
    return out;
}

TEST_F(EventTest, TheCursorAgreesWithThePlainRulesThroughEveryOperation) {
    for (int round = 0; round < 6; ++round) {
        const int sorted_only = round % 2;
        SCOPED_TRACE(sorted_only ? "in time order" : "with appends out of order");
        event_list_clear();
        PLAIN.clear();
        rand_seed(uint32_t(7 + round));
        int32_t now = 0;
        for (int step = 0; step < 3000; ++step) {
            const int op = rand_next() % 100;
            const int32_t t = now - 400 + rand_next() % 1200;
            const std::string key = "k" + std::to_string(step);
            if (op < 40) {
                const bool done = rand_next() % 4 == 0;
                event_post(t, key.c_str(), nullptr, done ? 1 : 0, POST_DIRECT);
                plain_post(t, key, done);
            } else if (op < 75) {
                now += rand_next() % 60;
                FIRED.clear();
                event_fire_due(now, nullptr, record);
                ASSERT_EQ(FIRED, plain_fire(now)) << step;
            } else if (op < 80 && !sorted_only) {
                event_append(t, key.c_str(), nullptr, 0);
                PLAIN.push_back(Plain{t, key, false});
            } else if (op < 84) {
                // "goto" back: the events from there on are to come again.
                const int32_t to = now - rand_next() % 500;
                event_mark_pending_from(to);
                event_mark_done_until(to - 1);
                for (Plain& p : PLAIN) p.done = p.time < to;
                now = to;
            } else if (op < 88) {
                const int32_t cut = now + rand_next() % 300;
                event_cut_after(cut);
                PLAIN.erase(
                    std::remove_if(PLAIN.begin(), PLAIN.end(), [&](const Plain& p) { return p.time > cut; }),
                    PLAIN.end());
            } else if (op < 89) {
                event_list_clear();
                PLAIN.clear();
            } else {
                event_mark_done_until(t);
                for (Plain& p : PLAIN) p.done = p.done || p.time <= t;
            }
            ASSERT_EQ(event_dump(), plain_dump()) << step;
            ASSERT_TRUE(event_list_consistent()) << step;
        }
    }
}

} // namespace
} // namespace tv
