// The program plays a small show headless to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/tga.h"
#include "reference_picture.h"
#include "run_program.h"

namespace tv {
namespace {

int frames_logged(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("> core < (\\d+) frames"))) return -1;
    return std::atoi(m[1].str().c_str());
}

TEST(ShowRun, AScriptedShowEndsByItself) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "# a short show\n00:00:00.500,start\n00:00:01.000,log,halfway there\n"
                                       "00:00:01.000,fader,blend\n00:00:02.500,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::RunResult r = test::run_program(test::BUILT_TARVELIN, {"0"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(test::contains(r.out, "> TARVELIN < inner loop start")) << r.out;
    EXPECT_TRUE(test::contains(r.out, "halfway there")) << r.out;
    // Two seconds of show at up to 50 frames a second; slow builds on a busy machine render far fewer,
    // so only the limit is checked above and a running loop below.
    int frames = frames_logged(r.out);
    EXPECT_GE(frames, 1) << r.out;
    EXPECT_LE(frames, 110) << r.out;
}

TEST(ShowRun, SetupModeRunsUntilAskedToEnd) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:00.100,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::RunResult setup = test::run_program(test::BUILT_TARVELIN, {"x"}, -1, false, "> gui windowed <");
    EXPECT_EQ(setup.code, 0) << setup.out;
    EXPECT_TRUE(test::contains(setup.out, "> gui windowed <")) << setup.out;
    EXPECT_FALSE(test::contains(setup.out, "inner loop start")) << setup.out;
}

// Ctrl+C, a request to end and a dropped terminal all end the show in order.
class ShowRunSignal : public testing::TestWithParam<int> {};

TEST_P(ShowRunSignal, AShowAskedToEndStopsInOrder) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:10:00.000,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    // The show starts with the signal at its default, whatever this run's own (nohup ignores SIGHUP),
    // and is asked to end once its frames run (however long a slow build takes to load).
    std::signal(GetParam(), SIG_DFL);
    test::RunResult r = test::run_program(test::BUILT_TARVELIN, {"0"}, -1, false,
                                          "> TARVELIN < inner loop start", GetParam());
    EXPECT_EQ(r.signal, 0) << r.out;
    EXPECT_TRUE(test::contains(r.out, "> core < average ftp")) << r.out; // the shutdown ran
    EXPECT_GE(frames_logged(r.out), 0) << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(ShowRun, ShowRunSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// A frame of a show saved as a picture, for the README.
TEST(ShowRun, AFrameOfTheShowSavedAsPng) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:05.000,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::RunResult r = test::run_program(test::BUILT_TVFRAME, {".", "400", "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    std::string png = test::read_file("frame.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x05\0\0\0\x02\xd0", 8)); // 1280 x 720
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

// tvframe's own script replaces the show's, and its configuration lines come before the built-in ones:
// a small frame and a bank of one picture, and then with an empty bank the same script shows nothing.
TEST(ShowRun, TvframeTakesAScriptAndConfigurationLinesOfItsOwn) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:05.000,end\n");
    test::write_file("src/pictures/mini/list.txt", "banka square.tga\n");
    std::vector<uint32_t> square(size_t(64) * 64, 0x00C08040u);
    ASSERT_EQ(tga_save_path("src/pictures/mini/square.tga", square.data(), 64, 64), 0);
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::write_file("own.ctl", "00:00:00.000,start\nfader,cross\nfader2,cross\nfader3,cross\n"
                                "mixer,cross_fade,0\nmixer,cross_fade2,0\nmixer,cross_fade3,0\n"
                                "mixer,brightness,64\nsource,down,picblur\nstate,down,blur,0\n"
                                "log,own script\n00:00:05.000,end\n");
    auto brightness = [](const char* png, int32_t* w, int32_t* h) {
        int64_t sum = 0;
        const std::vector<uint32_t> px = test::png_pixels(test::read_file(png), w, h);
        for (uint32_t p : px) sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
        return px.empty() ? -1 : int32_t(sum / int64_t(px.size() * 3));
    };
    const std::vector<std::string> small = {"-c", "res_x=320", "-c", "res_y=240", "-s", "own.ctl"};
    std::vector<std::string> args = small;
    args.insert(args.end(), {"-c", "picblur_dir=mini", ".", "200", "own.png"});
    test::RunResult own = test::run_program(test::BUILT_TVFRAME, args);
    ASSERT_EQ(own.code, 0) << own.out;
    EXPECT_TRUE(test::contains(own.out, "> REPLAY < " + folder.path() + "/own.ctl")) << own.out;
    EXPECT_TRUE(test::contains(own.out, "own script")) << own.out;
    int32_t w = 0, h = 0;
    EXPECT_GT(brightness("own.png", &w, &h), 80);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    args = small;
    args.insert(args.end(), {"-c", "picblur_dir=<none>", ".", "200", "empty.png"});
    test::RunResult empty = test::run_program(test::BUILT_TVFRAME, args);
    ASSERT_EQ(empty.code, 0) << empty.out;
    EXPECT_EQ(brightness("empty.png", &w, &h), 0);
    EXPECT_EQ(test::run_program(test::BUILT_TVFRAME, {"-s", "missing.ctl", ".", "200", "x.png"}).code, 1);
    EXPECT_EQ(test::run_program(test::BUILT_TVFRAME, {".", "200", "x.png", "-c"}).code, 2);
}

// tvframe's frame of the built show at the time, at 640 x 360 (to keep the tests short), into
// frame.png, with further arguments before the show's folder.
test::RunResult show_frame_at(const char* ms, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"-c", "res_x=640", "-c", "res_y=360"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {std::string(TV_BUILD_DIR) + "/show", ms, "frame.png"});
    return test::run_program(test::BUILT_TVFRAME, args);
}

// The default show has the picture bank on its channels: at one second the first channel shows the
// dunes, blurred as they circle (rendered at 640 x 360 to keep the test short).
TEST(ShowRun, TheDefaultShowShowsTheBlurredPictureBank) {
    test::TempFolder folder;
    test::RunResult r = show_frame_at("1000");
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "show_picture_bank", 4, 40);
}

// Seven seconds in, with both channels in the cross-fade: "up" shows the aurora mirrored about the
// middle (a geometry effect) and "down" the dunes twirled around the centre (a map effect).
TEST(ShowRun, TheDefaultShowShowsAGeometryAndAMapEffect) {
    test::TempFolder folder;
    test::RunResult r = show_frame_at("7000");
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "show_mirror_twirl", 4, 40);
}

// In the groove the first fader's map wipes between its two channels at the show's own frame size (the
// fader maps are made for it): whichever channel a wipe uncovers shows a picture, the swirl filling
// its channel as well, so hardly any of the frame is black.
TEST(ShowRun, TheGroovesWipesUncoverPicturesOnBothChannels) {
    test::TempFolder folder;
    test::RunResult r =
        test::run_program(test::BUILT_TVFRAME, {std::string(TV_BUILD_DIR) + "/show", "12000", "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> px = test::png_pixels(test::read_file("frame.png"), &w, &h);
    ASSERT_EQ(px.size(), size_t(1280) * 720);
    int64_t black = 0;
    for (uint32_t p : px) black += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 24;
    EXPECT_LT(black, int64_t(px.size()) / 10);
}

// Where the script stacks effects on one picture, the picture keeps its colours: the frame is neither
// mostly white nor mostly grey, and its pixels differ in their channels on average.
TEST(ShowRun, TheDefaultShowKeepsItsColoursWhereEffectsStack) {
    struct Moment {
        const char* ms;
        const char* what;
    };
    const Moment moments[] = {
        {"16000", "the green moss of the groove's spiral wipe, as the violet swirl opens on it"},
        {"22000", "the stained glass on the peak of the first beat flash of bar 11"},
        {"36000", "the stained glass on the peak of the flash that opens bar 18"},
    };
    for (const Moment& m : moments) {
        test::TempFolder folder;
        test::RunResult r = show_frame_at(m.ms);
        ASSERT_EQ(r.code, 0) << m.what << "\n" << r.out;
        int32_t w = 0, h = 0;
        const std::vector<uint32_t> px = test::png_pixels(test::read_file("frame.png"), &w, &h);
        ASSERT_EQ(px.size(), size_t(640) * 360) << m.what;
        int64_t chroma = 0, white = 0, grey = 0;
        for (uint32_t p : px) {
            const int32_t r8 = p >> 16 & 0xFF, g8 = p >> 8 & 0xFF, b8 = p & 0xFF;
            const int32_t spread = std::max({r8, g8, b8}) - std::min({r8, g8, b8});
            chroma += spread;
            white += std::min({r8, g8, b8}) > 225;
            grey += spread < 20;
        }
        const int64_t n = int64_t(px.size());
        EXPECT_GT(chroma / n, 30) << m.what;
        EXPECT_LT(white, n / 4) << m.what;
        EXPECT_LT(grey, n / 2) << m.what;
    }
}

// The posteffects' gallery script: the dunes on the first channel blurred and paler (blur and colour
// effects), barok's branches a quarter in the mix on the second, leaving their trails through the
// feedback (a frame memory effect). The default show sets the same effects in its break.
TEST(ShowRun, TheGalleryScriptShowsColourBlurAndFrameMemoryEffects) {
    test::TempFolder folder;
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path() / "../../content/gallery/posteffects.ctl").string();
    test::RunResult r = show_frame_at("4000", {"-s", script});
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "gallery_posteffects", 4, 20);
}

// The PC emulator's own show, played on a copy (the guest writes into its disk images): the machine
// boots our floppy, and the channel's zoom shows, doubled, the memory picture's rows with the text page
// and the BIOS at the top and the text screen under them, whole, with our banner and the self-check's
// results. The guest prints the time of day, whose digits move a 16 x 16 box of doubled characters by
// more than the check allows, so the frame is compared in 32 x 32 boxes.
TEST(ShowRun, ThePcEmulatorsShowBootsAndShowsItsMemoryAndTheBanner) {
    test::TempFolder folder;
    std::filesystem::copy(std::string(TV_BUILD_DIR) + "/pcemu_show", "pcemu_show",
                          std::filesystem::copy_options::recursive);
    test::RunResult r =
        test::run_program(test::BUILT_TVFRAME, {"-c", "source_ms-dos", "pcemu_show", "3000", "frame.png"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(test::contains(r.out, "sector write: ok")) << r.out;
    test::expect_frame_matches_reference("frame.png", "pcemu_show", 32, 0.4);
}

// Half a minute in, the second fader keys the 3D model viewer's channel over the mix by its brightness:
// the twisting cube's wireframe around the torus in the aurora picture, with its orange wire and dots,
// over the stained glass blended into the comet.
TEST(ShowRun, TheDefaultShowShowsTheModelViewer) {
    test::TempFolder folder;
    test::RunResult r = show_frame_at("29500");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(test::contains(r.out, ". vq-3d: 4 models, 1 sequences")) << r.out;
    test::expect_frame_matches_reference("frame.png", "show_model_viewer", 4, 8);
}

// The wire grid's gallery script: the six walls joined by rings at six seconds.
TEST(ShowRun, TheGalleryScriptShowsTheWireGrid) {
    test::TempFolder folder;
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path() / "../../content/gallery/gridconnect.ctl").string();
    test::RunResult r = show_frame_at("6000", {"-c", "source_gridconnect", "-s", script});
    ASSERT_EQ(r.code, 0) << r.out;
    test::expect_frame_matches_reference("frame.png", "gallery_gridconnect", 4, 8);
}

// The logo show switched on by its event takes the whole output picture: the model, its trail and
// streak, the credit column down the left edge and the engine's name added at the top. Its edges take
// random colours, so the frame is checked by its parts rather than against a picture.
TEST(ShowRun, TheLogoShowTakesTheWholePicture) {
    test::TempFolder folder;
    test::write_file("logo.ctl", "00:00:00.000,start\n00:00:00.200,morvax\n00:00:05.000,end\n");
    test::RunResult r = show_frame_at("1500", {"-s", "logo.ctl"});
    ASSERT_EQ(r.code, 0) << r.out;
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> frame = test::png_pixels(test::read_file("frame.png"), &w, &h);
    ASSERT_EQ(frame.size(), size_t(640) * 360);
    auto count = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, auto wanted) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += wanted(frame[size_t(y) * w + x]);
        return n;
    };
    const auto lit = [](uint32_t p) { return (p & 0xFFFFFF) != 0; };
    const auto white = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
    const auto warm = [](uint32_t p) { return (p >> 16 & 0xFF) >= 250 && (p & 0xFF) < 200; };
    EXPECT_GT(count(0, 0, 640, 360, lit), 640 * 360 / 4); // the picture is filled
    EXPECT_GT(count(10, 10, 330, 205, white), 500);       // the credit lines
    EXPECT_GT(count(378, 10, 620, 40, warm), 300);        // the logo
}

} // namespace
} // namespace tv
