/*
 * Runs the whole compose twice from the same start, without workers and with three, and requires
 * identical pixels. Mixer settings, feedback state, cut and overlay are set anew for each run,
 * since what one run left behind would reach the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/show_clock.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_fixture.h"
#include "mixer/mixer_tdistort.h"
#include "mixer/overlay_fx.h"
#include "mixer/scene_cut.h"

namespace tv::test {
namespace {

class StagesCompose : public MixerTest {
  protected:
    // A few frames of the whole compose with every stage, a cut and an overlay switched on.
    std::vector<uint32_t> run(int workers, const char* blur, int32_t tdistort_type) {
        BLUR_STARTED = TDISTORT_STARTED = TDISTORT_INDEX = 0;
        TDISTORT_LAST_AMOUNT = TDISTORT_LAST_MAP = -1;
        SCENECUT_STATE = CUT_IDLE;
        for (int i = 0; OVERLAY_FX[i].name; ++i) OVERLAY_FX[i].active = 0;
        OVERLAY_COUNT = 0;
        mixer_reset();
        FADER_POS[0] = 100;
        FADER_POS[1] = 60;
        FADER_POS[2] = 30;
        MIXER.blur = 40;
        mixer_text_copy(MIXER.blur_name, blur);
        MIXER.brightness = 90;
        MIXER.contrast = 10;
        MIXER.colorize = 50;
        MIXER.key_down = 40;
        MIXER.key_up = 60;
        MIXER.time_distort = 70;
        MIXER.time_distort_type = tdistort_type;
        SHOW_TIME_MS = 0;
        mixer_cut_request("cross", 200, "0");
        mixer_fx_activate("fade", 50, 50, 50, 20, 100, "");
        // The frames fall at 0, 40 up to 280 ms, past the end of the 200 ms cut and of the 150 ms
        // overlay, so their beginning, course and end are all compared.
        for (int f = 0; f < 8; ++f) {
            SHOW_TIME_MS = 40 * f;
            run_frame(workers);
        }
        // Copied out because the next run draws into the same output frame.
        return std::vector<uint32_t>(OUTPUT_FRAME, OUTPUT_FRAME + frame_pixels());
    }
};

TEST_F(StagesCompose, WorkersGiveTheSameOutputWithEveryStage) {
    for (const char* blur : {"motion", "lumasatur", "luma", "horizontal", "vertical", "gausian"})
        for (int32_t type : {0, 2, 3}) {
            const auto plain = run(0, blur, type);
            const auto threaded = run(3, blur, type);
            EXPECT_EQ(plain, threaded) << blur << " " << type;
        }
}

} // namespace
} // namespace tv::test
