// The live control screen drawn on its in-memory surface with the pictures and the font that tvcontent
// made, over a fixed output picture, compared with a reference picture.
#include <gtest/gtest.h>

#include <vector>

#include "../tools/reference_picture.h"
#include "base/frames.h"
#include "base/show_time.h"
#include "live_fixture.h"
#include "mixer/mixer_state.h"

namespace tv {
namespace {

using LiveScreenPicture = test::LiveScreenContentTest;

TEST_F(LiveScreenPicture, TheScreenAtFixedShowTimesMatchesItsReference) {
    // A fixed output: a colour ramp across the frame.
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        for (int32_t x = 0; x < FRAME_WIDTH; ++x)
            OUTPUT_FRAME[size_t(y) * FRAME_WIDTH + x] =
                uint32_t(x * 255 / FRAME_WIDTH) << 16 | uint32_t(y * 255 / FRAME_HEIGHT) << 8 | 0x60;
    LAYER_SLOTS[0].module = module_index("copper");
    MIXER.fader_pos[0] = 96;
    for (int32_t t : {1000, 1020, 1040, 1060}) {
        SHOW_TIME_MS = t;
        FPS_NOW = 24.5f;
        frame();
    }
    std::vector<uint32_t> rgb(LIVE_SURFACE, LIVE_SURFACE + GUI_SURFACE_WIDTH * GUI_SURFACE_HEIGHT);
    for (uint32_t& p : rgb) p &= 0xFFFFFF;
    test::expect_pixels_match_reference(rgb, GUI_SURFACE_WIDTH, GUI_SURFACE_HEIGHT, "live_screen", 4, 10.0);
}

} // namespace
} // namespace tv
