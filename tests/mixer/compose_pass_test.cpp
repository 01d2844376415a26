// The compose's pixel pass: run together in bands and split across the render workers, its steps leave
// every frame as the plain sequence of whole-frame stages does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/random.h"
#include "engine/render_workers.h"
#include "gfx/picture_ops.h"
#include "mixer/compose_pass.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_fixture.h"
#include "mixer/trans_table.h"

namespace tv::test {
namespace {

// Test modules that draw a picture of their own, new in every frame: every pixel different, the fourth
// byte too.
uint32_t PICTURE_FRAME = 0;
template <int N> void pattern_dispatch(uint8_t command, ModuleCall* call) {
    fake_handle(FAKES[N], command, call);
    if (command != MODCMD_RENDER || !call->frame || !*call->frame) return;
    uint32_t* p = *call->frame;
    const uint32_t salt = 0x9E3779B9u * (N + 1) + 0x85EBCA6Bu * PICTURE_FRAME;
    for (int64_t i = 0; i < frame_pixels(); ++i) p[i] = uint32_t(i * 2654435761u) ^ salt;
}
constexpr ModuleDispatch PATTERN_DISPATCH[4] = {pattern_dispatch<0>, pattern_dispatch<1>, pattern_dispatch<2>,
                                                pattern_dispatch<3>};

class ComposePass : public MixerTest {
  protected:
    void SetUp() override {
        MixerTest::SetUp();
        for (int k = 0; k < 4; ++k) MODULE_TABLE[modules[k]].dispatch = PATTERN_DISPATCH[k];
        // One fader map: a diagonal ramp.
        FADERS.map_count = 1;
        uint8_t* m = gfx_pic_alloc8(&FADERS.maps[0].map, FRAME_WIDTH, FRAME_HEIGHT);
        ASSERT_NE(m, nullptr);
        for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
            for (int32_t x = 0; x < FRAME_WIDTH; ++x) m[y * FRAME_WIDTH + x] = uint8_t(x + 2 * y);
    }
    void TearDown() override {
        render_workers_stop();
        HISTORY_USERS = 0;
        COMPOSE_PASS_FUSE = true;
        MixerTest::TearDown();
    }

    // Every frame block cleared, so that both runs of a case start from the same pictures.
    static void clear_frames() {
        std::vector<FrameSlot*> slots = {&MIX_FRAME,          &OUTPUT_FRAME,      &CUT_WORK_FRAME,
                                         &CUT_SNAPSHOT_FRAME, &LAYOUT_COPY_FRAME, &MOTION_BLUR_FRAME};
        for (int k = 0; k < 4; ++k)
            for (FrameSlot* s :
                 {&CHANNEL_SCRATCH[k], &CHANNEL_SCRATCH2[k], &CHANNEL_FRAME[k], &CHANNEL_BACK_FRAME[k]})
                slots.push_back(s);
        for (FrameSlot& s : RENDER_HISTORY) slots.push_back(&s);
        for (FrameSlot* s : slots)
            if (*s) std::memset(*s, 0, frame_bytes());
    }

    struct Case {
        const char* trans[3];
        int32_t colour; // 0 identity tables, 1 colour tables, 2 grey
        bool blur;
        int32_t history = -1; // the frame-history store point, -1 none
    };

    // Two frames of the compose (the second on the first's blur); the output, the mix, the layout copy
    // and the last history frame of each.
    std::vector<uint32_t> run(const Case& c, int workers, bool fuse) {
        COMPOSE_PASS_FUSE = fuse;
        clear_frames();
        rand_seed(1);
        mixer_reset();
        BLUR_STARTED = 0;
        for (int f = 0; f < 3; ++f) {
            mixer_text_copy(MIXER.trans[f].name, c.trans[f]);
            MIXER.trans[f].param[0] = 0;
        }
        MIXER.fader_map = 0;
        MIXER.brightness = c.colour == 1 ? 100 : 64;
        MIXER.contrast = c.colour == 1 ? 20 : 0;
        MIXER.gray = c.colour == 2 ? 1 : 0;
        MIXER.blur = c.blur ? 50 : 0;
        mixer_text_copy(MIXER.blur_name, "motion");
        HISTORY_USERS = c.history >= 0 ? 1 : 0;
        HISTORY_STORE_POINT = static_cast<uint8_t>(c.history >= 0 ? c.history : 0);
        HISTORY_USERS_SEEN = HISTORY_INDEX = 0;
        std::vector<uint32_t> out;
        for (int frame = 0; frame < 2; ++frame) {
            PICTURE_FRAME = frame;
            run_frame(workers);
            for (const uint32_t* f :
                 {OUTPUT_FRAME, MIX_FRAME, LAYOUT_COPY_FRAME, RENDER_HISTORY[HISTORY_INDEX]})
                out.insert(out.end(), f, f + frame_pixels());
        }
        return out;
    }
};

TEST_F(ComposePass, FusedAndSplitGiveThePlainSequence) {
    const Case cases[] = {
        {{"cross", "cross", "cross"}, 0, false},   {{"add", "addsatur", "dif"}, 1, true},
        {{"colorize", "alfa", "cross"}, 2, false}, {{"map", "mapalfa", "mapalfarot"}, 0, true},
        {{"lumakey", "cross", "map"}, 1, false},   {{"cross", "stripe", "add"}, 0, true},
        {{"cross", "add", "cross"}, 1, false, 0},  {{"dif", "cross", "cross"}, 0, true, 1},
    };
    // Fader positions: each fader at an end and between, fused steps on both sides of every flush.
    const int32_t positions[][3] = {{77, 200, 100},  {0, 100, 200}, {255, 100, 50}, {100, 255, 100},
                                    {100, 100, 255}, {130, 60, 0},  {0, 0, 0},      {255, 255, 255}};
    for (int workers : {0, 3}) {
        ASSERT_TRUE(render_workers_start(workers == 0 ? 0 : 3));
        for (const Case& c : cases)
            for (uint8_t layout : {uint8_t{0}, uint8_t{6}, uint8_t{7}})
                for (const auto& f : positions) {
                    MIXER_LAYOUT = layout;
                    for (int k = 0; k < 3; ++k) FADER_POS[k] = f[k];
                    const std::vector<uint32_t> plain = run(c, workers, false);
                    const std::vector<uint32_t> fused = run(c, workers, true);
                    ASSERT_TRUE(plain == fused)
                        << c.trans[0] << "," << c.trans[1] << "," << c.trans[2] << " colour " << c.colour
                        << " blur " << c.blur << " layout " << int(layout) << " faders " << f[0] << ","
                        << f[1] << "," << f[2] << " workers " << workers;
                }
    }
}

} // namespace
} // namespace tv::test
