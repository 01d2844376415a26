// A sound file that is a list of further files (a playlist, a join list), given as the music, as a
// clip's sound and as a media slot: each returns at once and is told, and nothing the list names is
// opened or connected to, be it a FIFO beside it, a file outside the show folder or a local address.
// The list read as its own kind shows the same of the opener and the protocol list alone. Should a
// call block again, a watchdog releases it after a generous deadline and the case fails, rather than
// hanging the suite.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fifo_watchdog.h"
#include "base/file_fixture.h"
#include "control/media_slots.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "os/audio.h"
#include "os/audio_decode.h"
#include "os/av_input.h"
#include "os/media_fixtures.h"
#include "platform/music.h"

namespace tv::test {
namespace {

// The opens of files in the folders watched, as "<folder>/<name>".
class OpenWatch {
  public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool watch(const std::string& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
        if (wd < 0) return false;
        if (size_t(wd) >= folders_.size()) folders_.resize(size_t(wd) + 1);
        folders_[size_t(wd)] = folder;
        return true;
    }
    // The opens since the last call.
    std::vector<std::string> opened() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return names;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && size_t(e->wd) < folders_.size())
                    names.push_back(folders_[size_t(e->wd)] + "/" + e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

  private:
    int fd_;
    std::vector<std::string> folders_;
};

// A socket listening on 127.0.0.1 that accepts nobody: a connection made waits in its backlog.
class Listener {
  public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    // True when a connection waits.
    bool pending() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    // Takes the waiting connections and closes them, which ends a client's wait for an answer.
    void drop() const {
        for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) ::close(c);
    }

  private:
    int fd_;
    int port_ = 0;
};

struct ListKind {
    const char* kind;
    const char* format; // libav's name of the format that reads it
    std::string (*text)(const std::string& target);
};

const ListKind LISTS[] = {
    {"playlist", "hls",
     [](const std::string& target) {
         return "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + target + "\n#EXT-X-ENDLIST\n";
     }},
    {"join list", "concat",
     [](const std::string& target) { return "ffconcat version 1.0\nfile '" + target + "'\n"; }},
};

// What a target's name is made of: the list's folder (absolute), the file outside the show folder,
// the listening port.
struct Places {
    std::string folder;
    std::string outside;
    int port;
};

struct Target {
    const char* what;
    std::string (*name)(const Places& at);
};

const Target TARGETS[] = {
    {"a FIFO beside it", [](const Places&) { return std::string("seg.ts"); }},
    {"that FIFO by its absolute name", [](const Places& at) { return at.folder + "/seg.ts"; }},
    {"a file outside the show folder", [](const Places& at) { return at.outside; }},
    {"a link beside it to that file", [](const Places&) { return std::string("outside.wav"); }},
    {"a local address",
     [](const Places& at) { return "http://127.0.0.1:" + std::to_string(at.port) + "/seg.ts"; }},
};

struct Caller {
    const char* caller;
    const char* list; // the list's path, in the show folder
    std::function<bool(const ListKind&)> refused;
    const char* told; // the line that tells it, or null
};

bool clip_sound_refused() {
    // As the clip player opens a clip's sound line "sound=sea.wav".
    auto clip = std::make_unique<ClipEntry>();
    clip->has_sound = 1;
    clip->sound = dat("aviplay\\sea.wav");
    std::snprintf(clip->sound_path, sizeof clip->sound_path, "%s", "dat\\aviplay\\sea.wav");
    auto st = std::make_unique<AviplayState>();
    aviplay_sound_open(st.get(), clip.get());
    return aviplay_sound_stream() == 0;
}

TEST(AvInputNested, AListOfFurtherFilesIsToldAndNothingItNamesIsOpened) {
    TempFolder show;
    TempDir away;
    ASSERT_TRUE(audio_init(0)); // streams without an output device: every caller reaches its decoder
    const std::string outside = away.path + "/outside.wav";
    ASSERT_TRUE(write_tone_file(outside, "pcm_s16le", 0.2, 44100, 2, 440, 0.5)); // would play
    const Caller callers[] = {
        {"music", "quelb.mp3", [](const ListKind&) { return !sound_music_play_path("quelb.mp3"); },
         "> MUSIC < quelb.mp3 cannot be played (cannot open the file); the show goes on without music"},
        {"clip sound", "dat/aviplay/sea.wav", [](const ListKind&) { return clip_sound_refused(); },
         "!ERROR! Can't play dat\\aviplay\\sea.wav sound file"},
        {"media slot", "dat/samples/pad.wav",
         [](const ListKind&) {
             return media_open(4, dat("samples\\pad.wav")) == 1 && MEDIA_SLOTS[4].active == 0;
         },
         "> media < dat/samples/pad.wav: cannot open the file"},
        // The list's own format allowed: the opener and the protocol list alone keep its names shut.
        {"the list read as its kind", "dat/lists/list.txt",
         [](const ListKind& list) {
             AvInput in;
             return av_input_open(&in, "dat/lists/list.txt", list.format) == AvInputResult::FAILED;
         },
         nullptr},
    };
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    OpenWatch watch;
    ASSERT_TRUE(watch.watch(away.path));
    for (const Caller& c : callers) {
        const std::filesystem::path list(c.list);
        const std::string folder = std::filesystem::absolute(list).parent_path().string();
        std::filesystem::create_directories(folder);
        const std::string fifo = folder + "/seg.ts";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
        std::filesystem::create_symlink(outside, folder + "/outside.wav");
        ASSERT_TRUE(watch.watch(folder)) << folder;
        const Places at{folder, outside, listener.port()};
        for (const ListKind& kind : LISTS)
            for (const Target& target : TARGETS) {
                const std::string named = target.name(at);
                SCOPED_TRACE(std::string(c.caller) + ": a " + kind.kind + " naming " + target.what + " (" +
                             named + ")");
                write_file(c.list, kind.text(named));
                watch.opened();
                testing::internal::CaptureStderr();
                bool refused = false;
                EXPECT_TRUE(returns_unreleased([&] { refused = c.refused(kind); },
                                               [&] {
                                                   // Wakes an open of the FIFO, ends a wait for an answer.
                                                   const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
                                                   if (fd >= 0) ::close(fd);
                                                   listener.drop();
                                               }))
                    << "blocked";
                const std::string out = testing::internal::GetCapturedStderr();
                EXPECT_TRUE(refused);
                if (c.told) {
                    EXPECT_TRUE(contains(out, c.told)) << out;
                }
                // Nothing but the list itself was opened, nobody reads the FIFO, nothing connected.
                for (const std::string& name : watch.opened())
                    EXPECT_EQ(name, folder + "/" + list.filename().string()) << "opened";
                errno = 0;
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                EXPECT_EQ(writer, -1);
                EXPECT_EQ(errno, ENXIO);
                if (writer >= 0) ::close(writer);
                EXPECT_FALSE(listener.pending()) << "connected";
                listener.drop();
            }
    }
    media_close(4);
    audio_free();
}

// The sound files a user hands the show still decode, each as what it is; a QuickTime or MP4 file,
// a container that may name further files, is not read.
TEST(AvInputNested, TheSoundFormatsDecode) {
    TempDir dir;
    struct Format {
        const char* name;
        const char* encoder;
        int32_t rate;
        bool decodes;
    };
    const Format formats[] = {
        {"a.wav", "pcm_s16le", 44100, true},  {"a.mp3", "libmp3lame", 44100, true},
        {"a.mp2", "mp2", 44100, true},        {"a.ogg", "libopus", 48000, true},
        {"b.ogg", "flac", 44100, true},       {"a.flac", "flac", 44100, true},
        {"a.aiff", "pcm_s16be", 44100, true}, {"a.m4a", "alac", 44100, false},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.file(f.name);
        ASSERT_TRUE(write_tone_file(path, f.encoder, 0.5, f.rate, 2, 441.0, 0.5));
        std::vector<int16_t> pcm;
        std::string error;
        if (!f.decodes) {
            EXPECT_FALSE(audio_decode_file(path.c_str(), &pcm, &error));
            EXPECT_EQ(error, "cannot open the file");
            continue;
        }
        ASSERT_TRUE(audio_decode_file(path.c_str(), &pcm, &error)) << error;
        EXPECT_NEAR(double(pcm.size()) / 2, 22050, 2400);
        int16_t peak = 0;
        for (int16_t s : pcm) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        EXPECT_NEAR(peak, 16384, 1500);
    }
}

} // namespace
} // namespace tv::test
