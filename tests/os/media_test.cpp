#include "os/media.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "os/audio.h"
#include "os/media_fixtures.h"

namespace tv {
namespace {

using test::TempDir;
using test::write_tone_file;

struct MediaTest : ::testing::Test {
    TempDir dir;
    std::string tone = dir.file("tone.wav");
    void SetUp() override { ASSERT_TRUE(write_tone_file(tone, "pcm_s16le", 0.25, 44100, 2, 440.0, 0.5)); }
    void TearDown() override { audio_free(); }
};

constexpr int64_t TONE_BYTES = 11025 * 4;

// The sound layer's dummy driver pulls the sound in real time: the tone plays to its end.
TEST_F(MediaTest, PlaysAToneThroughTheDummyDriver) {
    ASSERT_TRUE(audio_init(1));
    std::string error;
    MediaHandle player = media_player_open(tone.c_str(), &error);
    ASSERT_NE(player, 0u) << error;
    EXPECT_EQ(media_player_position(player), 0);
    ASSERT_TRUE(media_player_run(player));
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {
        ended = media_player_position(player) == TONE_BYTES && !media_player_playing(player);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << media_player_position(player);
    media_player_close(player);
    EXPECT_EQ(media_player_position(player), -1);
}

// Stop keeps the place, run goes on from it, and after the end it starts again; the player opens
// before the output runs and plays once it does.
TEST_F(MediaTest, StopRunAndTheEnd) {
    std::string error;
    MediaHandle player = media_player_open(tone.c_str(), &error);
    ASSERT_NE(player, 0u) << error;
    EXPECT_FALSE(media_player_run(player)); // no output yet
    ASSERT_TRUE(audio_init(0));
    std::vector<int16_t> out(2 * 4000);
    ASSERT_TRUE(media_player_run(player));
    audio_render(out.data(), 1000);
    EXPECT_EQ(media_player_position(player), 1000 * 4);
    EXPECT_TRUE(media_player_stop(player));
    audio_render(out.data(), 1000);
    EXPECT_EQ(media_player_position(player), 1000 * 4);
    EXPECT_TRUE(media_player_run(player));
    for (int i = 0; i < 4; ++i) audio_render(out.data(), 4000);
    EXPECT_EQ(media_player_position(player), TONE_BYTES);
    EXPECT_FALSE(media_player_playing(player));
    EXPECT_TRUE(media_player_run(player));
    audio_render(out.data(), 10);
    EXPECT_EQ(media_player_position(player), 10 * 4);
    media_player_close(player);
    EXPECT_FALSE(media_player_run(player));
}

TEST_F(MediaTest, FilesWithoutSoundDoNotOpen) {
    std::string error;
    EXPECT_EQ(media_player_open(dir.file("missing.wav").c_str(), &error), 0u);
    EXPECT_FALSE(error.empty());
    std::ofstream(dir.file("noise.wav")) << "not a sound file at all";
    EXPECT_EQ(media_player_open(dir.file("noise.wav").c_str(), &error), 0u);
    EXPECT_EQ(media_player_open(nullptr, &error), 0u);
}

} // namespace
} // namespace tv
