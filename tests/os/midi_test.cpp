/*
 * Tests the MIDI layer on two backends: a fake one with two named ports, and RtMidi on a machine
 * without a sequencer. In the fake cases, input bytes go in through midi_fake_send and reach
 * record, which appends them to the Received passed as user data, while sent messages are read
 * back with midi_fake_take_output. The chosen backend and the fake ports outlive a test, so
 * MidiFake sets them before each case and selects RtMidi again after it.
 */
#include "os/midi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {
namespace {

struct Received {
    std::vector<uint32_t> messages;
    std::vector<int32_t> lengths;
};

void record(uint32_t message, int32_t length, void* user) {
    auto* r = static_cast<Received*>(user);
    r->messages.push_back(message);
    r->lengths.push_back(length);
}

struct MidiFake : ::testing::Test {
    void SetUp() override {
        midi_backend_select(MIDI_BACKEND_FAKE);
        midi_fake_set_ports({"Knob Box", "Pad Grid"});
    }
    void TearDown() override {
        midi_fake_set_ports({});
        midi_backend_select(MIDI_BACKEND_RTMIDI);
    }
};

TEST_F(MidiFake, PortsAreFoundByNumberOrName) {
    // Digits are a port number and other text matches part of a name in either case, so "grid"
    // finds "Pad Grid". The number in the last row does not fit 32 bits and must fail, not wrap
    // round to some port.
    struct Case {
        const char* text;
        int32_t port;
    } cases[] = {{"0", 0},    {"1", 1},     {"2", -1}, {"pad", 1},         {"KNOB box", 0},
                 {"grid", 1}, {"drum", -1}, {"", -1},  {"99999999999", -1}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(midi_port_find(false, c.text, &error), c.port) << c.text;
        // The error must be filled exactly when no port is found.
        EXPECT_EQ(error.empty(), c.port >= 0) << c.text;
    }
    EXPECT_EQ(midi_port_names(true), (std::vector<std::string>{"Knob Box", "Pad Grid"}));
}

TEST_F(MidiFake, InputsGetShortMessagesOfTheirPortUntilClosed) {
    Received knobs, pads;
    std::string error;
    MidiHandle a = midi_in_open(0, record, &knobs, &error);
    MidiHandle b = midi_in_open(1, record, &pads, &error);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(midi_in_open(2, record, &pads, &error), 0u);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(midi_fake_send(0, {0xB0, 20, 127}));
    EXPECT_TRUE(midi_fake_send(0, {0xC3, 5}));
    EXPECT_TRUE(midi_fake_send(0, {0xF0, 1, 2, 3, 0xF7})); // longer than a short message: not delivered
    EXPECT_TRUE(midi_fake_send(1, {0x90, 0x11, 127}));
    EXPECT_FALSE(midi_fake_send(5, {0x90, 0x11, 127}));
    // The status byte is lowest: 0xB0, 20, 127 packs to 0x7F14B0, and the two-byte 0xC3, 5 to
    // 0x05C3. The lists are read right after the sends, so the fake has to deliver before
    // midi_fake_send returns.
    EXPECT_EQ(knobs.messages, (std::vector<uint32_t>{0x7F14B0, 0x05C3}));
    EXPECT_EQ(knobs.lengths, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(pads.messages, (std::vector<uint32_t>{0x7F1190}));
    midi_in_close(a);
    midi_in_close(a); // closing twice does nothing
    midi_fake_send(0, {0xB0, 21, 1});
    EXPECT_EQ(knobs.messages.size(), 2u);
    midi_in_close(b);
}

TEST_F(MidiFake, OutputsTraceWhatTheySend) {
    std::string error;
    MidiHandle out = midi_out_open(1, &error);
    ASSERT_NE(out, 0u) << error;
    EXPECT_TRUE(midi_out_short(out, 0x0F1190));
    EXPECT_TRUE(midi_out_short(out, 0x1F68B0));
    EXPECT_TRUE(midi_out_short(out, 0xFF05C0)); // a program change carries one data byte
    EXPECT_EQ(midi_fake_take_output(1), (std::vector<uint32_t>{0x0F1190, 0x1F68B0, 0x05C0}));
    // The take above also emptied the port's trace, so a second one finds nothing.
    EXPECT_TRUE(midi_fake_take_output(1).empty());
    EXPECT_TRUE(midi_fake_take_output(0).empty());
    midi_out_close(out);
    EXPECT_FALSE(midi_out_short(out, 0x0F1190));
}

// Without a sequencer the ALSA backend finds no port and opens nothing, and says why, without
// printing anything of its own.
TEST(MidiRtMidi, WithoutSequencerEveryOpenFailsWithAReason) {
    if (::access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
    midi_backend_select(MIDI_BACKEND_RTMIDI);
    testing::internal::CaptureStderr();
    // Separate strings, so that a reason left by one call cannot pass for another's.
    std::string find_error, in_error, out_error;
    EXPECT_EQ(midi_port_find(false, "0", &find_error), -1);
    // record would write through the null user, but an open that fails delivers no message.
    EXPECT_EQ(midi_in_open(0, record, nullptr, &in_error), 0u);
    EXPECT_EQ(midi_out_open(0, &out_error), 0u);
    EXPECT_TRUE(midi_port_names(false).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const std::string& e : {find_error, in_error, out_error})
        EXPECT_NE(e.find("ALSA sequencer"), std::string::npos) << e;
}

} // namespace
} // namespace tv
