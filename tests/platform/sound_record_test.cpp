#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "os/audio.h"
#include "platform/sound_record.h"

namespace tv {
namespace {

struct SoundRecordTest : ::testing::Test {
    void SetUp() override {
        config_clear();
        SOUND_RECORD_FILE_ON = 0;
        SOUND_RECORD_HANDLE = -1;
    }
    void TearDown() override {
        sound_record_shutdown();
        config_clear();
    }
};

TEST_F(SoundRecordTest, WithoutTheRawFileEveryBufferOnlyFeedsTheSpectrum) {
    std::vector<int16_t> samples(256, 1000);
    EXPECT_EQ(sound_record_callback(1, samples.data(), 512, nullptr), 1);
    EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
}

TEST_F(SoundRecordTest, RawSamplesGoToANumberedFileWhenTheNameExists) {
    test::TempFolder folder;
    test::write_file("dat/take.raw", "old");
    config_add_line("sound_record=take.raw");
    SOUND_RECORD_FILE_ON = 1;
    const int16_t first[] = {1, -2, 300, -32768};
    const int16_t second[] = {32767, 5};
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound_record_callback(1, first, sizeof first, nullptr), 1);
    EXPECT_EQ(sound_record_callback(1, second, sizeof second, nullptr), 1);
    EXPECT_TRUE(test::contains(testing::internal::GetCapturedStderr(), "sound recording into take.raw file"));
    sound_record_shutdown();
    EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
    std::string expected(reinterpret_cast<const char*>(first), sizeof first);
    expected.append(reinterpret_cast<const char*>(second), sizeof second);
    EXPECT_EQ(test::read_file("dat/take001.raw"), expected);
    EXPECT_EQ(test::read_file("dat/take.raw"), "old");
}

TEST_F(SoundRecordTest, ShutdownStopsTheCaptureBeforeTheFileIsClosed) {
    test::TempFolder folder;
    test::write_file("dat/keep.txt", "");
    config_add_line("sound_record=live.raw");
    SOUND_RECORD_FILE_ON = 1;
    ASSERT_TRUE(sound_record_start(0)); // the dummy capture device
    bool written = false;
    for (int i = 0; i < 1000 && !written; ++i) {
        written = !test::read_file("dat/live.raw").empty();
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(written);
    sound_record_shutdown();
    size_t size = test::read_file("dat/live.raw").size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No buffer arrives after the close: nothing grows, and no second numbered file appears.
    EXPECT_EQ(test::read_file("dat/live.raw").size(), size);
    EXPECT_FALSE(std::filesystem::exists("dat/live001.raw"));
    EXPECT_EQ(size % 2, 0u);
}

TEST_F(SoundRecordTest, AFileThatCannotBeCreatedStopsTheRecording) {
    config_add_line("sound_record=../outside.raw");
    SOUND_RECORD_FILE_ON = 1;
    std::vector<int16_t> samples(256, 1000);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound_record_callback(1, samples.data(), 512, nullptr), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("sound record: can't create dat\\../outside.raw file"), std::string::npos);
    EXPECT_EQ(SOUND_RECORD_FILE_ON, 0);
    EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
}

TEST_F(SoundRecordTest, StartRecordsIntoTheCallbackUntilShutdown) {
    ASSERT_TRUE(sound_record_start(-1));
    AudioHandle rec = RECORD_CHANNEL;
    ASSERT_NE(rec, 0u);
    std::vector<int16_t> samples(1024, 0);
    audio_record_feed(rec, samples.data(), 2048);
    float bins[512];
    EXPECT_TRUE(audio_channel_get_fft1024(rec, bins));
    sound_record_shutdown();
    EXPECT_EQ(RECORD_CHANNEL, 0u);
    EXPECT_FALSE(audio_channel_get_fft1024(rec, bins));
}

} // namespace
} // namespace tv
