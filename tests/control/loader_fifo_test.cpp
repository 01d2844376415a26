// A FIFO without a writer in place of a file, given to every loader that opens a file by name: each
// refuses it at once with a line naming it, and the show goes on. Should a loader block again, a
// watchdog releases it after a generous deadline and the case fails, rather than hanging the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/file_write.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/pack.h"
#include "control/media_slots.h"
#include "gfx/gif.h"
#include "gfx/jpeg.h"
#include "gfx/picture.h"
#include "gfx/picture_file.h"
#include "gfx/text_ttf.h"
#include "os/audio.h"
#include "platform/clip_sound.h"
#include "platform/music.h"

namespace tv::test {
namespace {

// Runs the call; should it still run after the deadline, opens the FIFO's other end until it
// returns, which wakes a reader that waits in its open and ends its reads. True when the call
// returned by itself.
bool returns_unreleased(const std::string& fifo, const std::function<void()>& call) {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false, released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, std::chrono::seconds(20), [&] { return done; })) return;
        released = true;
        while (!done) {
            hold.unlock();
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            hold.lock();
            changed.wait_for(hold, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    call();
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    return !released;
}

struct LoaderCase {
    const char* loader;
    const char* fifo; // made by the test, under the show's folder
    std::function<bool()> refused;
};

TEST(LoaderFifo, EveryLoaderRefusesAFifoAtOnceAndTellsIt) {
    TempFolder folder;
    ASSERT_TRUE(audio_init(0)); // streams without an output device: the clip sound reaches its decoder
    text_init();
    const LoaderCase cases[] = {
        {"clip sound", "dat/clips/fifo.wav", [] { return clip_sound_open(dat("clips\\fifo.wav")) == 0; }},
        {"media slot", "dat/samples/fifo.wav",
         [] { return media_open(4, dat("samples\\fifo.wav")) == 1 && MEDIA_SLOTS[4].active == 0; }},
        {"music", "fifo.mp3", [] { return !sound_music_play_path("fifo.mp3"); }},
        {"TGA picture", "dat/fifo.tga",
         [] {
             Picture p{};
             return file_load_picture(dat("fifo.tga"), &p) == 1 && !p.pixels;
         }},
        {"JPEG picture", "dat/fifo.jpg",
         [] {
             Picture p{};
             return jpeg_load(dat("fifo.jpg"), &p) != 0 && !p.pixels;
         }},
        {"GIF", "dat/fifo.gif", [] { return gif_open(dat("fifo.gif")) == nullptr; }},
        {"font", "dat/fifo.ttf", [] { return text_face_open(dat("fifo.ttf")) == nullptr; }},
        {"list, inserted script, controller map", "dat/fifo.txt",
         [] {
             TextReader reader;
             const DatName name = dat("fifo.txt");
             return !text_reader_open(&reader, name, TEXT_LIST, 1);
         }},
        {"model, table, script", "dat/fifo.3d",
         [] {
             uint8_t* block = nullptr;
             return file_read_all(dat("fifo.3d"), &block) == -1 && !block;
         }},
        {"combo", "dat/fifo.cmb", [] { return file_open(dat("fifo.cmb")) == -1; }},
        {"sound-analysis track", "dat/fifo.data",
         [] {
             fft_track_load(dat("fifo.data"));
             const bool empty = FFT_FRAME_COUNT == 0;
             fft_track_free();
             return empty;
         }},
        {"state script", "states/fifo.tvs",
         [] {
             uint8_t* block = nullptr;
             return file_host_read_all("states/fifo.tvs", &block) == -1 && !block;
         }},
        {"PC emulator image", "fifo.img", [] { return file_host_open("fifo.img", O_RDWR) == -1; }},
        {"clip list append", "avi_list.txt",
         [] { return !file_append_atomic("avi_list.txt", "a.avi\n", 0600); }},
        {"pack entry", "fifo.dat",
         [] {
             uint8_t* block = nullptr;
             return pack_read_entry("fifo.dat", 16, 8, &block) == -1 && !block;
         }},
    };
    for (const LoaderCase& c : cases) {
        std::filesystem::create_directories(std::filesystem::path(c.fifo).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(c.fifo).parent_path());
        ASSERT_EQ(::mkfifo(c.fifo, 0600), 0) << c.fifo;
        testing::internal::CaptureStderr();
        bool refused = false;
        EXPECT_TRUE(returns_unreleased(c.fifo, [&] { refused = c.refused(); })) << c.loader << " blocked";
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(refused) << c.loader;
        EXPECT_TRUE(contains(out, std::string("FILEREAD REFUSED: ") + c.fifo + " is not a regular file"))
            << c.loader << ":\n"
            << out;
    }
    media_close(4);
    text_release();
    audio_free();
}

} // namespace
} // namespace tv::test
