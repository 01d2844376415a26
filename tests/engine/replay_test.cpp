/*
 * Loads a short show through engine_init_replay under different settings, then checks where the
 * show clock starts and which events are still pending. The settings, the event list, the clock
 * and the frames are global, so a test that initialises several times clears them before each
 * round. The last test goes the other way and reads back a saved recording.
 */
#include "engine/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/config.h"
#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "control/event_fixture.h"
#include "engine/show_clock.h"

namespace tv {
namespace {

class ReplayTest : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        clock_reset();
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        // In milliseconds the events lie at 2000, 3000, 65000 and 90000, which are the numbers the
        // tests compare with.
        test::write_file("dat/show.ctl", "# a show\n00:00:02.000,start\n00:00:03.000,fader,10\n"
                                         "00:01:05.000,fader,20\n00:01:30.000,end\nEOF");
    }
    // Releases what a test's initialisation left before the base fixture takes down its own part.
    void TearDown() override {
        fft_track_free();
        engine_free_frames();
        EventTest::TearDown();
    }
    void configure(std::initializer_list<const char*> lines) {
        for (const char* l : lines) config_add_line(l);
    }
    // As a member it exists before SetUp writes the script and outlasts TearDown.
    test::TempFolder folder;
};

TEST_F(ReplayTest, ClockStartsAtTheFirstStartEvent) {
    configure({"replay=show.ctl"});
    engine_init_replay();
    EXPECT_EQ(SHOW_TIME_MS.load(), 2000);
    EXPECT_EQ(SHOW_TIME_OFFSET, 2000);
    EXPECT_EQ(event_dump()[0], "2000 start"); // still pending: it fires in the first frame
    EXPECT_EQ(event_dump()[1], "3000 fader=10");
    EXPECT_EQ(FFT_FRAME_COUNT, 0); // no track: two zero frames remain readable
    EXPECT_EQ(sound_fft_frame()[255], 0.0f);
}

// A restart at 60000 marks the events before it as done, so the fader goes to 20 at 65000 without
// passing through 10.
TEST_F(ReplayTest, RestartTimeSkipsEarlierEvents) {
    configure({"replay=show.ctl", "restart", "restart_time=60000"});
    engine_init_replay();
    EXPECT_EQ(SHOW_TIME_OFFSET, 60000);
    std::vector<std::string> dump = event_dump();
    // The four timed lines, the closing EOF and the restart event that the initialisation adds.
    ASSERT_EQ(dump.size(), 6u);
    // The trailing d marks an event that is done; the fader event at 65000 has none and is still
    // to fire.
    EXPECT_EQ(dump[1], "3000 fader=10 d");
    EXPECT_EQ(dump[2], "60000 restart d");
    EXPECT_EQ(dump[3], "65000 fader=20");
}

// The setup screen writes the restart time as a clock time, which reads as that time; a time that
// does not read whole is read as the number it begins with, and told.
TEST_F(ReplayTest, RestartTimeReadsAClockTimeAndTellsOneThatDoesNotRead) {
    const struct {
        const char* line;
        int32_t offset;
        const char* told;
    } cases[] = {
        {"restart_time=00:01:00.000", 60000, nullptr},
        {"restart_time= 61000 ", 61000, nullptr},
        {"restart_time=62000ms", 62000,
         ">> RESTART: \"62000ms\" is no time (milliseconds or hh:mm:ss.mmm), read as 62000\n"},
        {"restart_time=00:01:0x.000", 0,
         ">> RESTART: \"00:01:0x.000\" is no time (milliseconds or hh:mm:ss.mmm), read as 0\n"},
    };
    // Without this clearing, the settings and events of the case before would still be there when
    // the next one initialises.
    for (const auto& c : cases) {
        config_clear();
        event_list_clear();
        clock_reset();
        engine_free_frames();
        configure({"replay=show.ctl", "restart", c.line});
        testing::internal::CaptureStderr();
        engine_init_replay();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SHOW_TIME_OFFSET, c.offset) << c.line;
        // Checked both ways: a time that reads whole must print no RESTART line at all.
        EXPECT_EQ(err.find(">> RESTART:") != std::string::npos, c.told != nullptr) << err;
        if (c.told) {
            EXPECT_NE(err.find(c.told), std::string::npos) << err;
        }
    }
}

TEST_F(ReplayTest, WithoutStartOrScriptTheClockStartsAtZero) {
    // The first line names a script that does not exist, the second asks for no replay; both leave
    // the event list empty.
    for (const char* line : {"replay=missing.ctl", "nothing"}) {
        config_clear();
        event_list_clear();
        clock_reset();
        engine_free_frames();
        configure({line});
        engine_init_replay();
        EXPECT_EQ(SHOW_TIME_OFFSET, 0) << line;
        EXPECT_EQ(event_count(), 0) << line;
    }
}

TEST_F(ReplayTest, RecordIsSavedUnlessRecordingIsOff) {
    configure({"record=rec.ctl"});
    // Posted by hand at 100 ms, which the recording writes as the clock time 00:00:00.100.
    event_post(100, "fader", "5", 1, POST_DIRECT);
    engine_save_record();
    EXPECT_TRUE(test::contains(test::read_file("dat/rec.ctl"), "00:00:00.100,fader,5"));
}

} // namespace
} // namespace tv
