// Tests share nothing: after every test the process-wide tables, pictures and files it opened are
// released through their owners, so the whole test program can run as one process in any order.
// Run directly, without ctest, the program still uses SDL's dummy video and sound drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/mixer_flags.h"
#include "base/pack.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/snap_requests.h"
#include "base/startup_state.h"
#include "control/script_notices.h"
#include "engine/engine_init.h"
#include "mixer/mixer_state.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        tv::engine_release();
        tv::pack_clear();
        tv::config_clear();
        tv::engine_settings_clear();
        // The script notices told once a process: each test's scripts are told as in a fresh one.
        tv::script_notices_clear();
        tv::SNAP_REQUEST = tv::STATE_SNAP_REQUEST = 0;
        tv::GUI_SNAP_REQUEST = tv::GUI_STATE_SNAP_REQUEST = 0;
        tv::QUIT_STATE = 0;
        tv::LOADING_ABORTED = 0;
        tv::ENGINE_RUNNING = 0;
        tv::SHOW_TIME_MS = 0;
        // The mixer's record and view, which only a show's start sets: as a fresh process has them.
        tv::MIXER = tv::MixerState{};
        tv::MIXER_LAYOUT = tv::LAYOUT_MASTER;
        // The pointer's input sets and the engine's pointer, which only a show's start resets.
        tv::INPUT_SETS = tv::InputSets{};
        tv::ENGINE_POINTER = tv::InputPointer{};
        // The engine thread's random generator as a fresh process has it.
        tv::rand_seed(1);
    }
};

const bool DRIVERS_SET = (setenv("SDL_VIDEODRIVER", "dummy", 0), setenv("SDL_AUDIODRIVER", "dummy", 0), true);

const bool RESET_INSTALLED =
    (::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest), true);

} // namespace
