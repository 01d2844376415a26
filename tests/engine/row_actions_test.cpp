#include <gtest/gtest.h>

#include "engine/module_host.h"
#include "engine/row_actions.h"
#include "mixer/mixer_fixture.h"

namespace tv::test {
namespace {

TEST_F(MixerTest, SwapAndCopySlotsMoveTheChannels) {
    mixer_swap_slots();
    EXPECT_EQ(LAYER_SLOTS[0].module, modules[1]);
    EXPECT_EQ(LAYER_SLOTS[1].module, modules[0]);
    EXPECT_STREQ(LAYER_SLOTS[0].name, "up");
    run_frame(0);
    EXPECT_TRUE(all(OUTPUT_FRAME, colour(1)));

    mixer_copy_slot_0_to_1();
    EXPECT_EQ(LAYER_SLOTS[1].module, modules[1]);
    EXPECT_EQ(row_state(1)->value, VALUES[1]);

    // Copying an empty row empties the other one and copies no state.
    module_detach(0);
    LAYER_SLOTS[0].module = -1;
    mixer_copy_slot_0_to_1();
    EXPECT_EQ(LAYER_SLOTS[1].module, -1);
}

} // namespace
} // namespace tv::test
