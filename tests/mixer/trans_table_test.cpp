/*
 * Checks the mixer's table of transitions and the fader functions that look transitions up by
 * name. The first test walks the table itself. The protocol tests then call the handlers directly
 * with a zeroed context and one command at a time, and spy getters installed in the fader state
 * record which inputs a render fetched. The last two tests go through the fader setters and key
 * functions, and read back the names, parameters, list slots and posted lines these leave in the
 * mixer state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mixer/mixer_fixture.h"
#include "mixer/trans_select.h"
#include "mixer/trans_table.h"

namespace tv::test {
namespace {

TEST(TransTable, AllRowsByNameAndKey) {
    const char* names[] = {"cross",      "strobo",  "stripe",    "fatstripe", "shift1",   "shift2",
                           "map",        "lumakey", "lumashade", "1hstripe",  "1vstripe", "mapalfa",
                           "mapalfarot", "movebox", "hstripes",  "vstripes",  "flash",    "lumacut",
                           "lumacutinv", "add",     "addsatur",  "dif",       "offset",   "colorkey",
                           "colorize",   "alfa"};
    // One character per transition, in table order. Only the low byte of the table's key is
    // compared with it, so the higher bits are left unchecked.
    const char keys[] = "123456789QWERTYUSGHIOPFKLA";
    for (int i = 0; i < TRANSITION_COUNT; ++i) {
        EXPECT_EQ(trans_find(names[i]), i) << names[i];
        EXPECT_STREQ(TRANSITIONS[i].name, names[i]);
        EXPECT_EQ(TRANSITIONS[i].key & 0xFF, keys[i]) << names[i];
        EXPECT_NE(TRANSITIONS[i].handler, nullptr) << names[i];
    }
    // The entry one past the count must be readable and have a null handler, so a walk over the
    // table can stop there without knowing the count.
    EXPECT_EQ(TRANSITIONS[TRANSITION_COUNT].handler, nullptr);
    EXPECT_EQ(trans_find(""), -1);
    EXPECT_EQ(trans_find("Cross"), -1);
    EXPECT_EQ(trans_find("crossfade"), -1);
}

// Getters that count their calls and hand out fixed frames.
std::vector<char> CALLS;
// The spies append to CALLS in call order, so a handler that fetches B before A gives "BA" and
// fails against "AB".
uint32_t* spy_a() {
    CALLS.push_back('A');
    return MIX_FRAME;
}
uint32_t* spy_b() {
    CALLS.push_back('B');
    return CHANNEL_FRAME[1];
}

class TransProtocol : public MixerTest {};

TEST_F(TransProtocol, EveryHandlerFollowsTheRenderProtocol) {
    FADERS.getter_a = spy_a;
    FADERS.getter_b = spy_b;
    for (int i = 0; i < TRANSITION_COUNT; ++i) {
        const std::string name = TRANSITIONS[i].name;
        // These three need both inputs even at the ends of the fade, where the other handlers may
        // fetch just the input that is fully shown.
        const bool always_both = name == "colorkey" || name == "shift1" || name == "shift2";
        for (int32_t v : {0, 255, 128}) {
            CALLS.clear();
            TransCtx ctx{};
            TRANSITIONS[i].handler(TRANSCMD_ACTIVATE, &ctx);
            ctx.value = v;
            ctx.ramp_slot = 1;
            TRANSITIONS[i].handler(TRANSCMD_RENDER, &ctx);
            const std::string calls(CALLS.begin(), CALLS.end());
            // Between the ends "strobo" and "flash" fetch the one input they show.
            if (v == 128 && (name == "strobo" || name == "flash")) {
                EXPECT_TRUE(calls == "A" || calls == "B") << name << ": " << calls;
                continue;
            }
            // For "cross" this gives "A" at 0, "B" at 255 and "AB" at 128; for "shift1" it gives
            // "AB" at all three values.
            std::string expected = always_both || v == 128 ? "AB" : v == 0 ? "A" : "B";
            EXPECT_EQ(calls, expected) << name << " at " << v;
        }
    }
}

TEST_F(TransProtocol, ActivationTextsAndUnknownParameters) {
    FADERS.getter_a = spy_a;
    FADERS.getter_b = spy_b;
    for (int i = 0; i < TRANSITION_COUNT; ++i) {
        const std::string name = TRANSITIONS[i].name;
        TransCtx ctx{};
        // The junk text proves that activation writes the parameter: the luma family must replace
        // it with "luma" and the others must empty it.
        std::strcpy(ctx.param, "junk");
        TRANSITIONS[i].handler(TRANSCMD_ACTIVATE, &ctx);
        const bool luma =
            name == "lumakey" || name == "lumashade" || name == "lumacut" || name == "lumacutinv";
        EXPECT_STREQ(ctx.param, luma ? "luma" : "") << name;
        if (!luma) continue;
        // A parameter text the transition does not know: nothing is fetched or drawn.
        CALLS.clear();
        std::strcpy(ctx.param, "nonsense");
        ctx.value = 128;
        ctx.ramp_slot = 1;
        TRANSITIONS[i].handler(TRANSCMD_RENDER, &ctx);
        EXPECT_TRUE(CALLS.empty()) << name;
    }
}

TEST_F(TransProtocol, KeysNeedLeftCtrl) {
    MixerInput key{INPUT_KEY_DOWN, 'X', 0, &ENGINE_POINTER};
    for (int i = 0; i < TRANSITION_COUNT; ++i) {
        TransCtx ctx{};
        std::strcpy(ctx.param, "luma");
        ctx.event = &key;
        TRANSITIONS[i].handler(TRANSCMD_KEY, &ctx);
        EXPECT_STREQ(ctx.param, "luma") << TRANSITIONS[i].name;
    }
    key.lctrl = 1;
    TransCtx ctx{};
    std::strcpy(ctx.param, "luma");
    ctx.event = &key;
    // With left Ctrl down, the same X that was ignored in the loop switches the text from "luma"
    // to "rgb".
    trans_lumacut(TRANSCMD_KEY, &ctx);
    EXPECT_STREQ(ctx.param, "rgb");
    key.key = 'L';
    trans_lumakey(TRANSCMD_KEY, &ctx);
    EXPECT_EQ(MIXER.fader_key_level[0], 127);
}

TEST_F(MixerTest, SettingFadersFillsTheirLists) {
    // Starting at slot 6 makes the list wrap. A setter writes at list_index and returns the
    // advanced index: "map" goes to 6 and gives 7, "lumakey" goes to 7 and gives 0, "cross" goes
    // to 0 and gives 1.
    MIXER.fader[1].list_index = 6;
    EXPECT_EQ(trans_set_fader2("map"), 7);
    EXPECT_EQ(trans_set_fader2("lumakey"), 0);
    EXPECT_EQ(trans_set_fader2("cross"), 1);
    EXPECT_STREQ(MIXER.fader[1].names[6], "map");
    EXPECT_STREQ(MIXER.fader[1].names[7], "lumakey");
    EXPECT_STREQ(MIXER.fader[1].params[7], "luma");
    EXPECT_STREQ(MIXER.fader[1].names[0], "cross");
    EXPECT_STREQ(MIXER.fader[1].names[1], "cross");
    EXPECT_STREQ(MIXER.trans[1].name, "cross");

    EXPECT_EQ(trans_set_fader1("lumacut"), 1);
    // An unknown name must leave the fader as "lumacut" set it, including the list index, which
    // the checks below confirm.
    EXPECT_EQ(trans_set_fader1("unknown"), -1);
    EXPECT_STREQ(MIXER.trans[0].name, "lumacut");
    EXPECT_STREQ(MIXER.trans[0].param, "luma");
    EXPECT_EQ(MIXER.fader[0].list_index, 1);
}

TEST_F(MixerTest, KeyChangesTheParameterAndRecordsIt) {
    EXPECT_EQ(trans_set_fader3("lumakey"), 1);
    // The key function stores the new parameter in the slot before list_index. Index 0 tests the
    // wrap: the slot before it is 7, which is why params[7] is read below.
    MIXER.fader[2].list_index = 0;
    MIXER_INPUT = MixerInput{INPUT_KEY_DOWN, 'X', 1, &ENGINE_POINTER};
    EXPECT_EQ(trans_key_fader3(), 0);
    EXPECT_STREQ(MIXER.trans[2].param, "rgb");
    EXPECT_STREQ(MIXER.fader[2].params[7], "rgb");
    EXPECT_EQ(posted(), (std::vector<std::string>{"fader3_param,rgb"}));
    // The same key again changes nothing and records nothing.
    EXPECT_EQ(trans_key_fader3(), 0);
    EXPECT_EQ(posted().size(), 1u);
    // The key function looks the handler up by the fader's current name, so a name that is not in
    // the table makes it return -1.
    std::strcpy(MIXER.trans[0].name, "gone");
    EXPECT_EQ(trans_key_fader1(), -1);
}

} // namespace
} // namespace tv::test
