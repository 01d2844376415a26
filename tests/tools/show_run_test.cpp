// The program plays a small show headless to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "core/file_fixture.h"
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

TEST(ShowRun, SetupModeWaitsForTheSetupScreen) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:00.100,end\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    test::RunResult setup = test::run_program(test::BUILT_TARVELIN, {"x"});
    EXPECT_EQ(setup.code, 0);
    EXPECT_TRUE(test::contains(setup.out, "setup screen is not built yet")) << setup.out;
}

} // namespace
} // namespace tv
