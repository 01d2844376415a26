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
    event_post(100, "a", "1", 0);
    event_post(300, "b", nullptr, 1);
    event_post(100, "c", "2", 0); // after the other event at 100
    event_post(50, "d", "", 0);   // older than all: becomes the oldest
    event_post(300, "e", "x", 0);
    event_post(200, "f", "y", 0);
    EXPECT_EQ(event_dump(), (Dump{"50 d=", "100 a=1", "100 c=2", "200 f=y", "300 b d", "300 e=x"}));
    EXPECT_STREQ(EVENT_FIRST->key, "d");
    EXPECT_EQ(event_find_time("c"), 100);
    EXPECT_EQ(event_find_time("zz"), -1);
}

TEST_F(EventTest, PostCopiesTexts) {
    char key[] = "key";
    char value[] = "value";
    event_post(0, key, value, 0);
    key[0] = value[0] = 'X';
    EXPECT_EQ(event_dump(), (Dump{"0 key=value"}));
}

TEST_F(EventTest, NothingIsPostedWhileRecordingIsOffOrNorecordIsSet) {
    EVENT_RECORDING = 0;
    event_post(0, "a", nullptr, 1);
    EVENT_RECORDING = 1;
    config_add_line("norecord");
    event_post(0, "b", nullptr, 0);
    EXPECT_EQ(event_count(), 0);
    // The script's own events still go in.
    EXPECT_EQ(event_append(5, "c", nullptr, 0), 1);
    EXPECT_EQ(event_count(), 1);
}

// Memory that runs out once loses the one event that could not be stored, with a word; recording
// goes on, so later ramps and deferred events are not lost for the rest of the show.
TEST_F(EventTest, AllocationFailureDropsOnlyTheEventThatFailed) {
    event_post(0, "a", nullptr, 0);
    mem_fail_next(1);
    testing::internal::CaptureStderr();
    event_post(10, "b", "v", 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Record ALLOC ERROR"), std::string::npos) << err;
    EXPECT_EQ(EVENT_RECORDING, 1);
    event_post(20, "c", nullptr, 0);
    EXPECT_EQ(event_dump(), (Dump{"0 a", "20 c"}));
}

TEST_F(EventTest, AppendKeepsFileOrder) {
    event_append(500, "a", nullptr, 0);
    event_append(100, "b", nullptr, 0);
    event_post(300, "c", nullptr, 0); // walks from the newest end: stops after b
    EXPECT_EQ(event_dump(), (Dump{"500 a", "100 b", "300 c"}));
}

TEST_F(EventTest, MarkDoneAndPending) {
    for (int t : {100, 200, 300}) event_post(t, "k", nullptr, 0);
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
        event_post(100, "a", nullptr, 0);
        event_post(200, "b", nullptr, 0);
        event_post(300, "c", nullptr, 0);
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
    event_post(150, "e", nullptr, 0);
    EXPECT_EQ(event_dump(), (Dump{"100 b", "150 e", "200 d"}));
}

} // namespace
} // namespace tv
