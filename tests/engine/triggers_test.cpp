#include "engine/triggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpreter_fixture.h"
#include "platform/input_hooks.h"

namespace tv::test {
namespace {

using TriggerTest = InterpreterTest;

// The values of the "log" events the triggers posted, oldest first.
std::vector<std::string> posted_logs() {
    std::vector<std::string> out;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::string(e->key) == "log") out.push_back(e->value ? e->value : "<none>");
    return out;
}

TEST_F(TriggerTest, TimeTriggersFireOnceAtTheirTime) {
    struct Case {
        const char* when;
        int32_t at;
    };
    for (const Case& c : {Case{"00:00:10.000", 10000}, Case{"10000", 10000}, Case{"250", 250}}) {
        reset();
        run(0, std::string("trigger,time,") + c.when + ",log,x,y");
        EXPECT_EQ(trigger_count(), 1) << c.when;
        // Frames of 20 ms up to well after the time: the event is posted once, at the first frame
        // at or after it, and runs in that same frame.
        int fired_at = -1, posted = 0;
        for (int32_t now = 0; now <= c.at + 200; now += 20) {
            frame(now);
            for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
                if (std::string(e->key) == "log" && e->time_ms == now) {
                    ++posted;
                    fired_at = now;
                    EXPECT_STREQ(e->value, "x,y");
                    EXPECT_EQ(e->done, 1);
                }
        }
        EXPECT_EQ(posted, 1) << c.when;
        EXPECT_EQ(fired_at, (c.at + 19) / 20 * 20) << c.when;
        EXPECT_EQ(TRIGGER_FIRST->done, 1) << c.when; // spent, still in the list
        EXPECT_EQ(trigger_count(), 1) << c.when;
    }
}

TEST_F(TriggerTest, OtherKindsFireEachTimeAndStayArmed) {
    run(0, "trigger,module_instrument,3,log,instrument");
    run(0, "trigger,module_position,2,16,log,position");
    run(0, "trigger,key_down,a,log,key");
    run(0, "trigger,joy_button_down,3,log,pressed");
    run(0, "trigger,joy_button_up,3,log,released");
    run(0, "trigger,key_up,a,log,never");
    ASSERT_EQ(trigger_count(), 6);

    // The instrument starts twice; another slot fires nothing. The trigger clears the fired byte.
    run(100, "module_instrument,3,on");
    EXPECT_EQ(TRACKER_INSTRUMENTS[3].fired, 0);
    run(100, "module_instrument,4,on");
    run(100, "module_instrument,3,on");
    // The song position: only the announced one.
    run(100, "module_position,2,16");
    run(100, "module_position,2,17");
    run(100, "module_position,2,16");
    EXPECT_EQ(posted_logs(), (std::vector<std::string>{"instrument", "instrument", "position", "position"}));
    event_list_clear();

    // Keys as the key processing fires them, upper or lower case alike.
    for (uint8_t key : {uint8_t('A'), uint8_t('B'), uint8_t('A')}) {
        INPUT_EVENT.key = key;
        INPUT_HOOKS.trigger_fire(TRIGGER_KEY_DOWN);
    }
    EXPECT_EQ(posted_logs(), (std::vector<std::string>{"key", "key"}));
    event_list_clear();

    // A button fires in the frame it went down or up, not while it is held.
    const int states[] = {1, 0, 0, 2, 0, 1};
    for (int s : states) {
        JOY_BUTTON_STATE[2] = s;
        INPUT_HOOKS.trigger_fire(TRIGGER_JOY_DOWN);
        INPUT_HOOKS.trigger_fire(TRIGGER_JOY_UP);
    }
    JOY_BUTTON_STATE[2] = 0;
    JOY_BUTTON_STATE[4] = 1; // another button
    INPUT_HOOKS.trigger_fire(TRIGGER_JOY_DOWN);
    EXPECT_EQ(posted_logs(), (std::vector<std::string>{"pressed", "released", "pressed"}));
    for (const Trigger* t = TRIGGER_FIRST; t != TRIGGER_TAIL; t = t->next) EXPECT_EQ(t->done, 0) << t->text;
}

TEST_F(TriggerTest, RemovalDisarmsOrUnlinksTheMatchingTriggers) {
    run(0, "trigger,key_down,a,log,first");
    run(0, "trigger,key_down,b,log,other");
    run(0, "trigger,key_down,a,log,second");
    run(0, "trigger,key_down,a,log,third");
    run(0, "trigger,module_instrument,1,log,one");
    run(0, "trigger,module_instrument,2,log,two");
    run(0, "trigger,module_position,4,0,log,p40");
    run(0, "trigger,module_position,4,1,log,p41");

    // The oldest key trigger on 'a' goes, held in the fixed first record; the others stay.
    testing::internal::CaptureStderr();
    run(10, "trigger_remove,key_down,A");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("trigger > removed key_down,a,log,first"),
              std::string::npos);
    EXPECT_EQ(trigger_count(), 7);
    EXPECT_STREQ(TRIGGER_FIRST->text, "b,log,other");
    run(10, "trigger_remove,key_down,a");
    EXPECT_EQ(trigger_count(), 6);
    INPUT_EVENT.key = 'A';
    trigger_fire(TRIG_KEY_DOWN, trigger_check);
    EXPECT_EQ(posted_logs(), (std::vector<std::string>{"third"}));
    event_list_clear();

    run(20, "trigger_remove,module_instrument,2");
    run(20, "trigger_remove,module_position,4,1");
    run(20, "trigger_remove,time,0"); // time triggers are not removed
    run(30, "module_instrument,1,on");
    run(30, "module_instrument,2,on");
    run(30, "module_position,4,1");
    run(30, "module_position,4,0");
    EXPECT_EQ(posted_logs(), (std::vector<std::string>{"one", "p40"}));
}

TEST_F(TriggerTest, BadArgumentsAreRefusedWithTheirMessages) {
    struct Case {
        const char* line;
        const char* message;
        int32_t armed; // triggers in the list afterwards
        uint8_t done;  // of the newest one after a time-trigger check
    };
    const Case cases[] = {
        {"trigger,banana,1,log,x", "trigger: unknown type 'banana'", 0, 0},
        {"trigger,time", "!! error insert trigger", 0, 0},
        {"trigger", "!! error insert trigger", 0, 0},
        {"trigger_remove,key_down", "!! error trigger remove", 0, 0},
        {"trigger,time,,log,x", "bad trigger data", 1, 1},
        {"trigger,module_instrument,,log,x", "", 1, 0},
    };
    for (const Case& c : cases) {
        reset();
        testing::internal::CaptureStderr();
        run(0, c.line);
        frame(20);
        std::string err = testing::internal::GetCapturedStderr();
        if (c.message[0]) {
            EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
        }
        EXPECT_EQ(trigger_count(), c.armed) << c.line;
        if (c.armed) {
            EXPECT_EQ(TRIGGER_TAIL->prev->done, c.done) << c.line;
        }
    }
    // An empty instrument slot field spends the trigger the first time it is checked.
    testing::internal::CaptureStderr();
    run(30, "module_instrument,0,on");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad trigger data"), std::string::npos);
    EXPECT_EQ(TRIGGER_FIRST->done, 1);
}

TEST_F(TriggerTest, AConditionWithoutAValuePostsTheEventWithNone) {
    run(0, "trigger,time,100,end");
    run(0, "trigger,time,100,");
    frame(100);
    EXPECT_EQ(QUIT_STATE.load(), 2);
    // The trigger with an empty key stays armed and never fires.
    EXPECT_EQ(TRIGGER_FIRST->done, 1);
    EXPECT_EQ(TRIGGER_FIRST->next->done, 0);
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::string(e->key) == "end") {
            EXPECT_EQ(e->value, nullptr);
        }
}

TEST_F(TriggerTest, UnlinkKeepsTheListWholeAndRefusesStrangers) {
    trigger_add(0, "key_up", "a,log,1");
    trigger_add(0, "key_up", "b,log,2");
    Trigger stranger{};
    EXPECT_EQ(trigger_unlink(&stranger), -1);
    EXPECT_EQ(trigger_unlink(TRIGGER_TAIL), -1); // the spare is no trigger
    EXPECT_EQ(trigger_unlink(nullptr), -1);
    EXPECT_EQ(trigger_count(), 2);
    EXPECT_EQ(trigger_unlink(TRIGGER_FIRST), 0);
    EXPECT_STREQ(TRIGGER_FIRST->text, "b,log,2");
    EXPECT_EQ(TRIGGER_FIRST->next, TRIGGER_TAIL);
    EXPECT_EQ(TRIGGER_TAIL->prev, TRIGGER_FIRST);
    EXPECT_EQ(trigger_unlink(TRIGGER_FIRST), 1);
    EXPECT_EQ(TRIGGER_TAIL, TRIGGER_FIRST);
    EXPECT_EQ(TRIGGER_FIRST->type, TRIG_NONE);
    // The emptied list takes new triggers again, and a middle one unlinks.
    trigger_add(5, "key_up", "c,log,3");
    trigger_add(6, "key_up", "d,log,4");
    trigger_add(7, "key_up", "e,log,5");
    EXPECT_EQ(trigger_unlink(TRIGGER_FIRST->next), 0);
    EXPECT_EQ(trigger_count(), 2);
    EXPECT_STREQ(TRIGGER_FIRST->next->text, "e,log,5");
    EXPECT_EQ(TRIGGER_FIRST->next->owner_time, 7);
    EXPECT_EQ(TRIGGER_TAIL->prev, TRIGGER_FIRST->next);
}

} // namespace
} // namespace tv::test
