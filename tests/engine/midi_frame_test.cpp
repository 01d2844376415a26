#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/midi_inputs.h"
#include "control/midi_mapper.h"
#include "engine/engine_init.h"
#include "engine/engine_loop.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "engine/small_engine.h"
#include "mixer/mixer_state.h"
#include "os/midi.h"
#include "platform/input_devices.h"

namespace tv {
namespace {

// The engine, configured with a controller on the fake MIDI backend, through one frame loop.
class MidiFrame : public test::SmallEngineTest {
  protected:
    std::vector<const char*> extra_lines() const override {
        return {"midi_control_device=fake", "midi_mixer_xfade=20", "midi_mixer_blur=21",
                "midi_relative_source2=40"};
    }
    void SetUp() override {
        midi_backend_select(MIDI_BACKEND_FAKE);
        midi_fake_set_ports({"fake knobs"});
        SmallEngineTest::SetUp();
        ASSERT_TRUE(render_workers_start(0));
    }
    void TearDown() override {
        input_midi_close_all();
        SmallEngineTest::TearDown();
        midi_fake_set_ports({});
        midi_backend_select(MIDI_BACKEND_RTMIDI);
    }
};

std::vector<std::string> events_of(const char* key) {
    std::vector<std::string> out;
    for (const Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::string(e->key) == key && e->done) out.push_back(e->value ? e->value : "");
    return out;
}

TEST_F(MidiFrame, ControllerMessagesMoveAFaderAndAMixerVariable) {
    ASSERT_EQ(MIDI_ON, 1);
    core_frame();
    ASSERT_NE(MIXER.fader_pos[0], 255);
    ASSERT_NE(MIXER.blur, 42);
    midi_fake_send(0, {0xB0, 20, 127});
    midi_fake_send(0, {0xB0, 21, 42});
    midi_fake_send(0, {0xB0, 41, 70});
    core_frame();
    EXPECT_EQ(MIXER.fader_pos[0], 255);
    EXPECT_EQ(MIXER.blur, 42);
    EXPECT_EQ(events_of("midi"),
              (std::vector<std::string>{"midi_mixer_xfade,127", "midi_mixer_blur,42", "41,70"}));
    // The change recorder saw both variables move.
    const std::vector<std::string> mixer = events_of("mixer");
    EXPECT_NE(std::find(mixer.begin(), mixer.end(), "cross_fade,255"), mixer.end());
    EXPECT_NE(std::find(mixer.begin(), mixer.end(), "blur,42"), mixer.end());
    // The knob the relative bank moved lasts only for its frame.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(INPUT_EVENT.knob_changed[i / 8][i % 8], 0);
    // The fader automation takes the new position at the start of the next frame. A recorded "midi"
    // event replayed from a script changes nothing: no replayed key applies controller values.
    event_post(SHOW_TIME_MS.load(), "midi", "midi_mixer_blur,99", 0, POST_DIRECT);
    core_frame();
    EXPECT_EQ(FADER_POS[0], 255);
    EXPECT_EQ(MIXER.blur, 42);
}

} // namespace
} // namespace tv
