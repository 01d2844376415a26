/*
 * Checks how one of several input sets becomes the current pointer: an explicit number or the
 * mixer layout picks the set, and its fields are copied for the calling thread. The thread that
 * called mixer_input_engine_thread selects into ENGINE_POINTER; other threads select into copies
 * of their own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/mixer_flags.h"
#include "platform/input_context.h"

namespace tv {
namespace {

// The values depend on the set number, so a copy from the wrong set shows: x is 104 for set 4 but
// 105 for set 5.
void fill_sets() {
    for (int s = 0; s < INPUT_CONTEXT_SETS; ++s) {
        INPUT_SETS.x[s] = 100 + s;
        INPUT_SETS.y[s] = 200 + s;
        INPUT_SETS.wheel[s] = s;
        INPUT_SETS.button[s] = 0x100 + s;
        INPUT_SETS.button2[s] = static_cast<uint8_t>(10 + s);
        INPUT_SETS.wheel_button[s] = static_cast<uint8_t>(20 + s);
    }
}

TEST(MixerInputTest, LayoutsMapToTheirSets) {
    // Layout 7 has no set and gives -1; 8 and 255 lie beyond it and fall back to set 1.
    const int32_t expected[] = {0, 3, 4, 5, 6, 1, 2, -1, 1, 1};
    const uint8_t layouts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
    for (int i = 0; i < 10; ++i) {
        MIXER_LAYOUT = layouts[i];
        EXPECT_EQ(mixer_layout_context(), expected[i]) << int(layouts[i]);
    }
    MIXER_LAYOUT = 0;
}

TEST(MixerInputTest, SelectCopiesTheSetAndTheQuadViewTakesSetZero) {
    fill_sets();
    mixer_input_engine_thread();
    mixer_select_context(4);
    const InputPointer* p = mixer_pointer();
    EXPECT_EQ(p, &ENGINE_POINTER);
    EXPECT_EQ(p->x, 104);
    EXPECT_EQ(p->y, 204);
    EXPECT_EQ(p->wheel, 4);
    EXPECT_EQ(p->button, 4); // low byte of the button word
    EXPECT_EQ(p->button2, 14);
    EXPECT_EQ(p->wheel_button, 24);
    MIXER_LAYOUT = LAYOUT_FADER2;
    // -1 asks for the set of the current layout.
    mixer_select_context(-1);
    EXPECT_EQ(p->x, 102);
    MIXER_LAYOUT = LAYOUT_QUAD;
    mixer_select_context(-1);
    EXPECT_EQ(p->x, 100);
    mixer_select_context(9);
    EXPECT_EQ(p->x, 100);
    MIXER_LAYOUT = 0;
}

TEST(MixerInputTest, RenderThreadsSelectIntoTheirOwnCopy) {
    fill_sets();
    mixer_input_engine_thread();
    mixer_select_context(0);
    int32_t seen[2] = {};
    std::thread a([&] {
        mixer_select_context(5);
        seen[0] = mixer_pointer()->x;
    });
    std::thread b([&] {
        mixer_select_context(6);
        seen[1] = mixer_pointer()->x;
    });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], 105);
    EXPECT_EQ(seen[1], 106);
    EXPECT_EQ(ENGINE_POINTER.x, 100);
}

} // namespace
} // namespace tv
