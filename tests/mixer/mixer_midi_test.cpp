/*
 * Sends controller changes through the MIDI store into the mixer and checks which variable moves
 * and how far. A key is mapped, a change is stored under it, mixer_midi reads the store and writes
 * a MIXER field or a global, and the end of the frame drops the change. The store's own rules come
 * first, then switches and sliders, the controls ranged by the loaded maps, and last the requests
 * and the volume.
 */
#include <gtest/gtest.h>

#include "base/snap_requests.h"
#include "control/midi_store.h"
#include "engine/engine_step.h"
#include "engine/show_clock.h"
#include "gfx/picture_ops.h"
#include "mixer/mixer_fixture.h"
#include "mixer/mixer_midi.h"
#include "os/audio.h"
#include "platform/input_devices.h"

namespace tv::test {
namespace {

class MixerMidi : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        midi_store_clear();
        SAVING_FRAMES = 0;
        // ControlKindsWriteTheirVariables ends with ctrl at 1, which would send the row controls
        // of a later test to their random variables.
        INPUT_EVENT.ctrl = 0;
    }
    void TearDown() override {
        midi_store_clear();
        fader_release();
        audio_free();
        MixerTest::TearDown();
    }
    // One controller change of the control, then the mixer's controls and the end of the frame.
    static void turn(const char* key, int32_t v) {
        // Mapping comes first because a change to an unmapped key has no effect. Ending the frame
        // last clears the changed mark, so a further mixer_midi does not apply the value again.
        midi_store_map(key);
        midi_store_change(key, v);
        mixer_midi();
        midi_store_frame_end();
    }
};

TEST_F(MixerMidi, StoreReportsOnlyChangedEnabledControls) {
    EXPECT_EQ(midi_changed("midi_mixer_blur"), 0);
    EXPECT_EQ(midi_value("midi_mixer_blur"), -1);
    ASSERT_TRUE(midi_store_map("midi_mixer_blur"));
    EXPECT_EQ(midi_changed("midi_mixer_blur"), 0);
    midi_store_change("midi_mixer_blur", 300);
    EXPECT_EQ(midi_changed("midi_mixer_blur"), 1);
    EXPECT_EQ(midi_value("midi_mixer_blur"), 127);
    midi_store_frame_end();
    EXPECT_EQ(midi_changed("midi_mixer_blur"), 0);
    EXPECT_FALSE(midi_store_map(std::string(80, 'k').c_str()));
    midi_store_change("unmapped", 5); // no fault, no effect
    EXPECT_EQ(midi_changed("unmapped"), 0);
}

// Rows that widen the controller's 0..127 fit v * 255 / 127 rounded down: 64 gives 128, 100 gives
// 200 and 127 reaches 255, where doubling would stop at 254. Switches and directions flip what is
// stored instead of taking the value, so 5 turns an outline of 1 into 0 and a direction of 1 into
// -1.
TEST_F(MixerMidi, ControlKindsWriteTheirVariables) {
    struct Case {
        const char* key;
        int32_t v;
        int32_t* var;
        int32_t before, after;
    } cases[] = {
        {"midi_mixer_xfade", 127, &MIXER.fader_pos[0], 0, 255},
        {"midi_mixer_xfade", 64, &MIXER.fader_pos[0], 0, 128},
        {"midi_mixer_xfade3", 1, &MIXER.fader_pos[2], 0, 2},
        {"midi_mixer_blur", 77, &MIXER.blur, 0, 77},
        {"midi_mixer_colorize_color", 10, &MIXER.colorize_color, 0, 20},
        {"midi_mixer_fader_fmap_3rd", 5, &MIXER.fader_map_3rd, 0, 1},
        {"midi_mixer_fader2_outline", 5, &MIXER.fader[1].outline, 1, 0},
        {"midi_mixer_fader3_rotate_dir", 5, &MIXER.fader[2].rotate_dir, 1, -1},
        {"midi_mixer_fader_seq_delay", 9, &MIXER.fader[0].seq_delay, 0, 9},
        {"midi_mixer_fader2_gen_frq", 33, &MIXER.fader_gen[1].speed, 0, 33},
        {"midi_mixer_mouse_gen_dly", 3, &MIXER.mouse_gen.interval, 0, 3},
        {"midi_mixer_key_up", 100, &MIXER.key_up, 0, 200},
        {"midi_mixer_row_size", 12, &MIXER.effect_row_size, 0, 12},
    };
    for (const Case& c : cases) {
        *c.var = c.before;
        turn(c.key, c.v);
        EXPECT_EQ(*c.var, c.after) << c.key << " " << c.v;
    }
    // Ctrl held moves the row controls to their random variables.
    INPUT_EVENT.ctrl = 1;
    MIXER.effect_row_size = 0;
    turn("midi_mixer_row_size", 40);
    EXPECT_EQ(MIXER.effect_row_size_rand, 40);
    EXPECT_EQ(MIXER.effect_row_size, 0);
    // A control whose controller did not change leaves its variable.
    MIXER.blur = 5;
    // turn has closed its frame, so this call finds no change in the store and must not write the
    // old 77 back.
    mixer_midi();
    EXPECT_EQ(MIXER.blur, 5);
}

TEST_F(MixerMidi, RangedControlsFollowTheLoadedMaps) {
    MIXER.fader_map = 3;
    turn("midi_mixer_fader_fmap", 127); // no maps: nothing stored
    EXPECT_EQ(MIXER.fader_map, 3);
    for (int i = 0; i < 10; ++i) gfx_pic_alloc8(&FADERS.maps[i].map, FRAME_WIDTH, FRAME_HEIGHT);
    // The value is spread over the indices 0..9, not over the count: 127 * 9 / 127 = 9 and 64 * 9
    // / 127 = 4.
    FADERS.map_count = 10;
    turn("midi_mixer_fader_fmap", 127);
    EXPECT_EQ(MIXER.fader_map, 9);
    turn("midi_mixer_fader_fmap", 64);
    EXPECT_EQ(MIXER.fader_map, 4);
    turn("midi_mixer_tdistort_map", 127);
    EXPECT_EQ(MIXER.time_distort_map, 9);
}

TEST_F(MixerMidi, RequestsAndVolume) {
    turn("midi_save_avi", 1);
    EXPECT_EQ(SAVING_FRAMES, 1);
    turn("midi_save_avi", 2);
    EXPECT_EQ(SAVING_FRAMES, 2);
    turn("midi_save_avi", 3);
    EXPECT_EQ(SAVING_FRAMES, 2);
    SNAP_REQUEST = STATE_SNAP_REQUEST = 0;
    turn("midi_snap_screen", 1);
    turn("midi_snap_state", 1);
    EXPECT_EQ(SNAP_REQUEST, 1);
    EXPECT_EQ(STATE_SNAP_REQUEST, 1);
    MONOSCOPE_ON = 0;
    turn("midi_monoscope", 1);
    EXPECT_EQ(MONOSCOPE_ON, 1);
    MONOSCOPE_ON = 0;
    ASSERT_TRUE(audio_init(0));
    turn("midi_mixer_master_volume", 127);
    EXPECT_EQ(audio_get_volume(), 100);
    // Volume runs 0..100 and rounds down, so the lowest step, 1 * 100 / 127, is already silent.
    turn("midi_mixer_master_volume", 1);
    EXPECT_EQ(audio_get_volume(), 0);
}

} // namespace
} // namespace tv::test
