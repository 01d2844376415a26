// A recording plays back what happened once: the work that events posted (the lines of an inserted
// script, the pieces of a command line, the steps of a ramp) is posted again by those events when the
// recording plays, so it is not saved beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/file_fixture.h"
#include "engine/engine_loop.h"
#include "engine/render_workers.h"
#include "engine/small_engine.h"
#include "mixer/mixer_state.h"

namespace tv {
namespace {

// Starts the small engine on the lines, runs the frames and shuts it down as the show does (which
// saves the recording when the lines ask for one); what the log wrote meanwhile.
std::string run(const std::vector<const char*>& lines, int frames) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(test::small_engine_start(lines));
    EXPECT_TRUE(render_workers_start(0));
    for (int frame = 0; frame < frames; ++frame) core_frame();
    core_shutdown();
    render_workers_stop();
    config_clear();
    return testing::internal::GetCapturedStderr();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Recording, PlaysTheWorkOfItsEventsOnce) {
    test::TempFolder folder;
    test::write_file("dat/flash.tvs", "log,inserted line\n+40,log,inserted later\n");
    test::write_file("dat/show.ctl", "00:00:01.000,start\n"
                                     "cmd,log,piece one;+40,log,piece two\n"
                                     "insert,flash.tvs\n"
                                     "00:00:01.040,mixer,blur,{for,0,30,10,120}\n"
                                     "00:00:01.400,end\nEOF");
    const char* const once[] = {"piece one", "piece two", "inserted line", "inserted later"};
    const std::string played = run({"replay=show.ctl", "record=take.ctl"}, 20);
    for (const char* text : once) ASSERT_EQ(count(played, text), 1) << text;
    ASSERT_EQ(MIXER.blur, 30); // the ramp's last step

    const std::string take = test::read_file("dat/take.ctl");
    EXPECT_EQ(count(take, "piece one"), 1) << take; // the command line alone
    EXPECT_EQ(count(take, "inserted line"), 0) << take;
    // The ramp with its macro, none of its steps.
    EXPECT_TRUE(test::contains(take, ",mixer,blur,{for,0,30,10,120}\r\n")) << take;
    for (const char* step : {",mixer,blur,10\r\n", ",mixer,blur,20\r\n", ",mixer,blur,30\r\n"})
        EXPECT_FALSE(test::contains(take, step)) << step;

    MIXER.blur = 0;
    const std::string replayed = run({"replay=take.ctl"}, 20);
    for (const char* text : once) EXPECT_EQ(count(replayed, text), 1) << text << "\n" << replayed;
    EXPECT_EQ(MIXER.blur, 30);
}

} // namespace
} // namespace tv
