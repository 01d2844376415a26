#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/event.h"
#include "control/event_fixture.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;

std::vector<std::string> FIRED;
int32_t NOW = 0;

void record(const Event* e) {
    FIRED.push_back(std::to_string(e->time_ms) + " " + e->key +
                    (e->value ? std::string("=") + e->value : ""));
}

// Takes the "set" events, as the interpreter's filter does.
int take_set(Event* e) {
    if (std::strcmp(e->key, "set") != 0) return 0;
    FIRED.push_back(std::string("filtered ") + e->key);
    return 1;
}

void handle(Event* e) {
    record(e);
    if (std::strcmp(e->key, "echo") == 0)
        event_post(NOW, "now", nullptr, 0, POST_DIRECT); // reached in this walk
    if (std::strcmp(e->key, "later") == 0)
        event_post(NOW + 1, "next", nullptr, 0, POST_DIRECT); // not yet due
    if (std::strcmp(e->key, "older") == 0) {
        event_post(NOW - 1000, "old", nullptr, 0, POST_DIRECT); // older than every event
        FIRED.push_back(std::string("still ") + e->key);
    }
    if (std::strcmp(e->key, "back") == 0) event_mark_pending_from(std::atoi(e->value)); // as "goto" back does
    if (std::strcmp(e->key, "cut") == 0) event_cut_after(std::atoi(e->value));
    if (std::strcmp(e->key, "clear") == 0) event_list_clear();
    if (std::strcmp(e->key, "cut") == 0 || std::strcmp(e->key, "clear") == 0) {
        // The visited event stays readable after its own deletion.
        FIRED.push_back(std::string("still ") + e->key);
        event_post(NOW, "after", nullptr, 0, POST_DIRECT);
    }
}

class EventFireTest : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        FIRED.clear();
    }
    void fire(int32_t now) {
        NOW = now;
        event_fire_due(now, take_set, handle);
    }
};

TEST_F(EventFireTest, FiresDueEventsInOrderThroughTheFilter) {
    event_post(200, "b", "2", 0, POST_DIRECT);
    event_post(100, "a", "1", 0, POST_DIRECT);
    event_post(100, "set", "str,x,y", 0, POST_DIRECT);
    event_post(150, "done", nullptr, 1, POST_DIRECT);
    event_post(300, "c", nullptr, 0, POST_DIRECT);
    fire(200);
    EXPECT_EQ(FIRED, (Dump{"100 a=1", "filtered set", "200 b=2"}));
    EXPECT_EQ(event_dump(), (Dump{"100 a=1 d", "100 set=str,x,y d", "150 done d", "200 b=2 d", "300 c"}));
    FIRED.clear();
    fire(250);
    EXPECT_TRUE(FIRED.empty());
    fire(300);
    EXPECT_EQ(FIRED, (Dump{"300 c"}));
}

TEST_F(EventFireTest, TheHandlerGetsTheExpandedValueAndRampStepsFireLater) {
    event_post(0, "mixer", "blur,{for,0,20,10,100}", 0, POST_DIRECT);
    event_post(0, "set", "{rnd,1,1}", 0, POST_DIRECT); // taken by the filter before any expansion
    fire(0);
    EXPECT_EQ(FIRED, (Dump{"0 mixer=blur,0", "filtered set"}));
    EXPECT_EQ(event_dump(),
              (Dump{"0 mixer=blur,0 d", "0 set={rnd,1,1} d", "50 mixer=blur,10", "100 mixer=blur,20"}));
    fire(100);
    EXPECT_EQ(FIRED, (Dump{"0 mixer=blur,0", "filtered set", "50 mixer=blur,10", "100 mixer=blur,20"}));
}

TEST_F(EventFireTest, VisitsTheWholeUnsortedList) {
    event_append(500, "late", nullptr, 0);
    event_append(100, "early", nullptr, 0);
    fire(200);
    EXPECT_EQ(FIRED, (Dump{"100 early"}));
}

// What a handler posts for the time of its event goes right after that event, before the events of that
// time still to come, so that the work of an event runs where the event stands; later times keep their
// order.
TEST_F(EventFireTest, EventsPostedByTheHandlerForItsTimeFireRightAfterIt) {
    event_post(100, "echo", nullptr, 0, POST_DIRECT);
    event_post(100, "later", nullptr, 0, POST_DIRECT);
    event_post(100, "echo", nullptr, 0, POST_DIRECT);
    fire(100);
    EXPECT_EQ(FIRED, (Dump{"100 echo", "100 now", "100 later", "100 echo", "100 now"}));
    EXPECT_EQ(event_dump(),
              (Dump{"100 echo d", "100 now d", "100 later d", "100 echo d", "100 now d", "101 next"}));
    EXPECT_TRUE(event_list_consistent());
    // Events posted outside a walk keep their order of posting.
    event_post(100, "outside", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(event_dump().back(), "101 next");
    EXPECT_EQ(event_dump()[5], "100 outside");
}

TEST_F(EventFireTest, AHandlerMayDeleteTheEventItVisits) {
    const char* const keys[] = {"cut", "clear"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        event_list_clear();
        FIRED.clear();
        event_post(50, "a", nullptr, 0, POST_DIRECT);
        event_post(100, key, "60", 0, POST_DIRECT);
        event_post(100, "b", nullptr, 0, POST_DIRECT);
        event_post(300, "c", nullptr, 0, POST_DIRECT);
        fire(100);
        // The event posted after the deletion still fires in the same walk.
        EXPECT_EQ(FIRED, (Dump{"50 a", std::string("100 ") + key + "=60", std::string("still ") + key,
                               "100 after"}));
        if (std::strcmp(key, "cut") == 0)
            EXPECT_EQ(event_dump(), (Dump{"50 a d", "100 after d"}));
        else
            EXPECT_EQ(event_dump(), (Dump{"100 after d"}));
    }
}

TEST_F(EventFireTest, AHandlerMayDeleteTheFixedOldestEvent) {
    // The visited event is the fixed record itself, or moves into it when the record's own event goes.
    const Dump before[] = {{}, {"a"}};
    for (const Dump& older : before) {
        event_list_clear();
        FIRED.clear();
        for (const std::string& key : older) event_post(100, key.c_str(), nullptr, 0, POST_DIRECT);
        event_post(100, "cut", "0", 0, POST_DIRECT);
        event_post(200, "x", nullptr, 0, POST_DIRECT);
        fire(100);
        Dump fired = {"100 cut=0", "still cut", "100 after"};
        if (!older.empty()) fired.insert(fired.begin(), "100 a");
        EXPECT_EQ(FIRED, fired);
        EXPECT_EQ(event_dump(), (Dump{"100 after d"}));
    }
}

TEST_F(EventFireTest, AnEventPostedOlderThanAllStillFiresInTheSameWalk) {
    event_post(100, "older", nullptr, 0, POST_DIRECT);
    fire(100);
    EXPECT_EQ(FIRED, (Dump{"100 older", "still older", "-900 old"}));
    EXPECT_EQ(event_dump(), (Dump{"-900 old d", "100 older d"}));
}

// Many copies of one jump back (inserted scripts that each hold it) at the same time: the first one
// ends the walk, so a frame replays the list once, not once per copy; what the old time made due
// waits for the new time.
TEST_F(EventFireTest, AJumpBackEndsTheWalk) {
    event_post(100, "a", nullptr, 0, POST_DIRECT);
    for (int i = 0; i < 3; ++i) event_post(300, "back", "0", 0, POST_DIRECT);
    event_post(300, "b", nullptr, 0, POST_DIRECT);
    fire(300);
    EXPECT_EQ(FIRED, (Dump{"100 a", "300 back=0"}));
    EXPECT_EQ(event_dump(), (Dump{"100 a", "300 back=0", "300 back=0", "300 back=0", "300 b"}));
    FIRED.clear();
    fire(100);
    EXPECT_EQ(FIRED, (Dump{"100 a"}));
    FIRED.clear();
    // A walk without a jump fires on as before.
    event_post(400, "c", nullptr, 0, POST_DIRECT);
    event_mark_done_until(300);
    fire(400);
    EXPECT_EQ(FIRED, (Dump{"400 c"}));
}

} // namespace
} // namespace tv
