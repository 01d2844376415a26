// A small engine for frame tests: 160 x 120, without sound, displays or loader, its clock in fixed
// steps and no limiter, with the test's own configuration lines beside those.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/config.h"
#include "base/fft_track.h"
#include "base/file_fixture.h"
#include "base/frames.h"
#include "base/startup_state.h"
#include "engine/engine_init.h"
#include "engine/module_host.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"

namespace tv::test {

// Starts the small engine with the extra configuration lines and loads its modules; false when the
// engine does not start.
inline bool small_engine_start(const std::vector<const char*>& extra) {
    config_clear();
    for (const char* l : {"nosound", "noloader", "fps25", "fps_nolimit"}) config_add_line(l);
    for (const char* l : extra) config_add_line(l);
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    QUIT_STATE = 0;
    clock_reset();
    if (!engine_init()) return false;
    module_load_all();
    return true;
}

class SmallEngineTest : public ::testing::Test {
  protected:
    virtual std::vector<const char*> extra_lines() const { return {}; }
    void SetUp() override { ASSERT_TRUE(small_engine_start(extra_lines())); }
    void TearDown() override {
        render_workers_stop();
        module_shutdown_all();
        fft_track_free();
        engine_free_frames();
        config_clear();
    }
    TempFolder folder;
};

} // namespace tv::test
