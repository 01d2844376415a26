// Names that lists, configuration values and parameter lines turn into paths stay inside dat/: a
// reader given a name that leaves it opens nothing outside and says so in one log line that names the
// list and its line (or the key, or the parameter), while the names that stay inside are read as before.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "base/startup_state.h"
#include "control/launchpad_parts.h"
#include "control/midi_mapper.h"
#include "engine/interpreter_fixture.h"
#include "engine/replay.h"
#include "engine/script_insert.h"
#include "gfx/registry.h"
#include "gfx/text_ttf.h"
#include "mixer/fader_block.h"
#include "modules/harness_fixture.h"
#include "modules/module_harness.h"
#include "os/audio.h"
#include "os/media_fixtures.h"
#include "platform/sound_record.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_offset_maps.h"

namespace tv::test {
namespace {

// Every open of the folder or of a file in it from construction on, as the kernel reports it: the
// events are queued by the open itself, so reading them afterwards needs no waiting.
class OpenWatch {
  public:
    // The descriptor is non-blocking so that reading an empty queue returns at once instead of
    // hanging the test. The folder must exist by now, and its files must be written before, since
    // creating them would be reported as opens too. The watch covers the folder and its direct
    // entries, not what lies in sub-folders, and a check that a file exists without opening it
    // leaves no event.
    explicit OpenWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    // Closing the descriptor drops the watch with it.
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    // The names opened so far ("." for the folder itself).
    std::vector<std::string> opened() const {
        std::vector<std::string> names;
        // The buffer is aligned for the event records that are read in place from it. It has room
        // for many of them, and the kernel hands over whole events, so none is split between two
        // reads.
        alignas(inotify_event) char buffer[4096];
        // Reads until the queue is empty, when read returns -1. This takes the events out of the
        // queue, so a second call gives only the opens made since the first.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                // An event is a fixed header followed by len bytes of name, padded with zeros. A
                // len of 0 means that the watched folder itself was opened, which is listed as
                // ".".
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                names.emplace_back(e->len ? e->name : ".");
                // Steps over the header and the padded name together; stepping by the visible
                // length of the name would land inside the padding.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return names;
    }

  private:
    int fd_;
};

// The module initialised over the show folder with the extra configuration, then the parameter line
// (when given) sent to row 0.
void module(const char* name, std::vector<std::string> config = {}, const char* line = nullptr) {
    // A failed open is not reported here: some readers may make the module refuse to start, and
    // the caller judges by the log and the watch alone.
    ModuleHarness h;
    // The source key goes in front of the caller's own configuration lines, so each caller lists
    // just what is special to its case.
    config.insert(config.begin(), std::string("source_") + name);
    if (harness_open(&h, name, 160, 120, config) && line) {
        // The row needs its state copy before a line can be parsed into it.
        harness_attach(&h, 0);
        harness_parse(&h, 0, line);
    }
    // Reached after a failed open as well, so closing has to work in both cases.
    harness_close(&h);
}

// One case of the table below: the files to lay out, the reader to run over them, and the two
// parts of the log line it must produce.
struct Reader {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // written under the show folder
    // Runs with the files in place, the configuration emptied and the log captured; it has to
    // release what it loads.
    std::function<void()> read;
    const char* refusal; // the log line's text before ", the name leaves dat/: "
    const char* name;    // the refused name, as the log line gives it
};

// One row for every reader that turns a name from outside into a path: each goes through the file
// layer's gate, which says the refusal once with the name's origin.
TEST(OutsideNames, NoReaderOpensAFileOutsideDat) {
    // A picture that really decodes, so that a reader following the name would get as far as
    // opening it.
    const std::string pic = tga_bytes(2, 2, 32, std::vector<uint32_t>(4, 0xFF102030u));
    // As large as the frame size set in the loop, for the readers of grey maps.
    const std::string grey = tga_bytes(160, 120, 8, std::vector<uint32_t>(160 * 120, 7));
    const std::vector<Reader> readers = {
        {"picblur list line",
         {{"dat/pictures/show/list.txt", "banka in.tga\nbankb ../../../outside/pic.tga\n"},
          {"dat/pictures/show/in.tga", pic}},
         [] { module("picblur", {"picblur_dir=show"}); },
         "pictures\\show\\list.txt line 2",
         "../../../outside/pic.tga"},
        {"picblur bank include",
         {{"dat/pictures/show/list.txt", "bank,1,../../../outside\n"}},
         [] { module("picblur", {"picblur_dir=show"}); },
         "pictures\\show\\list.txt line 1",
         "../../../outside"},
        {"picblur browse folder",
         {{"dat/pictures/show/list.txt", "# browse\nbanka <browse> ../../../outside\n"}},
         [] { module("picblur", {"picblur_dir=show"}); },
         "pictures\\show\\list.txt line 2",
         "../../../outside"},
        {"picblur_dir",
         {{"dat/pictures/list.txt", ""}},
         [] { module("picblur", {"picblur_dir=../../outside"}); },
         "picblur_dir",
         "../../outside"},
        {"picblur load line",
         {{"dat/pictures/list.txt", ""}},
         [] { module("picblur", {"picblur_dir=<none>"}, "load,a ../outside/pic.tga"); },
         "picblur load",
         "../outside/pic.tga"},
        {"fader map list",
         {{"dat/tarvelin/fadermaps/list.txt", "; maps\nk ../../../outside/grey.tga\n"}},
         [] {
             // The maps are released at once, so that nothing loaded in this case is left for the
             // next one.
             fader_maps_load();
             fader_release();
         },
         "tarvelin\\fadermaps\\list.txt line 2",
         "../../../outside/grey.tga"},
        {"posteffects font list",
         {{"dat/tarvelin/posteffects/font/list.txt", "../../../../outside/font.fnt 8x8\n"}},
         [] {
             pfx_load_fonts();
             pfx_free_fonts();
         },
         "tarvelin\\posteffects\\font\\list.txt line 1",
         "../../../../outside/font.fnt"},
        {"posteffects offset list, second picture",
         {{"dat/tarvelin/posteffects/offset/list.txt", "x.tga ../../../../outside/grey.tga\n"},
          {"dat/tarvelin/posteffects/offset/x.tga", grey}},
         [] {
             // The first picture of the line is valid and inside dat/, so the reader gets past it
             // and the refusal is that of the second name.
             pfx_load_offset_maps();
             pfx_free_offset_maps();
         },
         "tarvelin\\posteffects\\offset\\list.txt line 1",
         "../../../../outside/grey.tga"},
        {"banner text",
         {{"dat/banner/list.txt", "a ../../outside/text.txt name=a\n"}},
         [] { module("banner"); },
         "banner\\list.txt line 1",
         "../../outside/text.txt"},
        {"banner font",
         {{"dat/banner/list.txt", "a text.txt name=a font=../../outside/font.ttf size=20\n"},
          {"dat/banner/text.txt", "hello"}},
         [] { module("banner"); },
         "banner\\list.txt line 1",
         "../../outside/font.ttf"},
        {"banner load line",
         {{"dat/banner/list.txt", ""}},
         [] { module("banner", {}, "load,b ../../outside/text.txt"); },
         "banner load",
         "../../outside/text.txt"},
        {"poemviz text",
         {{"dat/poemviz/list.txt", "a ../../outside/text.txt\n"}},
         [] { module("poemviz"); },
         "poemviz\\list.txt line 1",
         "../../outside/text.txt"},
        {"twister list",
         {{"dat/twister/list.txt", "../../outside/pic.tga\n"}},
         [] { module("twister"); },
         "twister\\list.txt line 1",
         "../../outside/pic.tga"},
        {"rotozoom list",
         {{"dat/rotozoom/list.txt", "../../outside/pic.tga\n"}},
         [] { module("rotozoom"); },
         "rotozoom\\list.txt line 1",
         "../../outside/pic.tga"},
        {"alfapic list",
         {{"dat/alfapic/list.txt", "../../outside/pic.tga\n"}},
         [] { module("alfapic"); },
         "alfapic\\list.txt line 1",
         "../../outside/pic.tga"},
        {"picliner list",
         {{"dat/picliner/list.txt", "../../outside/pic.tga\n"}},
         [] { module("picliner"); },
         "picliner\\list.txt line 1",
         "../../outside/pic.tga"},
        {"picliner_list",
         {{"dat/picliner/list.txt", ""}},
         [] { module("picliner", {"picliner_list=../../outside/list.txt"}); },
         "picliner_list",
         "../../outside/list.txt"},
        {"noise list",
         {{"dat/noise/list.txt", "../../outside/pic.tga\n"}},
         [] { module("noise"); },
         "noise\\list.txt line 1",
         "../../outside/pic.tga"},
        {"noise_list",
         {{"dat/noise/list.txt", ""}},
         [] { module("noise", {"noise_list=../../outside/list.txt"}); },
         "noise_list",
         "../../outside/list.txt"},
        {"model viewer list",
         {{"dat/3dview/list.txt", "../../outside/model.3d\n"}},
         [] { module("vq-3d"); },
         "3dview\\list.txt line 1",
         "../../outside/model.3d"},
        {"aviplay_list",
         {{"dat/aviplay/list.txt", ""}},
         [] { module("aviplay", {"aviplay_list=../../outside/list.txt"}); },
         "aviplay_list",
         "../../outside/list.txt"},
        {"aviplay_hd_list",
         {{"dat/aviplay/list.txt", ""}},
         [] { module("aviplay", {"aviplay_hd_list=../../outside/list.txt"}); },
         "aviplay_hd_list",
         "../../outside/list.txt"},
        {"aviplay clip line",
         {{"dat/aviplay/list.txt", "# clips\n_ _ ../../outside/clip.avi\n"}},
         [] { module("aviplay"); },
         "aviplay\\list.txt line 2",
         "../../outside/clip.avi"},
        {"aviplay clip sound",
         {{"dat/aviplay/list.txt", "_ _ a.avi sound=../../outside/tone.wav\n"}, {"dat/aviplay/a.avi", "x"}},
         [] { module("aviplay"); },
         "aviplay\\list.txt line 1",
         "../../outside/tone.wav"},
        {"aviplay load line",
         {{"dat/aviplay/list.txt", ""}},
         [] { module("aviplay", {}, "load,_ _ ../../outside/clip.avi"); },
         "aviplay load",
         "../../outside/clip.avi"},
        {"slider bank line",
         {{"dat/slider/list.txt", "1 ../../outside 3000 1500\n"}},
         [] { module("slider"); },
         "slider\\list.txt line 1",
         "../../outside"},
        {"slider folder list",
         {{"dat/slider/list.txt", "1 show 3000 1500\n"},
          {"dat/slider/show/list.txt", "../../../outside/pic.tga\n"}},
         [] { module("slider"); },
         "slider\\show\\list.txt line 1",
         "../../../outside/pic.tga"},
        {"controller map key",
         {},
         [] {
             // The key has to be in the configuration before the mapper starts, as that is when it
             // is read.
             config_add_line("midi_map=../outside/map.txt");
             midi_mapper_init();
         },
         "midi_map",
         "../outside/map.txt"},
        {"launcher source",
         {{"dat/tarvelin/launcher/list.txt", "$scene,sources\n_pad ../../../outside/x.ctl\n"}},
         [] { launchpad_read_list(); },
         "tarvelin\\launcher\\list.txt line 2",
         "../../../outside/x.ctl"},
        {"launcher sample",
         {{"dat/tarvelin/launcher/list.txt", "$scene,samples\n_pad ../outside/tone.wav\n"}},
         [] { launchpad_read_list(); },
         "tarvelin\\launcher\\list.txt line 2",
         "../outside/tone.wav"},
        {"launcher record",
         {{"dat/tarvelin/launcher/list.txt", "$scene,records\n_pad ../../../outside/r.tvs\n"}},
         [] { launchpad_read_list(); },
         "tarvelin\\launcher\\list.txt line 2",
         "../../../outside/r.tvs"},
        {"insert command",
         {},
         [] { script_insert(0, "../outside/x.tvs", post_work_origin(0, 0)); },
         "insert",
         "../outside/x.tvs"},
        {"insert_rand command",
         {},
         [] { script_insert_rand(0, "../outside", post_work_origin(0, 0)); },
         "insert_rand",
         "../outside"},
        {"record key",
         {},
         [] {
             // This key names a file to write rather than to read; creating it outside would show
             // up in the watch as an open all the same.
             config_add_line("record=../outside/rec.ctl");
             engine_save_record();
         },
         "record",
         "../outside/rec.ctl"},
        {"sound_record key",
         {},
         [] {
             config_add_line("sound_record=../outside/rec.raw");
             // The recorder's globals are set by hand, as no sound device runs here: recording is
             // on and the handle of -1 stands for a file not opened yet. The callback is then
             // called directly with a few silent samples, which is what brings it to the name.
             SOUND_RECORD_FILE_ON = 1;
             SOUND_RECORD_HANDLE = -1;
             const int16_t silence[8] = {};
             sound_record_callback(0, silence, sizeof silence, nullptr);
             // Switched off again so that sound handled in a later case does not record.
             SOUND_RECORD_FILE_ON = 0;
         },
         "sound_record",
         "../outside/rec.raw"},
    };
    for (const Reader& r : readers) {
        // Each case gets a folder of its own, so files laid out for one reader cannot answer for
        // another.
        TempFolder show;
        // Set here because the readers that run without a harness have nobody else to set the
        // frame size.
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        // Keys added by the case before would otherwise still be in force.
        config_clear();
        // Paired with text_release at the end of the loop body, so that the text cases have fonts
        // support ready and each case starts it afresh.
        text_init();
        // Outside the show's dat/: files each reader would take, were it to follow the name.
        for (const char* name : {"outside/pic.tga", "outside/grey.tga"})
            write_file(name, std::string(name).ends_with("grey.tga") ? grey : pic);
        // The content does not matter for the formats these names suggest; the files just have to
        // exist, so that an open of one succeeds and is reported.
        for (const char* name :
             {"outside/list.txt", "outside/text.txt", "outside/font.fnt", "outside/font.ttf",
              "outside/model.3d", "outside/clip.avi", "outside/tone.wav", "outside/map.txt", "outside/x.ctl",
              "outside/r.tvs", "outside/x.tvs", "outside/rec.ctl", "outside/rec.raw"})
            write_file(name, "pic.tga\n");
        // Written after the outside files and before the watch starts; the reader finds its lists
        // in place.
        for (const auto& [path, bytes] : r.files) write_file(path, bytes);
        // Started only now, because writing the outside files opens them too and would fill the
        // queue with names that no reader touched.
        OpenWatch watch("outside");
        testing::internal::CaptureStderr();
        r.read();
        const std::string err = testing::internal::GetCapturedStderr();
        // Nothing may be opened, not even the folder itself, which covers readers that list a
        // directory.
        EXPECT_EQ(watch.opened(), std::vector<std::string>{}) << r.what;
        // For the case "picblur_dir" this gives "> files < picblur_dir refused, the name leaves
        // dat/: ../../outside".
        const std::string line =
            std::string("> files < ") + r.refusal + " refused, the name leaves dat/: " + r.name;
        EXPECT_TRUE(contains(err, line)) << r.what << "\n" << err;
        // One line: no later check on the way to the file says it again.
        size_t told = 0;
        // Counts the refusals in the log, searching on from one character past each hit. Both a
        // silent refusal and a repeated one fail the check below.
        for (size_t at = err.find("the name leaves dat/"); at != std::string::npos;
             at = err.find("the name leaves dat/", at + 1))
            ++told;
        EXPECT_EQ(told, 1u) << r.what << "\n" << err;
        // The text support and the configuration are global and outlive the case's folder, so both
        // are cleared before the next round.
        text_release();
        config_clear();
    }
}

// Names that stay inside dat/, one with a sub-folder among them, load as before; an absolute name
// between them is refused and opens nothing.
TEST(OutsideNames, NamesInsideDatStillLoadAndAbsoluteNamesAreRefused) {
    TempFolder show;
    const std::string pic = tga_bytes(2, 2, 32, std::vector<uint32_t>(4, 0xFF102030u));
    write_file("dat/rotozoom/sub/a.tga", pic);
    write_file("dat/rotozoom/b.tga", pic);
    write_file("outside/c.tga", pic);
    // Points at a picture that exists and would load, so the refusal can only come from the name.
    const std::string absolute = show.path() + "/outside/c.tga";
    write_file("dat/rotozoom/list.txt", "sub/a.tga\n" + absolute + "\nb.tga\n");
    // The log gives the name in lower case, while the temporary folder's path may hold capitals;
    // comparing with the path as it stands could then fail.
    std::string lowered = absolute; // as the list reader gives its lines
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Placed after the writes, as creating c.tga would count as an open.
    OpenWatch watch("outside");
    ModuleHarness h;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(harness_open(&h, "rotozoom", 160, 120, {"source_rotozoom"}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        contains(err, "> files < rotozoom\\list.txt line 2 refused, the name leaves dat/: " + lowered))
        << err;
    // The registry name is the folder, a backslash and the name as the list has it, so the forward
    // slash of the sub-folder stays.
    EXPECT_NE(picreg_find("rotozoom\\sub/a.tga"), nullptr);
    EXPECT_NE(picreg_find("rotozoom\\b.tga"), nullptr);
    EXPECT_EQ(watch.opened(), std::vector<std::string>{});
    harness_close(&h);
}

// A script's music lies in the show's folder, beside dat/: a name that leaves the folder is refused
// and the music playing goes on, while a name inside it plays.
using ScriptMusic = InterpreterTest;

TEST_F(ScriptMusic, ANameThatLeavesTheShowsFolderIsRefused) {
    // A real audio start is needed, since the test follows an actual stream by its handle.
    ASSERT_TRUE(audio_init(0));
    std::filesystem::create_directories("outside");
    // A playable file, so that a name followed by mistake would start it and change the stream.
    ASSERT_TRUE(write_tone_file("outside/tone.wav", "pcm_s16le", 1.0, 44100, 2, 441.0, 0.5));
    std::filesystem::create_directories("show");
    // The show's folder is the current one, so moving into "show" makes "outside" its neighbour,
    // one step up.
    std::filesystem::current_path("show");
    ASSERT_TRUE(write_tone_file("tone.wav", "pcm_s16le", 1.0, 44100, 2, 441.0, 0.5));
    // Music has to be playing before the refusals, or there would be nothing to show that it goes
    // on.
    run(0, "music,tone.wav");
    ASSERT_EQ(MUSIC_KIND, MUSIC_FILE_STREAM);
    // Kept to compare with later: another piece of music would bring another handle.
    const AudioHandle playing = MUSIC_STREAM;
    // Built from the parent of the current folder, so it names the same file as the relative form
    // does.
    const std::string absolute =
        (std::filesystem::current_path().parent_path() / "outside/tone.wav").string();
    // Both ways out of the folder are tried, climbing with ".." and naming the full path.
    for (const std::string& name : {std::string("../outside/tone.wav"), absolute}) {
        testing::internal::CaptureStderr();
        run(10, "music," + name);
        const std::string err = testing::internal::GetCapturedStderr();
        // The text differs from that of the other readers, which speak of dat/: music is bound to
        // the show's folder instead.
        EXPECT_TRUE(contains(err, "refused, the name leaves the show's folder")) << err;
        // The handle is unchanged, so the refused line neither stopped nor replaced the music.
        EXPECT_EQ(MUSIC_STREAM, playing) << name;
    }
    // The stream is stopped while the audio system is still up, and only then is that released.
    sound_music_stop();
    audio_free();
    // Back to the fixture's own folder, since the test moved into a sub-folder of it and the
    // current folder is shared by the whole process.
    std::filesystem::current_path(folder.path());
}

} // namespace
} // namespace tv::test
