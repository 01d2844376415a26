#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/mem.h"
#include "control/event.h"
#include "control/event_fixture.h"

namespace tv {
namespace {

using Dump = std::vector<std::string>;

TEST_F(EventTest, StartsEmpty) {
    EXPECT_EQ(EVENT_HEAD, EVENT_FIRST);
    EXPECT_EQ(event_count(), 0);
    EXPECT_EQ(event_find_time("start"), -1);
}

TEST_F(EventTest, PostKeepsTimeOrderAndPostingOrderForEqualTimes) {
    event_post(100, "a", "1", 0, POST_DIRECT);
    event_post(300, "b", nullptr, 1, POST_DIRECT);
    event_post(100, "c", "2", 0, POST_DIRECT); // after the other event at 100
    event_post(50, "d", "", 0, POST_DIRECT);   // older than all: becomes the oldest
    event_post(300, "e", "x", 0, POST_DIRECT);
    event_post(200, "f", "y", 0, POST_DIRECT);
    EXPECT_EQ(event_dump(), (Dump{"50 d=", "100 a=1", "100 c=2", "200 f=y", "300 b d", "300 e=x"}));
    EXPECT_STREQ(EVENT_FIRST->key, "d");
    EXPECT_EQ(event_find_time("c"), 100);
    EXPECT_EQ(event_find_time("zz"), -1);
}

// An event carries the origin it was posted with: its depth and source time, and its source posts it
// again on replay only when it is work (depth above 0) that says so. Only work counts as work.
TEST_F(EventTest, APostKeepsItsOrigin) {
    struct Case {
        const char* name;
        PostOrigin origin;
        bool first; // posted with event_post_first
        uint8_t depth;
        uint8_t reposted;
        int32_t work;
    };
    const Case cases[] = {
        {"direct", POST_DIRECT, false, 0, 0, 0},
        {"direct, though said reposted", {0, 300, 1}, false, 0, 0, 0},
        {"the work of an event", post_work_origin(0, 300), false, 1, 1, 1},
        {"live work of a deep event", post_work_origin(3, 300, 0), false, 4, 0, 1},
        {"work found done before its time", post_work_origin(0, 300), true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        event_post(500, "a", nullptr, 0, POST_DIRECT);
        if (c.first)
            event_post_first(500, "k", nullptr, 1, c.origin);
        else
            event_post(500, "k", nullptr, 0, c.origin);
        const Event* e = c.first ? EVENT_FIRST : EVENT_HEAD->next;
        EXPECT_STREQ(e->key, "k");
        EXPECT_EQ(e->depth, c.depth);
        EXPECT_EQ(e->reposted, c.reposted);
        EXPECT_EQ(e->source_ms, c.origin.source_ms);
        EXPECT_EQ(event_work_count(), c.work);
    }
}

// The work of an event is one step deeper, at the event's time; past the deepest work the depth
// stays one above it, where every post is refused.
TEST_F(EventTest, TheWorkOfAnEventIsOneStepDeeperAtItsTime) {
    for (const uint8_t depth : {uint8_t{0}, uint8_t{WORK_DEPTH_MAX}, uint8_t{WORK_DEPTH_MAX + 1}}) {
        SCOPED_TRACE(int{depth});
        Event e{};
        e.time_ms = 700;
        e.depth = depth;
        const PostOrigin work = event_work_origin(&e);
        EXPECT_EQ(work.depth, depth == 0 ? 1 : WORK_DEPTH_MAX + 1);
        EXPECT_EQ(work.source_ms, 700);
        EXPECT_EQ(work.reposted, 1);
    }
    testing::internal::CaptureStderr();
    event_post(0, "deep", nullptr, 0, post_work_origin(WORK_DEPTH_MAX, 0));
    event_post_first(0, "deep", nullptr, 1, post_work_origin(WORK_DEPTH_MAX, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(event_count(), 0);
    EXPECT_NE(err.find("script > work depth"), std::string::npos) << err;
}

TEST_F(EventTest, PostCopiesTexts) {
    char key[] = "key";
    char value[] = "value";
    event_post(0, key, value, 0, POST_DIRECT);
    key[0] = value[0] = 'X';
    EXPECT_EQ(event_dump(), (Dump{"0 key=value"}));
}

TEST_F(EventTest, NothingIsPostedWhileRecordingIsOffOrNorecordIsSet) {
    EVENT_RECORDING = 0;
    event_post(0, "a", nullptr, 1, POST_DIRECT);
    EVENT_RECORDING = 1;
    config_add_line("norecord");
    event_post(0, "b", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(event_count(), 0);
    // The script's own events still go in.
    EXPECT_EQ(event_append(5, "c", nullptr, 0), 1);
    EXPECT_EQ(event_count(), 1);
}

// Memory that runs out once loses the one event that could not be stored, with a word; recording
// goes on, so later ramps and deferred events are not lost for the rest of the show.
TEST_F(EventTest, AllocationFailureDropsOnlyTheEventThatFailed) {
    event_post(0, "a", nullptr, 0, POST_DIRECT);
    mem_fail_next(1);
    testing::internal::CaptureStderr();
    event_post(10, "b", "v", 0, POST_DIRECT);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Record ALLOC ERROR"), std::string::npos) << err;
    EXPECT_EQ(EVENT_RECORDING, 1);
    event_post(20, "c", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(event_dump(), (Dump{"0 a", "20 c"}));
}

TEST_F(EventTest, AppendKeepsFileOrder) {
    event_append(500, "a", nullptr, 0);
    event_append(100, "b", nullptr, 0);
    event_post(300, "c", nullptr, 0, POST_DIRECT); // walks from the newest end: stops after b
    EXPECT_EQ(event_dump(), (Dump{"500 a", "100 b", "300 c"}));
}

TEST_F(EventTest, MarkDoneAndPending) {
    for (int t : {100, 200, 300}) event_post(t, "k", nullptr, 0, POST_DIRECT);
    event_mark_done_until(200);
    EXPECT_EQ(event_dump(), (Dump{"100 k d", "200 k d", "300 k"}));
    event_mark_pending_from(200);
    EXPECT_EQ(event_dump(), (Dump{"100 k d", "200 k", "300 k"}));
}

struct CutCase {
    int32_t t;
    Dump left;
};

TEST_F(EventTest, CutAfterDeletesLaterEvents) {
    const CutCase cases[] = {
        {250, {"100 a", "200 b"}},
        {200, {"100 a", "200 b"}},
        {99, {}},
        {400, {"100 a", "200 b", "300 c"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.t);
        event_list_clear();
        event_post(100, "a", nullptr, 0, POST_DIRECT);
        event_post(200, "b", nullptr, 0, POST_DIRECT);
        event_post(300, "c", nullptr, 0, POST_DIRECT);
        event_cut_after(c.t);
        EXPECT_EQ(event_dump(), c.left);
    }
    // An unsorted list is cut by time everywhere, the fixed oldest record included.
    event_list_clear();
    event_append(500, "a", nullptr, 0);
    event_append(100, "b", nullptr, 0);
    event_append(600, "c", nullptr, 0);
    event_append(200, "d", nullptr, 0);
    event_cut_after(300);
    EXPECT_EQ(event_dump(), (Dump{"100 b", "200 d"}));
    event_post(150, "e", nullptr, 0, POST_DIRECT);
    EXPECT_EQ(event_dump(), (Dump{"100 b", "150 e", "200 d"}));
}

} // namespace
} // namespace tv
