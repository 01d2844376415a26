// Key routing: row names, delivery to the rows, the recorded key events and the end-of-frame clear.
#include "engine/key_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/show_time.h"
#include "control/event_fixture.h"
#include "engine/event_dispatch.h"
#include "engine/row_actions.h"
#include "engine/row_events.h"
#include "mixer/mixer_fixture.h"
#include "platform/input_devices.h"

namespace tv::test {
namespace {

class KeyRouting : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        MODULE_PFX_DISPATCH = fake_pfx_dispatch;
        INPUT_EVENT = InputEvent{};
        CURRENT_ROW = 0;
        SHOW_TIME_MS = 2000;
        clear_calls();
    }
    static void clear_calls() {
        for (auto& m : FAKES) m.calls.clear();
        PFX.calls.clear();
    }
    // Rows whose module got an input command, in order, with the key each saw.
    static std::vector<std::string> inputs() {
        std::vector<std::string> out;
        for (int k = 0; k < 4; ++k)
            for (const FakeCall& c : FAKES[k].calls)
                if (c.command == MODCMD_INPUT)
                    out.push_back(std::to_string(c.layer) + ":" + std::string(1, char(c.key)) + ":t" +
                                  std::to_string(c.input_type) + (c.lctrl ? ":lctrl" : "") +
                                  (c.shift ? ":shift" : ""));
        return out;
    }
    static void key(int32_t row, uint8_t vk, int32_t scan, const char* mods = "") {
        INPUT_EVENT = InputEvent{};
        const std::string m = mods;
        INPUT_EVENT.type = INPUT_KEY_DOWN;
        INPUT_EVENT.key = vk;
        INPUT_EVENT.code = scan;
        INPUT_EVENT.lctrl = m.find('l') != std::string::npos;
        INPUT_EVENT.rctrl = m.find('r') != std::string::npos;
        INPUT_EVENT.lalt = m.find('a') != std::string::npos;
        INPUT_EVENT.shift = m.find('s') != std::string::npos;
        INPUT_EVENT.ctrl = INPUT_EVENT.lctrl || INPUT_EVENT.rctrl;
        INPUT_EVENT.alt = INPUT_EVENT.lalt;
        CURRENT_ROW = row;
    }
    static void dispatch(const char* k, const char* value) {
        Event e{};
        e.key = const_cast<char*>(k);
        e.value = const_cast<char*>(value);
        event_dispatch(&e);
    }
};

// The words each caller takes: the key events every word at the fixed places, "state" the channels
// and "all", "source", "posteffect" and "combo" the channels by the names the rows carry.
TEST_F(KeyRouting, RowWordsAndRowNames) {
    constexpr uint8_t STATE = ROW_WORDS_CHANNELS | ROW_WORDS_ALL;
    constexpr uint8_t NAMED = ROW_WORDS_CHANNELS | ROW_WORDS_CARRIED;
    const struct {
        const char* text;
        int32_t keys, state, named;
    } cases[] = {{"down", 0, 0, 0},     {"s1", 0, 0, 0},       {"up", 1, 1, 1},      {"s2", 1, 1, 1},
                 {"right", 2, 2, 2},    {"s3", 2, 2, 2},       {"master", 3, 3, 3},  {"mst", 3, 3, 3},
                 {"downup", 4, -1, -1}, {"updown", 4, -1, -1}, {"s1s2", 4, -1, -1},  {"all", 32, 32, -1},
                 {"tool", -1, -1, -1},  {"tl", -1, -1, -1},    {"Down", -1, -1, -1}, {"", -1, -1, -1},
                 {"0", -1, -1, -1},     {"down ", -1, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(keys_parse_row(c.text, ROW_WORDS_KEYS), c.keys) << c.text;
        EXPECT_EQ(keys_parse_row(c.text, STATE), c.state) << c.text;
        EXPECT_EQ(keys_parse_row(c.text, NAMED), c.named) << c.text;
    }
    // After a swap of rows 0 and 1 their names are on the other row: the named callers follow them,
    // the key events keep the places their recorded rows were written at.
    mixer_swap_slots();
    for (const char* down : {"down", "s1"}) {
        EXPECT_EQ(keys_parse_row(down, NAMED), 1) << down;
        EXPECT_EQ(keys_parse_row(down, ROW_WORDS_KEYS), 0) << down;
    }
    EXPECT_EQ(keys_parse_row("s2", NAMED), 0);
    EXPECT_EQ(keys_parse_row("up", STATE), 1);
    EXPECT_EQ(keys_parse_row("master", NAMED), 3);
    mixer_swap_slots();
    EXPECT_EQ(keys_parse_row("down", NAMED), 0);
}

TEST_F(KeyRouting, RouteGoesToTheCurrentRowOrToRowsZeroAndOne) {
    const struct {
        int32_t row;
        std::vector<int> rows;
    } cases[] = {{0, {0}}, {2, {2}}, {3, {3}}, {4, {}}, {7, {0, 1}}, {32, {0, 1}}, {-1, {0, 1}}};
    for (const auto& c : cases) {
        clear_calls();
        CURRENT_ROW = c.row;
        INPUT_EVENT.type = INPUT_KEY_DOWN;
        INPUT_EVENT.key = 'K';
        keys_route();
        std::vector<int> module_rows;
        for (int k = 0; k < 4; ++k)
            for (const FakeCall& f : FAKES[k].calls)
                if (f.command == MODCMD_INPUT) module_rows.push_back(f.layer);
        EXPECT_EQ(module_rows, c.rows) << c.row;
        EXPECT_EQ(PFX.layers_of(MODCMD_INPUT), c.rows) << c.row; // the posteffects after the module
    }
    clear_calls();
    for (int32_t set : {2, 3, 4, 5, 6, 7}) keys_send_row_input(set);
    EXPECT_EQ(inputs().size(), 4u);
    EXPECT_EQ(PFX.layers_of(MODCMD_INPUT), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(KeyRouting, KeysThatGoDownAreRecordedInTheirFormatAndRouted) {
    const struct {
        int32_t row;
        uint8_t vk;
        int32_t scan;
        const char* mods;
        const char* recorded; // null: not a row's key
        const char* routed;
    } cases[] = {
        {0, 'A', 30, "l", "key_down,down,lctrl-A", "0:A:t2:lctrl"},
        {2, '1', 2, "s", "key_down,right,shift-1", "2:1:t2:shift"},
        {1, 13, 28, "", "key_down,up,enter", "1:\r:t2"},
        {3, ' ', 57, "ra", "key_down,master,rctrllalt-space", "3: :t2"},
        {0, 0xBD, 12, "", "key_down,down,-", "0:-:t2"},
        {0, 0xBB, 13, "", "key_down,down,+", "0:+:t2"},
        {1, 8, 14, "", "key_down,up,\b", "1:\b:t2"},
        {4, 'A', 30, "", "key_down,downup,A", nullptr}, // recorded, delivered to no row
        {0, 0xBC, 51, "", nullptr, nullptr},            // punctuation: the mixer's keys
        {0, 0x61, 79, "", nullptr, nullptr},            // not an upper-case letter
    };
    for (const auto& c : cases) {
        event_list_clear();
        clear_calls();
        key(c.row, c.vk, c.scan, c.mods);
        keys_post_down();
        std::vector<std::string> want;
        if (c.recorded) want.push_back(c.recorded);
        EXPECT_EQ(posted(), want) << c.recorded;
        std::vector<std::string> routed;
        if (c.routed) routed.push_back(c.routed);
        EXPECT_EQ(inputs(), routed) << c.recorded;
    }
    // A row key outside rows 0..4 goes to the mixer's keys: on a fader row A sets a transition.
    event_list_clear();
    key(5, 'A', 30);
    keys_post_down();
    EXPECT_EQ(posted(), (std::vector<std::string>{"fader,alfa"}));
    EXPECT_STREQ(MIXER.trans[0].name, "alfa");
}

TEST_F(KeyRouting, KeysThatGoUpAreRecordedOrDropped) {
    key(2, '1', 2, "s");
    keys_post_up();
    key(0, 0xBC, 51);
    keys_post_up();
    key(5, 'A', 30);
    keys_post_up();
    EXPECT_EQ(posted(), (std::vector<std::string>{"key_up,right,shift-1"}));
    EXPECT_STRNE(MIXER.trans[0].name, "alfa");
    EXPECT_EQ(event_dump()[0], "2000 key_up=right,shift-1 d");
}

TEST_F(KeyRouting, KeyEventsPlayIntoTheRowsAndRestoreTheRow) {
    const struct {
        const char* key;
        const char* value;
        std::vector<std::string> inputs;
    } cases[] = {
        {"key_down", "all,a", {"0:A:t2", "1:A:t2"}},
        {"key_down", "downup,a", {}},
        {"key_down", "down,enter", {"0:\r:t2"}},
        {"key_down", "s3,space", {"2: :t2"}},
        {"key_down", "down,lctrl-a", {"0:A:t2:lctrl"}},
        {"key_up", "right,shift-1", {"2:1:t1:shift"}},
        {"key_down", "tool,x", {"3:X:t2"}}, // not a row word: the current row takes it
        // A word that is no modifier is told, and the modifier words found anywhere in it still count.
        {"key_down", "down,lshift-a", {"0:A:t2:shift"}},
        {"key_down", "down,shlctrlift-a", {"0:A:t2:lctrl"}},
        {"key_down", "down,x-a", {"0:A:t2"}},
        {"key_up", "up,lctrl-x-enter", {"1:\r:t1:lctrl"}},
        {"key_down", "down,escape", {"0:E:t2"}},
    };
    for (const auto& c : cases) {
        clear_calls();
        CURRENT_ROW = 3;
        INPUT_EVENT = InputEvent{};
        dispatch(c.key, c.value);
        EXPECT_EQ(inputs(), c.inputs) << c.value;
        EXPECT_EQ(CURRENT_ROW, 3) << c.value;
        EXPECT_EQ(INPUT_EVENT.lctrl + INPUT_EVENT.ctrl + INPUT_EVENT.shift, 0) << c.value;
    }
    // The live modifiers come back after the event; the key's own code is -1.
    INPUT_EVENT.rctrl = 1;
    INPUT_EVENT.ctrl = 1;
    dispatch("key_down", "down,shift-q");
    EXPECT_EQ(FAKES[0].calls.back().code, -1);
    EXPECT_EQ(FAKES[0].calls.back().rctrl, 1);
    EXPECT_EQ(FAKES[0].calls.back().ctrl, 0); // cleared for the event, only its own words set flags
    EXPECT_EQ(INPUT_EVENT.rctrl, 1);
    EXPECT_EQ(INPUT_EVENT.ctrl, 1);
    EXPECT_EQ(INPUT_EVENT.shift, 0);
}

TEST_F(KeyRouting, EndOfFrameClearsTheFrameInputAndKeepsTheLastKey) {
    INPUT_EVENT.type = INPUT_KEY_DOWN;
    INPUT_EVENT.key = 'W';
    INPUT_EVENT.code = 17;
    INPUT_EVENT.enter = 1;
    INPUT_EVENT.lctrl = 1;
    INPUT_EVENT.knob_delta[2][5] = -3;
    INPUT_EVENT.knob_changed[2][5] = 1;
    ENGINE_POINTER.wheel = 2;
    ENGINE_POINTER.x = 40;
    JOY_BUTTON_STATE[4] = 1;
    keys_clear_frame();
    EXPECT_EQ(INPUT_EVENT.type, INPUT_CONSUMED);
    EXPECT_EQ(INPUT_EVENT.key, 0);
    EXPECT_EQ(INPUT_EVENT.code, 0);
    EXPECT_EQ(INPUT_EVENT.enter, 0);
    EXPECT_EQ(INPUT_EVENT.lctrl, 1); // held keys stay held
    EXPECT_EQ(INPUT_EVENT.knob_delta[2][5], 0);
    EXPECT_EQ(INPUT_EVENT.knob_changed[2][5], 0);
    EXPECT_EQ(ENGINE_POINTER.wheel, 0);
    EXPECT_EQ(ENGINE_POINTER.x, 40);
    EXPECT_EQ(JOY_BUTTON_STATE[4], 0);
    EXPECT_EQ(LAST_KEY, 'W');
    EXPECT_EQ(LAST_CODE, 17);
    keys_clear_frame(); // a frame without a key keeps the last one
    EXPECT_EQ(LAST_KEY, 'W');
    EXPECT_EQ(LAST_CODE, 17);
}

} // namespace
} // namespace tv::test
