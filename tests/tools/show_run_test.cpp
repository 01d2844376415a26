// The program plays a small show headless to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "base/file_fixture.h"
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
    // Two seconds of show at up to 50 frames a second; slow builds render fewer.
    int frames = frames_logged(r.out);
    EXPECT_GE(frames, 10) << r.out;
    EXPECT_LE(frames, 110) << r.out;
}

TEST(ShowRun, SetupModeRunsUntilAskedToEnd) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:00.100,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::RunResult setup = test::run_program(test::BUILT_TARVELIN, {"x"}, 1000);
    EXPECT_EQ(setup.code, 0) << setup.out;
    EXPECT_TRUE(test::contains(setup.out, "> gui windowed <")) << setup.out;
    EXPECT_FALSE(test::contains(setup.out, "inner loop start")) << setup.out;
}

TEST(ShowRun, AShowAskedToEndStopsInOrder) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:10:00.000,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    // Asked to end a second after its frames have begun, however long the loading took.
    test::RunResult r = test::run_program(test::BUILT_TARVELIN, {"0"}, 1000, "> TARVELIN < inner loop start");
    EXPECT_TRUE(test::contains(r.out, "> core < average ftp")) << r.out; // the shutdown ran
}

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

} // namespace
} // namespace tv
