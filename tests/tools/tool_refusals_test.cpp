// The tools refuse what they cannot use with their usage and a non-zero exit, before they write
// anything, and print the usage with 0 when asked for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "run_program.h"

namespace tv {
namespace {

using test::contains;

// Every path below the current folder.
std::set<std::string> folder_listing() {
    std::set<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(".")) paths.insert(e.path().string());
    return paths;
}

struct ArgumentCase {
    const std::string& program;
    std::vector<std::string> args;
    int code;
    const char* says;
};

TEST(ToolRefusals, EachToolRefusesArgumentsItCannotUse) {
    test::TempFolder folder;
    // A show that tvframe could play, so that only the arguments stand in its way.
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:05.000,end\n");
    std::filesystem::create_directory("show");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "show/tarvelin.dat"}).code, 0);
    const std::set<std::string> before = folder_listing();
    const std::string &frame = test::BUILT_TVFRAME, &pack = test::BUILT_TVPACK;
    const std::string &content = test::BUILT_TVCONTENT, &soak = test::BUILT_TVSOAK;
    const ArgumentCase cases[] = {
        {frame, {"show", "abc", "out.png"}, 2, "the time is whole milliseconds"},
        {frame, {"show", "-5", "out.png"}, 2, "the time is whole milliseconds"},
        {frame, {"show", "40ms", "out.png"}, 2, "the time is whole milliseconds"},
        {frame, {"show", "4294967296", "out.png"}, 2, "the time is whole milliseconds"},
        {frame, {"show", "400", "out.jpg"}, 2, "its name ends in .png: out.jpg"},
        {frame, {"-c", "source_nonexist", "show", "400", "out.png"}, 2, "no module is named nonexist"},
        {frame, {"-c", "tool_nonexist=1", "show", "400", "out.png"}, 2, "no module is named nonexist"},
        {frame, {"-c", "source_colors", "show", "400", "out.png"}, 2, "colors is a tool: tool_colors"},
        {frame, {"-c", "tool_grass", "show", "400", "out.png"}, 2, "grass is a source: source_grass"},
        {frame, {"-q", "show", "400", "out.png"}, 2, "unknown option -q"},
        {frame, {"show", "400", "out.png", "-c"}, 2, "-c wants a value"},
        {frame, {"show", "400"}, 2, "usage: tvframe"},
        // Lines of known modules, in any case and with a value, pass: the missing folder stops the run.
        {frame,
         {"-c", "Source_VQ-3D=1", "-c", "source_grass_overcontrol", "-c", "tool_colors", "nodir", "0",
          "O.PNG"},
         1,
         "cannot enter nodir"},
        {frame, {"--help"}, 0, "usage: tvframe"},
        {frame, {"-h"}, 0, "usage: tvframe"},
        {pack, {"build", "-x", "src", "p.dat"}, 2, "unknown option -x"},
        {pack, {"list"}, 2, "usage: tvpack"},
        {pack, {"--help"}, 0, "usage: tvpack"},
        {pack, {"-h"}, 0, "usage: tvpack"},
        {content, {"-x"}, 2, "unknown option -x"},
        {content, {}, 2, "usage: tvcontent"},
        {content, {"--help"}, 0, "usage: tvcontent"},
        {content, {"-h"}, 0, "usage: tvcontent"},
        {soak, {"abc"}, 2, "the seconds to play are a number above 0: abc"},
        {soak, {"-5"}, 2, "the seconds to play are a number above 0: -5"},
        {soak, {"2x"}, 2, "the seconds to play are a number above 0: 2x"},
        {soak, {"1e3"}, 2, "the seconds to play are a number above 0: 1e3"},
        {soak, {"2", "--report-ms", "abc"}, 2, "--report-ms wants a number: abc"},
        {soak, {"2", "--report-ms", "0"}, 2, "--report-ms is whole milliseconds above 0"},
        {soak, {"2", "--frame-limit-ms", "-1"}, 2, "--frame-limit-ms is 0 or more"},
        {soak, {"2", "--growth-percent"}, 2, "--growth-percent wants a number"},
        {soak, {"2", "--bogus", "1"}, 2, "unknown option --bogus"},
        {soak, {"--help"}, 0, "usage: tvsoak"},
        {soak, {"-h"}, 0, "usage: tvsoak"},
    };
    for (const ArgumentCase& c : cases) {
        std::string line = c.program.substr(c.program.rfind('/') + 1);
        for (const std::string& a : c.args) line += " " + a;
        const test::RunResult r = test::run_program(c.program, c.args);
        EXPECT_EQ(r.code, c.code) << line << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.says)) << line << "\n" << r.out;
        if (c.code == 2) {
            EXPECT_TRUE(contains(r.out, "usage: ")) << line << "\n" << r.out;
        }
        // Nothing written: no picture under another name, no folder named after an option.
        EXPECT_EQ(folder_listing(), before) << line;
    }
}

// A script that jumps back before the asked time never reaches it: tvframe stops after its bound of
// frames with a message instead of playing for ever, and writes no picture.
TEST(ToolRefusals, TvframeStopsOnAShowThatNeverReachesTheTime) {
    test::TempFolder folder;
    test::write_file("src/dalmor.ctl", "00:00:00.000,start\n00:00:00.200,goto,0\n");
    ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
    const test::RunResult r = test::run_program(
        test::BUILT_TVFRAME, {"-c", "res_x=160", "-c", "res_y=120", ".", "2000", "frame.png"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "short of 2000 ms: the script goes back in time")) << r.out;
    EXPECT_FALSE(std::filesystem::exists("frame.png"));
    // The same show's frame before its jump is there.
    EXPECT_EQ(test::run_program(test::BUILT_TVFRAME,
                                {"-c", "res_x=160", "-c", "res_y=120", ".", "120", "frame.png"})
                  .code,
              0);
    EXPECT_TRUE(std::filesystem::exists("frame.png"));
}

} // namespace
} // namespace tv
