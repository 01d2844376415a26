// The frame tvframe writes for a time: the show at that time, in the fixed steps of the frame rate (40
// ms unless fps_video sets another), the last step shortened to end on the time; its line names the
// frame's time. A time at or before the script's start gets the show's first frame, which the clock's
// first step puts one whole step after the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "gfx/tga.h"
#include "run_program.h"

namespace tv {
namespace {

// A small show of one picture on the first channel, and tvframe's line for the frame it wrote: the
// frame's time and the lit pixels, or -1 for each when there is no such line.
class TvframeTimes : public ::testing::Test {
  protected:
    test::TempFolder folder;

    void SetUp() override {
        const std::string script = "00:00:00.000,start\nfader,cross\nfader2,cross\nfader3,cross\n"
                                   "mixer,cross_fade,0\nmixer,cross_fade2,0\nmixer,cross_fade3,0\n"
                                   "mixer,brightness,64\nsource,down,picblur\nstate,down,blur,0\n"
                                   "00:01:00.000,end\n";
        test::write_file("src/dalmor.ctl", script);
        test::write_file("src/pictures/mini/list.txt", "banka square.tga\n");
        std::vector<uint32_t> square(size_t(64) * 64, 0x00C08040u);
        ASSERT_EQ(tga_save_path("src/pictures/mini/square.tga", square.data(), 64, 64), 0);
        ASSERT_EQ(test::run_program(test::BUILT_TVPACK, {"build", "src", "tarvelin.dat"}).code, 0);
        // The same script starting later, for tvframe's -s.
        test::write_file("late.ctl",
                         std::regex_replace(script, std::regex("00:00:00.000,start"), "00:00:01.000,start"));
        // The same script with the first channel turned black at 1520, a step after 1480.
        test::write_file("cut.ctl", std::regex_replace(script, std::regex("00:01:00.000,end"),
                                                       "00:00:01.520,source,down,black\n00:01:00.000,end"));
    }
    struct Written {
        int32_t ms = -1;
        int64_t lit = -1;
    };
    Written frame_at(const std::string& ms, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"-c", "res_x=160", "-c", "res_y=120", "-c", "picblur_dir=mini"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {".", ms, "frame.png"});
        const test::RunResult r = test::run_program(test::BUILT_TVFRAME, args);
        EXPECT_EQ(r.code, 0) << r.out;
        std::smatch m;
        Written w;
        if (std::regex_search(r.out, m, std::regex("tvframe: frame at (\\d+) ms written to .*, (\\d+) of"))) {
            w.ms = std::atoi(m[1].str().c_str());
            w.lit = std::atoll(m[2].str().c_str());
        }
        return w;
    }
};

TEST_F(TvframeTimes, TheFrameWrittenIsTheShowAtTheTime) {
    const struct {
        const char* asked;
        std::vector<std::string> extra;
        int32_t written;
    } cases[] = {
        // Steps of 40 ms from the start at 0; a time between two steps ends a shorter last step.
        {"0", {}, 40},
        {"20", {}, 20},
        {"40", {}, 40},
        {"1480", {}, 1480},
        {"1500", {}, 1500},
        {"1540", {}, 1540},
        {"2000", {}, 2000},
        {"2020", {}, 2020},
        {"48500", {}, 48500},
        // Steps of 20 ms.
        {"0", {"-c", "fps_video=50"}, 20},
        {"20", {"-c", "fps_video=50"}, 20},
        {"1500", {"-c", "fps_video=50"}, 1500},
        {"2020", {"-c", "fps_video=50"}, 2020},
        // Steps of 33 ms (1000 / 30, cut): 1485 is a step, 1500 lies between two.
        {"1485", {"-c", "fps_video=30"}, 1485},
        {"1500", {"-c", "fps_video=30"}, 1500},
        // A script that starts at 1000: its first frame comes one step later, or sooner on the time.
        {"200", {"-s", "late.ctl"}, 1040},
        {"1000", {"-s", "late.ctl"}, 1040},
        {"1020", {"-s", "late.ctl"}, 1020},
        {"1480", {"-s", "late.ctl"}, 1480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + (c.extra.empty() ? "" : " " + c.extra.back()));
        const Written w = frame_at(c.asked, c.extra);
        EXPECT_EQ(w.ms, c.written);
        // A frame the show drew: the picture shows on the first channel.
        EXPECT_GT(w.lit, 0);
    }
}

// The frame at a time between two steps is the show at that time, not at the next step: before an
// event at the next step it shows what the show showed then.
TEST_F(TvframeTimes, AFrameBetweenTwoStepsComesBeforeTheNextStepsEvents) {
    const struct {
        const char* asked;
        bool lit;
    } cases[] = {{"1480", true}, {"1500", true}, {"1519", true}, {"1520", false}, {"1530", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const Written w = frame_at(c.asked, {"-s", "cut.ctl"});
        EXPECT_EQ(w.ms, std::atoi(c.asked));
        EXPECT_EQ(w.lit > 0, c.lit) << w.lit << " pixels lit";
    }
}

} // namespace
} // namespace tv
