// The clip sound on SDL's dummy sound driver: one stream for the module, its volume from fader 1, its
// restart position from the row's position, and the streams that selections replace or let go.
#include <gtest/gtest.h>

#include <string>

#include "aviplay_fixture.h"
#include "mixer/mixer_state.h"
#include "os/audio.h"

namespace tv::test {
namespace {

constexpr int64_t BYTES_A_SECOND = 44100 * 4;

class AviplaySound : public AviplayTest {
  protected:
    void SetUp() override {
        AviplayTest::SetUp();
        ASSERT_TRUE(audio_init(1)); // the dummy driver
        write_clip("a.avi", 16, 8, counting_frames(100));
        ASSERT_TRUE(write_tone_file("dat/aviplay/tone.wav", "pcm_s16le", 8.0, 44100, 2, 440, 0.3));
        list("0 q a.avi sound=tone.wav\n"
             "0 w a.avi sound=tone.wav name=again\n"
             "0 e a.avi sound=missing.wav name=silent\n"
             "0 r a.avi name=mute\n");
        ASSERT_TRUE(open());
        harness_attach(&h, 0);
        harness_attach(&h, 1);
        FADER_POS[0] = 0;
    }
    void TearDown() override {
        AviplayTest::TearDown();
        FADER_POS[0] = 0;
        audio_free();
    }
    static int32_t volume(AudioHandle s) {
        int32_t v = -1, pan = 0;
        audio_channel_get_attributes(s, &v, &pan);
        return v;
    }
};

TEST_F(AviplaySound, TheClipSoundFollowsFaderOneAndRestartsAtThePosition) {
    press(0, 'Q');
    const AudioHandle s = aviplay_sound_stream();
    ASSERT_NE(s, 0u);
    EXPECT_TRUE(audio_channel_is_playing(s));
    EXPECT_EQ(volume(s), 0); // until the first render sets it
    harness_render(&h, 0);
    EXPECT_EQ(volume(s), 100);
    FADER_POS[0] = 255;
    harness_render(&h, 0);
    EXPECT_EQ(volume(s), 0);
    FADER_POS[0] = 51;
    harness_render(&h, 0);
    EXPECT_EQ(volume(s), 80);

    // A random seek restarts the sound at length x position / (length - 1) of the stream's bytes.
    const int64_t length = audio_channel_get_length(s);
    ASSERT_GT(length, 7 * BYTES_A_SECOND);
    for (int i = 0; i < 3; ++i) {
        parse(0, "rand_seek");
        const int64_t at = audio_channel_get_position(s);
        const int64_t want = (length * st(0)->position / 99) & ~int64_t{3};
        EXPECT_GE(at, want) << st(0)->position;
        EXPECT_LT(at, want + BYTES_A_SECOND) << st(0)->position; // the dummy device plays on meanwhile
    }
    // Playing backward stops it.
    press(0, ' ');
    EXPECT_EQ(aviplay_sound_stream(), 0u);
    EXPECT_EQ(audio_channel_get_length(s), -1);
}

TEST_F(AviplaySound, ANewClipSoundReplacesTheOldAndReleasesFreeIt) {
    press(0, 'Q');
    const AudioHandle first = aviplay_sound_stream();
    ASSERT_NE(first, 0u);
    press(1, 'W');
    const AudioHandle second = aviplay_sound_stream();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(audio_channel_get_length(first), -1); // stopped and freed
    // Only the row that started the playing sound sets its volume: row 1 from fader 1's position.
    FADER_POS[0] = 255;
    harness_render(&h, 0);
    harness_render(&h, 1);
    EXPECT_EQ(volume(second), 100);
    // Row 0 letting its clip go leaves row 1's sound alone; row 1's "nofile" frees it.
    parse(0, "nofile");
    EXPECT_EQ(aviplay_sound_stream(), second);
    parse(1, "nofile");
    EXPECT_EQ(aviplay_sound_stream(), 0u);
    EXPECT_EQ(audio_channel_get_length(second), -1);
    // A sound that does not open is told; a clip without sound stops none.
    press(0, 'Q');
    testing::internal::CaptureStderr();
    press(1, 'E');
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("!ERROR! Can't play dat\\aviplay\\missing.wav sound file"), std::string::npos) << err;
    EXPECT_EQ(aviplay_sound_stream(), 0u);
    press(0, 'Q');
    press(1, 'R');
    EXPECT_NE(aviplay_sound_stream(), 0u);
    // A row taking the module (reset) stops the module's sound.
    harness_attach(&h, 2);
    EXPECT_EQ(aviplay_sound_stream(), 0u);
}

// Without a sound output (a frame renderer) a clip's sound that is there is not played and not
// blamed; one that is missing is still an error.
TEST_F(AviplaySound, WithoutASoundOutputAGoodSoundIsNoError) {
    audio_free();
    testing::internal::CaptureStderr();
    press(0, 'Q');
    press(1, 'E');
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(aviplay_sound_stream(), 0u);
    EXPECT_NE(err.find("AVIPLAY: dat\\aviplay\\tone.wav is not played (the sound output is not started)"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Can't play dat\\aviplay\\tone.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("!ERROR! Can't play dat\\aviplay\\missing.wav sound file"), std::string::npos) << err;
}

} // namespace
} // namespace tv::test
