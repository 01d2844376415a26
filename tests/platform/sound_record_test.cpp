#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/fifo_watchdog.h"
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

// Without "sound_record" the recording goes on buffer after buffer (the callback asks for more) and
// no raw sound file is made: nothing appears under dat/ and no file is opened.
TEST_F(SoundRecordTest, WithoutTheRawFileTheRecordingGoesOnAndMakesNoFile) {
    test::TempFolder folder;
    std::filesystem::create_directories("dat");
    config_add_line("sound_record=take.raw"); // named, but the raw file is not switched on
    std::vector<int16_t> samples(256, 1000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sound_record_callback(1, samples.data(), 512, nullptr), 1);
    EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
    EXPECT_TRUE(std::filesystem::is_empty("dat"));
    sound_record_shutdown();
    EXPECT_TRUE(std::filesystem::is_empty("dat"));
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
    EXPECT_EQ(SOUND_RECORD_FILE_ON, 0); // a later start asks for a file again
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
    AudioHandle rec = RECORD_CHANNEL;
    bool written = false;
    for (int i = 0; i < 1000 && !written; ++i) {
        written = !test::read_file("dat/live.raw").empty();
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(written);
    sound_record_shutdown();
    size_t size = test::read_file("dat/live.raw").size();
    // A buffer that arrives for the stopped recording reaches no callback: nothing grows, and no
    // second numbered file appears.
    std::vector<int16_t> late(512, 7);
    audio_record_feed(rec, late.data(), 1024);
    EXPECT_EQ(test::read_file("dat/live.raw").size(), size);
    EXPECT_FALSE(std::filesystem::exists("dat/live001.raw"));
    EXPECT_EQ(size % 2, 0u);
}

// The callback never waits for the file: with the writer stuck on a full pipe, buffers that find the
// queue full are dropped and counted, and what was queued still reaches the file once it drains.
TEST_F(SoundRecordTest, AStuckWriterNeverBlocksTheCallbackAndDropsAreCounted) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    SOUND_RECORD_FILE_ON = 1;
    SOUND_RECORD_HANDLE = pipe_fds[1]; // the raw file, as if already opened; nobody reads it yet
    std::vector<uint8_t> buffer(SOUND_RECORD_SLOT_BYTES, 0x5A);
    const int buffers = 200; // far more than the pipe and the queue hold
    for (int i = 0; i < buffers; ++i)
        ASSERT_EQ(sound_record_callback(1, buffer.data(), uint32_t(buffer.size()), nullptr), 1);
    EXPECT_GT(SOUND_RECORD_DROPPED.load(), 0u);
    uint64_t dropped = SOUND_RECORD_DROPPED.load();
    // Now the pipe is read to its end: the shutdown writes out the queue and closes the file.
    size_t received = 0;
    std::thread reader([&] {
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0) received += size_t(n);
    });
    testing::internal::CaptureStderr();
    sound_record_shutdown();
    std::string err = testing::internal::GetCapturedStderr();
    reader.join();
    ::close(pipe_fds[0]);
    EXPECT_EQ(received + dropped, uint64_t(buffers) * buffer.size());
    EXPECT_GE(received, size_t(SOUND_RECORD_SLOTS) * buffer.size());
    EXPECT_TRUE(test::contains(err, "bytes of sound were dropped")) << err;
    EXPECT_EQ(SOUND_RECORD_DROPPED.load(), 0u);
    EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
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

// Something other than a file put at the raw file's name (a FIFO, a link to a file elsewhere, to no
// file yet or to a device, a folder), or at the numbered name an earlier recording's file leads to,
// would take the recorded sound elsewhere: the callback refuses it at once with one line naming it,
// writes nothing behind it and stops the recording, as for a file that cannot be created.
TEST_F(SoundRecordTest, AFifoOrALinkAtTheNameIsRefusedAndNothingIsWrittenThrough) {
    test::TempFolder folder;
    const std::string outside = folder.path() + "/elsewhere/victim.raw";
    const auto fifo = [](const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0; };
    const auto link_out = [&](const std::string& at) {
        test::write_file(outside, "keep");
        return ::symlink(outside.c_str(), at.c_str()) == 0;
    };
    const auto link_none = [&](const std::string& at) { return ::symlink(outside.c_str(), at.c_str()) == 0; };
    const auto link_null = [](const std::string& at) { return ::symlink("/dev/null", at.c_str()) == 0; };
    const auto folder_at = [](const std::string& at) { return ::mkdir(at.c_str(), 0700) == 0; };
    const struct {
        const char* what;
        std::function<bool(const std::string&)> make;
        const char* why;
        bool numbered; // put at take001.raw, take.raw being an earlier recording's file
    } cases[] = {
        {"a FIFO", fifo, "not a regular file", false},
        {"a link to a file elsewhere", link_out, "a link", false},
        {"a link to no file yet", link_none, "a link", false},
        {"a link to /dev/null", link_null, "a link", false},
        {"a folder", folder_at, "a folder", false},
        {"a FIFO at the numbered name", fifo, "not a regular file", true},
        {"a link to a file elsewhere at the numbered name", link_out, "a link", true},
        {"a link to no file yet at the numbered name", link_none, "a link", true},
        {"a link to /dev/null at the numbered name", link_null, "a link", true},
        {"a folder at the numbered name", folder_at, "a folder", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("dat");
        std::filesystem::remove_all("elsewhere");
        std::filesystem::create_directories("dat");
        std::filesystem::create_directories("elsewhere");
        if (c.numbered) test::write_file("dat/take.raw", "old");
        const std::string at = c.numbered ? "dat/take001.raw" : "dat/take.raw";
        const std::string next = c.numbered ? "dat/take002.raw" : "dat/take001.raw";
        ASSERT_TRUE(c.make(at));
        const bool had_victim = std::filesystem::exists(outside);
        const struct stat before = [&] {
            struct stat st {};
            ::stat(outside.c_str(), &st);
            return st;
        }();
        config_clear();
        config_add_line("sound_record=take.raw");
        SOUND_RECORD_FILE_ON = 1;
        std::vector<int16_t> samples(256, 1000);
        int result = 1;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(test::returns_unreleased(at, [&] {
            result = sound_record_callback(1, samples.data(), 512, nullptr);
        })) << "the callback blocked";
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        const std::string refusal = "FILEREAD REFUSED: " + at + " is " + c.why + "\n";
        EXPECT_TRUE(test::contains(err, refusal)) << err;
        EXPECT_EQ(err.find("FILEREAD"), err.rfind("FILEREAD")) << "told once only:\n" << err;
        EXPECT_TRUE(test::contains(err, "sound record: can't create dat\\take.raw file")) << err;
        EXPECT_EQ(SOUND_RECORD_FILE_ON, 0);
        EXPECT_EQ(SOUND_RECORD_HANDLE, -1);
        // No file was numbered past it, the earlier file is as it was, and nothing behind the link was
        // made, written or changed.
        EXPECT_FALSE(std::filesystem::exists(next));
        if (c.numbered) EXPECT_EQ(test::read_file("dat/take.raw"), "old");
        EXPECT_EQ(std::filesystem::exists(outside), had_victim);
        if (had_victim) {
            struct stat after {};
            ASSERT_EQ(::stat(outside.c_str(), &after), 0);
            EXPECT_EQ(test::read_file(outside), "keep");
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        sound_record_shutdown();
    }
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
