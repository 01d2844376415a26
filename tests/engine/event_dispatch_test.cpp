#include "engine/event_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/startup_state.h"
#include "control/event_fixture.h"
#include "mixer/mixer_state.h"

namespace tv {
namespace {

using EventDispatchTest = EventTest;

TEST_F(EventDispatchTest, FirstKeysOfAScript) {
    QUIT_STATE = 0;
    mixer_reset();
    event_post(0, "start", nullptr, 0, POST_DIRECT);
    event_post(10, "log", "%s%n%s", 0, POST_DIRECT); // the text is never a format
    event_post(20, "nop", nullptr, 0, POST_DIRECT);
    event_post(30, "unknown_key", "1", 0, POST_DIRECT);
    event_post(40, "eof", nullptr, 0, POST_DIRECT);
    // The "log" text reaches the log as it stands.
    ::testing::internal::CaptureStderr();
    event_fire_due(10, event_filter, event_dispatch);
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("%s%n%s\n"), std::string::npos) << logged;
    // The markers and an unknown key change nothing: the mixer record stays as it was, the show runs on.
    const MixerState before = MIXER;
    event_fire_due(29, event_filter, event_dispatch);
    event_fire_due(30, event_filter, event_dispatch);
    EXPECT_EQ(std::memcmp(&before, &MIXER, sizeof MIXER), 0);
    EXPECT_EQ(QUIT_STATE.load(), 0);
    EXPECT_EQ(event_dump()[3], "30 unknown_key=1 d"); // it was handed on and is done
    event_post(30, "mixer", "cross_fade,200", 0, POST_DIRECT); // the mixer's events reach the mixer
    event_fire_due(35, event_filter, event_dispatch);
    EXPECT_EQ(QUIT_STATE.load(), 0);
    EXPECT_EQ(FADER_POS[0], 200);
    event_post(50, "end", nullptr, 0, POST_DIRECT);
    event_fire_due(60, event_filter, event_dispatch);
    EXPECT_EQ(QUIT_STATE.load(), 2);
    QUIT_STATE = 0;
}

} // namespace
} // namespace tv
