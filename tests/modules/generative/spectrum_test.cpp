// spectrum draws nothing; its wave sink keeps recorded blocks as 8-bit samples while switched on.
#include <gtest/gtest.h>

#include <vector>

#include "modules/generative/spectrum/spectrum.h"
#include "modules/harness_fixture.h"
#include "platform/sound_record.h"

namespace tv {
namespace {

// Checks that the spectrum module leaves its frame alone and that its wave sink turns 16-bit
// recorded blocks into 8-bit samples. Recorded data goes through sound_record_callback to the hook
// in SOUND_WAVE_SINK, which is spectrum_feed_wave; that appends to one shared buffer while
// WAVE_SINK_ON is set. The sink tests share this buffer and switch, so each clears the buffer
// first.
TEST(Spectrum, EveryCommandAnswersTheEmptyStateAndDrawsNothing) {
    test::HarnessModule m("spectrum", 160, 120);
    std::fill_n(m.frame(0), 160 * 120, 0xABCDEFu);
    harness_attach(&m.h, 0);
    harness_parse(&m.h, 0, "anything,1");
    harness_tick(&m.h, 0, 20);
    harness_render(&m.h, 0);
    for (int32_t i = 0; i < 160 * 120; ++i) ASSERT_EQ(m.frame(0)[i], 0xABCDEFu);
    EXPECT_TRUE(harness_save(&m.h, 0).empty());
    for (int32_t command = 0; command < MODULE_COMMAND_COUNT; ++command) {
        ModuleCall call{};
        spectrum_dispatch(uint8_t(command), &call);
        EXPECT_EQ(call.state_size, 31 * 4) << command;
        ASSERT_NE(call.state, nullptr);
        const auto* words = static_cast<const int32_t*>(call.state);
        for (int32_t i = 0; i < 31; ++i) EXPECT_EQ(words[i], 0);
    }
}

// Samples whose high bytes count up from `from`.
std::vector<uint8_t> block(int32_t bytes, int32_t from) {
    std::vector<uint8_t> b(static_cast<size_t>(bytes));
    // A trailing odd byte keeps the vector's 0 and belongs to no sample. The high byte wraps after
    // 255, so long blocks repeat every 256 samples.
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
        b[size_t(i)] = 0x5A;
        b[size_t(i) + 1] = uint8_t(from + i / 2);
    }
    return b;
}

// The recording callback reaches the sink through the hook the engine installs; the sink stays off
// until the switch is set.
TEST(Spectrum, TheSinkStoresRecordedBlocksUntilItsBufferIsFull) {
    spectrum_wave_clear();
    ASSERT_EQ(SOUND_WAVE_SINK.load(), &spectrum_feed_wave);
    std::vector<uint8_t> first = block(8, 0);
    EXPECT_EQ(sound_record_callback(1, first.data(), 8, nullptr), 1);
    EXPECT_EQ(spectrum_wave_position(), 0) << "the sink is off";
    EXPECT_EQ(spectrum_feed_wave(first.data(), 8), 0);

    WAVE_SINK_ON = 1;
    struct Case {
        const char* what;
        int32_t bytes;
        int32_t stored;   // samples
        int32_t position; // after the block
    };
    // The cases run in order on one buffer, and each position builds on the one before: 4 + 2 +
    // 16383 = 16389. Before the cut 64773 samples are stored, which leaves room for 65536 - 64773
    // = 763 of the 1000 offered.
    const Case cases[] = {
        {"four samples", 8, 4, 4},
        {"an odd byte is no sample", 5, 2, 6},
        {"40000 bytes are cut to 32767", 40000, 16383, 16389},
        {"32768 bytes are kept", 32768, 16384, 32773},
        {"a negative length stores nothing", -2, 0, 32773},
        {"more", 32000, 16000, 48773},
        {"and more", 32000, 16000, 64773},
        {"the cut: the buffer ends exactly full", 2000, 763, 65536},
        {"and nothing more", 100, 0, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t from = spectrum_wave_position();
        // A negative length still needs a real block to point at, so 8 bytes are made for it.
        std::vector<uint8_t> b = block(c.bytes < 0 ? 8 : c.bytes, 3);
        EXPECT_EQ(spectrum_feed_wave(b.data(), c.bytes), c.stored);
        EXPECT_EQ(spectrum_wave_position(), std::min(c.position, WAVE_BUFFER_SIZE));
        // The result wraps to a byte: high byte 3 gives 124, and high byte 128 gives -1, stored as
        // 255.
        for (int32_t i = 0; i < c.stored; ++i)
            ASSERT_EQ(spectrum_wave()[from + i], uint8_t(127 - uint8_t(3 + i))) << i;
    }
}

TEST(Spectrum, TheRecordingCallbackFeedsTheSwitchedOnSink) {
    spectrum_wave_clear();
    WAVE_SINK_ON = 1;
    // The low byte is dropped without rounding: 0x80FF has the high byte 0x80, and 127 - 128 wraps
    // to 0xFF.
    const int16_t samples[] = {0x7F00, int16_t(0x80FF), 0, -1};
    EXPECT_EQ(sound_record_callback(1, samples, sizeof samples, nullptr), 1);
    ASSERT_EQ(spectrum_wave_position(), 4);
    const uint8_t want[] = {0x00, 0xFF, 0x7F, 0x80}; // 127 minus each high byte
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(spectrum_wave()[i], want[i]) << i;
    WAVE_SINK_ON = 0;
}

} // namespace
} // namespace tv
