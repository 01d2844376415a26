// A small mixer on test modules: four channels of solid colours at 160 x 120, the frames, the fader
// block and the mixer record, and a stand-in for the frame loop's render phase with or without
// render workers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/mixer_flags.h"
#include "control/event.h"
#include "engine/engine_loop.h"
#include "engine/module_fakes.h"
#include "engine/module_render.h"
#include "engine/render_plan.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_vars.h"
#include "platform/input_context.h"
#include "posteffects/pfx_settings.h"

namespace tv::test {

// Posteffects that leave every frame alone (safe on any render thread). Their records have the size
// of the posteffects' own, which the channel copy relies on.
inline void quiet_pfx(uint8_t, ModuleCall* call) {
    static PfxSettings edit;
    call->state = &edit;
    call->state_size = sizeof edit;
}

inline int64_t frame_pixels() {
    return int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
}

// Per colour byte d + floor((s - d) v / 256), the fourth byte of d kept.
inline uint32_t cross_pixel(uint32_t d, uint32_t s, int32_t v) {
    uint32_t out = d & 0xFF000000u;
    for (int c = 0; c < 24; c += 8) {
        int32_t a = (d >> c) & 255, b = (s >> c) & 255;
        out |= uint32_t((a + (((b - a) * v) >> 8)) & 255) << c;
    }
    return out;
}

class MixerTest : public ModuleHostTest {
  protected:
    // Channel k shows 0x010000 + VALUES[k].
    static constexpr int32_t VALUES[4] = {0x0020, 0xC0E0, 0xFF00FF - 0x010000, 0x4080};
    int modules[4] = {};

    void SetUp() override {
        ModuleHostTest::SetUp();
        MODULE_PFX_DISPATCH = quiet_pfx;
        configure({"source_grass", "source_barok", "source_picblur", "source_noise"});
        const char* names[4] = {"grass", "barok", "picblur", "noise"};
        for (int k = 0; k < 4; ++k) modules[k] = install(k, names[k]);
        module_load_all();
        module_pfx_init();
        for (int k = 0; k < 4; ++k) {
            place(k, modules[k]);
            LAYER_SLOTS[k].speed = 100;
            row_state(k)->value = VALUES[k];
        }
        RENDER_THREADS = 0;
        MIXER_LAYOUT = 0;
        MONOSCOPE_ON = LOGO_SHOW = 0;
        engine_alloc_frames();
        fader_init();
        mixer_init();
        mixer_reset();
        mixer_input_engine_thread();
        std::vector<uint8_t> rows(COLTAB_FILE_BYTES);
        gfx_make_coltab(rows.data());
        gfx_coltab_install(rows.data(), COLTAB_FILE_BYTES);
        for (auto& m : FAKES) m.calls.clear();
        event_list_clear();
    }

    static FakeState* row_state(int row) { return reinterpret_cast<FakeState*>(LAYER_SLOTS[row].state_buf); }
    static uint32_t colour(int k) { return 0x010000u + static_cast<uint32_t>(VALUES[k]); }

    // Render calls channel k's module got since the last clear.
    static int renders(int k) {
        int n = 0;
        for (const FakeCall& c : FAKES[k].calls) n += c.command == MODCMD_RENDER;
        return n;
    }

    // One frame as the frame loop runs it: generators, the render phase, the compose.
    static void run_frame(int workers) {
        RENDER_THREADS = static_cast<uint8_t>(workers);
        std::memset(CHANNEL_DONE, 0, sizeof CHANNEL_DONE);
        mixer_fader_automation();
        if (workers) render_phase(workers);
        mixer_fader_swap_prev();
        mixer_compose(0);
    }

    static void render_phase(int workers) {
        RenderPlanInput in{};
        for (int f = 0; f < 3; ++f) in.fader[f] = static_cast<uint8_t>(FADER_POS[f]);
        for (int k = 0; k < 4; ++k) in.wanted[k] = CHANNEL_WANTED[k];
        in.layout = MIXER_LAYOUT;
        in.workers = workers;
        const RenderPlan plan = render_plan(in);
        auto render = [&](int k) { core_render_channel(k, plan.target[k]); };
        std::vector<std::thread> threads;
        for (int k = 0; k < 4; ++k)
            if (plan.thread[k] > 0) threads.emplace_back(render, k);
        for (int i = 0; i < 4 && plan.engine_order[i] >= 0; ++i) render(plan.engine_order[i]);
        for (std::thread& t : threads) t.join();
    }

    static bool all(const uint32_t* frame, uint32_t value) {
        for (int64_t i = 0; i < frame_pixels(); ++i)
            if (frame[i] != value) return false;
        return true;
    }

    static void fill(uint32_t* frame, uint32_t value) {
        for (int64_t i = 0; i < frame_pixels(); ++i) frame[i] = value;
    }

    // The done events posted so far, as "key,value" texts.
    static std::vector<std::string> posted() {
        std::vector<std::string> out;
        for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
            out.push_back(std::string(e->key) + "," + (e->value ? e->value : ""));
        return out;
    }
};

} // namespace tv::test
