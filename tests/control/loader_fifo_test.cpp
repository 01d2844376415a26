// A FIFO without a writer in place of a file, given to every loader that opens a file by name: each
// refuses it at once with a line naming it, and the show goes on; and a name that keeps turning from
// a file into a FIFO under the loaders whose library reads the file holds none of them. Should a
// loader block again, a watchdog releases it after a generous deadline and the case fails, rather
// than hanging the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "base/fft_track.h"
#include "base/fifo_watchdog.h"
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
#include "os/media_fixtures.h"
#include "platform/avi_reader.h"
#include "platform/clip_sound.h"
#include "platform/music.h"

namespace tv::test {
namespace {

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

// Turns the name, again and again until it ends, into the regular file and into the FIFO, each kept
// under a name of its own as well (the watchdog opens the FIFO by its own).
class NameFlipper {
  public:
    NameFlipper(const std::string& name, const std::string& file, const std::string& fifo)
        : flips_([this, name, file, fifo] {
              const std::string next = name + ".next";
              for (bool to_fifo = true; !stop_.load(); to_fifo = !to_fifo) {
                  ::unlink(next.c_str());
                  if (::link((to_fifo ? fifo : file).c_str(), next.c_str()) == 0)
                      ::rename(next.c_str(), name.c_str());
              }
          }) {}
    ~NameFlipper() {
        stop_ = true;
        flips_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread flips_;
};

struct RaceCase {
    const char* loader;
    const char* name; // under the show's folder
    std::function<bool(const std::string&)> write;
    std::function<bool()> loads;
};

// The sound decoder, the clip library and the font engine read a file that the loader checked. A
// check of the name followed by the library's own open of it let a FIFO put there in between hold the
// open for good; the libraries now read the descriptor the check opened.
TEST(LoaderFifo, ANameTurnedFifoAfterItsCheckHoldsNoLoader) {
    TempFolder folder;
    ASSERT_TRUE(audio_init(0));
    text_init();
    const RaceCase cases[] = {
        {"media slot", "dat/samples/tone.wav",
         [](const std::string& path) { return write_tone_file(path, "pcm_s16le", 0.05, 44100, 1, 440, 0.5); },
         [] {
             const bool opened = media_open(4, dat("samples\\tone.wav")) == 0;
             media_close(4);
             return opened;
         }},
        {"clip", "dat/clips/clip.avi",
         [](const std::string& path) {
             AviFixture clip;
             clip.colours = {0x102030, 0x405060};
             return write_avi(path, clip);
         },
         [] {
             AviClip clip{};
             const bool opened = avi_open(dat("clips\\clip.avi"), &clip) == 0;
             avi_close(&clip);
             return opened;
         }},
        {"font", "dat/fonts/sans.ttf",
         [](const std::string& path) {
             std::error_code error;
             return std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path,
                                               error);
         },
         [] {
             const bool opened = text_face_open(dat("fonts\\sans.ttf")) != nullptr;
             text_release(); // the next open reads the file again
             text_init();
             return opened;
         }},
    };
    for (const RaceCase& c : cases) {
        const std::filesystem::path path(c.name);
        const std::string name = c.name, folder = path.parent_path().string() + "/";
        const std::string file = folder + "kept_" + path.filename().string();
        const std::string fifo = folder + "fifo_" + path.filename().string();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(c.write(file)) << c.loader;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
        ASSERT_EQ(::link(file.c_str(), name.c_str()), 0) << name;
        testing::internal::CaptureStderr();
        {
            NameFlipper flipper(name, file, fifo);
            EXPECT_TRUE(returns_unreleased(fifo,
                                           [&] {
                                               for (int i = 0; i < 200; ++i) c.loads();
                                           }))
                << c.loader << " blocked";
        }
        // Left a file, the name loads, so the opens above were no failures of every kind.
        ASSERT_EQ(::unlink(name.c_str()), 0);
        ASSERT_EQ(::link(file.c_str(), name.c_str()), 0);
        EXPECT_TRUE(c.loads()) << c.loader;
        testing::internal::GetCapturedStderr();
    }
    text_release();
    audio_free();
}

} // namespace
} // namespace tv::test
