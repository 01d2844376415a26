/*
 * Plays short generated tone files through the music module and checks the stream position, the
 * flags, the log lines and the globals MUSIC_KIND and MUSIC_STREAM. The start position comes from
 * SHOW_TIME_OFFSET, and settings come from configuration lines, so both must be set before
 * sound_music_play_path is called. Most tests share a fixture that starts the audio output without
 * a moving device, which lets positions be compared exactly. Two others manage the output
 * themselves: one runs with none, the other with a device whose callback advances the stream.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/config.h"
#include "base/file_fixture.h"
#include "engine/show_clock.h"
#include "os/audio.h"
#include "os/media_fixtures.h"
#include "platform/music.h"

namespace tv {
namespace {

struct MusicTest : ::testing::Test {
    test::TempDir dir;
    std::string path;
    void SetUp() override {
        // The configuration and the clock offset are globals, so a music_loop line or an offset
        // left by another test would change the flags or the start position here.
        config_clear();
        SHOW_TIME_OFFSET = 0;
        ASSERT_TRUE(audio_init(0));
        path = dir.file("music.wav");
        // Two seconds of 16-bit stereo at 44100 Hz are 352800 bytes of sound, the length against
        // which the start offsets in these tests count.
        ASSERT_TRUE(test::write_tone_file(path, "pcm_s16le", 2.0, 44100, 2, 441.0, 0.5));
    }
    void TearDown() override {
        sound_music_stop();
        audio_free();
        config_clear();
    }
};

TEST(MusicStartByte, IsTheShowTimeAt176Point4BytesAMillisecond) {
    const struct {
        int32_t ms;
        int64_t byte;
    } cases[] = {{0, 0},         {1, 176},          {5, 882},
                 {1000, 176400}, {90000, 15876000}, {600000, 105840005}}; // 0.001f is a little above 0.001
    // 44100 frames of 4 bytes make 176400 bytes a second. The result is cut to a whole byte but
    // not to a whole frame: 5 ms gives 882, which is 220.5 frames. At 600000 ms the excess in
    // 0.001f, about 4.75e-8 of the value, adds 5 bytes to 105840000; at 90000 ms it adds less than
    // one and is cut off.
    for (const auto& c : cases) EXPECT_EQ(sound_music_start_byte(c.ms), c.byte) << c.ms;
}

TEST_F(MusicTest, PlaysFromTheClockOffsetAndLogs) {
    SHOW_TIME_OFFSET = 1000;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(sound_music_play_path(path.c_str()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("> MUSIC < playing stream " + path), std::string::npos);
    EXPECT_EQ(MUSIC_KIND, MUSIC_FILE_STREAM);
    ASSERT_NE(MUSIC_STREAM, 0u);
    EXPECT_TRUE(audio_channel_is_playing(MUSIC_STREAM));
    EXPECT_EQ(audio_channel_get_position(MUSIC_STREAM), 176400);
    EXPECT_EQ(audio_channel_flags(MUSIC_STREAM, 0, 0), 0); // plays once
    // Rewinding goes to byte 0 of the file, not back to the clock offset the music started from.
    sound_music_rewind();
    EXPECT_EQ(audio_channel_get_position(MUSIC_STREAM), 0);
}

TEST_F(MusicTest, MusicLoopSetsTheLoopFlag) {
    config_add_line("music_loop");
    sound_music_play_path(path.c_str());
    EXPECT_EQ(audio_channel_flags(MUSIC_STREAM, 0, 0), int64_t(AUDIO_SAMPLE_LOOP));
}

TEST_F(MusicTest, SecondPlayFreesTheFirstStream) {
    sound_music_play_path(path.c_str());
    // The old handle is kept so that its length can be asked for after the second play; -1 shows
    // that the stream behind it is gone.
    AudioHandle first = MUSIC_STREAM;
    sound_music_play_path(path.c_str());
    EXPECT_NE(MUSIC_STREAM, first);
    EXPECT_EQ(audio_channel_get_length(first), -1);
    EXPECT_GT(audio_channel_get_length(MUSIC_STREAM), 0);
    sound_music_stop();
    EXPECT_EQ(MUSIC_KIND, MUSIC_NONE);
    EXPECT_EQ(MUSIC_STREAM, 0u);
    // Both calls now run with MUSIC_NONE and a zero handle, and have to return without a stream to
    // act on.
    sound_music_stop(); // nothing to stop
    sound_music_rewind();
}

// Music that cannot be played leaves the show silent and says so, with the file and the reason: a
// missing file, a file that is not sound, an empty file, and a FIFO (which would block the decoder).
TEST_F(MusicTest, MusicThatCannotBePlayedLeavesTheShowSilentAndSaysWhy) {
    test::write_file(dir.file("noise.mp3"), std::string(4000, '\x5A'));
    test::write_file(dir.file("empty.mp3"), "");
    ASSERT_EQ(::mkfifo(dir.file("fifo.mp3").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* logged;
        const char* why; // the cause the caller is given
    } cases[] = {
        {"none.mp3", " does not exist; the show goes on without music", "does not exist"},
        {"noise.mp3", " cannot be played (", "cannot be played ("},
        {"empty.mp3", " cannot be played (", "cannot be played ("},
        {"fifo.mp3", "is not a regular file", "cannot be played (not a regular file, or too large)"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        std::string why;
        EXPECT_FALSE(sound_music_play_path(dir.file(c.name).c_str(), &why));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("> MUSIC < " + dir.file(c.name)), std::string::npos) << err;
        EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        EXPECT_NE(err.find("the show goes on without music"), std::string::npos) << err;
        // Searching backwards from position 0 matches only at the start, so this is a prefix test.
        // The decoder's own wording after the opening bracket is left open.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(MUSIC_KIND, MUSIC_NONE);
        EXPECT_EQ(MUSIC_STREAM, 0u);
    }
    // With no music playing, the module position has to read -1 instead of keeping an older order.
    sound_module_position();
    EXPECT_EQ(MODULE_ORDER, -1);
}

// Without the sound output a missing file is still told as missing, not as the output's fault; a file
// that is there is logged with the output's reason, which is no fault of the file's (no why).
TEST(MusicWithoutOutput, AMissingFileIsToldAsMissing) {
    test::TempDir dir;
    const std::string there = dir.file("there.wav");
    ASSERT_TRUE(test::write_tone_file(there, "pcm_s16le", 0.5, 44100, 2, 441.0, 0.5));
    // The output may still be running from an earlier test, and this test needs it stopped. The
    // tone file is written first, so the second case differs from the first only in that its file
    // exists.
    audio_free();
    const struct {
        std::string path;
        const char* logged;
        const char* why;
    } cases[] = {
        {dir.file("nosuch.mp3"), "does not exist", "does not exist"},
        {there, "cannot be played (the sound output is not started)", ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        std::string why;
        EXPECT_FALSE(sound_music_play_path(c.path.c_str(), &why));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(why, c.why);
        // Comparing the whole text also proves that one line is logged and nothing else.
        EXPECT_EQ(err, "> MUSIC < " + c.path + " " + c.logged + "; the show goes on without music\n");
    }
}

TEST(MusicOnDevice, PlaysThroughTheDummyDriverFromTheOffset) {
    test::TempDir dir;
    std::string path = dir.file("music.mp3");
    ASSERT_TRUE(test::write_tone_file(path, "libmp3lame", 3.0, 44100, 2, 441.0, 0.5));
    config_clear();
    SHOW_TIME_OFFSET = 1500;
    ASSERT_TRUE(audio_init(1));
    sound_music_play_path(path.c_str());
    ASSERT_EQ(MUSIC_KIND, MUSIC_FILE_STREAM);
    // 1500 ms is byte 264600. The device may already have taken some sound by now, so the position
    // can be past the offset but not before it.
    EXPECT_GE(audio_channel_get_position(MUSIC_STREAM), 264600);
    // The device's callback moves the music on from the offset.
    bool moved = false;
    for (int i = 0; i < 1000 && !moved; ++i) {
        // 8192 bytes are about 46 ms of sound. The loop polls every 10 ms and gives up after about
        // 10 seconds, so a slow machine delays the test without failing it.
        moved = audio_channel_get_position(MUSIC_STREAM) > 264600 + 8192;
        if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(moved);
    sound_music_stop();
    audio_free();
    // No fixture resets the offset after this test, so it is put back by hand.
    SHOW_TIME_OFFSET = 0;
}

TEST_F(MusicTest, OffsetPastTheEndStartsFromTheBeginning) {
    SHOW_TIME_OFFSET = 90000;
    sound_music_play_path(path.c_str());
    // 90000 ms would be byte 15876000, far beyond the 352800 bytes of the file, so the stream
    // stays at its start.
    EXPECT_EQ(audio_channel_get_position(MUSIC_STREAM), 0);
}

} // namespace
} // namespace tv
