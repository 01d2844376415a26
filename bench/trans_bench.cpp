// Each fader transition at position 100 and the mixer's stages over 1280 x 720 frames, in the form in
// use, beside a memcpy of the frame ("x_memcpy"). The transitions' per-pixel work runs as the compose
// runs it: the steps of its pixel pass, here on one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/frames.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "bench_frame.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/picture_ops.h"
#include "gfx/pixel_forms.h"
#include "mixer/compose_pass.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_blur.h"
#include "mixer/mixer_colour.h"
#include "mixer/mixer_state.h"
#include "mixer/mixer_tdistort.h"
#include "mixer/trans_table.h"

namespace tv {
namespace {

std::vector<uint32_t> A, B;

uint32_t* getter_a() {
    return A.data();
}
uint32_t* getter_b() {
    return B.data();
}

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    FRAME_WIDTH = bench::W;
    FRAME_HEIGHT = bench::H;
    pixel_forms_init();
    engine_alloc_frames();
    fader_init();
    mixer_init();
    mixer_reset();
    ColtabTable = static_cast<uint8_t*>(std::calloc(COLTAB_BYTES, 1));
    gfx_make_coltab(ColtabTable);
    gfx_coltab_mirror(ColtabTable);
    A = bench::noise_frame(11);
    B = bench::noise_frame(12);
    // one fader map: a diagonal ramp
    FADERS.map_count = 1;
    uint8_t* m = gfx_pic_alloc8(&FADERS.maps[0].map, FRAME_WIDTH, FRAME_HEIGHT);
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
        for (int32_t x = 0; x < FRAME_WIDTH; ++x) m[y * FRAME_WIDTH + x] = uint8_t(x + y);
    FADERS.getter_a = getter_a;
    FADERS.getter_b = getter_b;
}

// The form to measure: TV_BENCH_FORM=0, 1 or 2 (the model, SSE2, AVX2), else the best.
void use_form() {
    const char* f = std::getenv("TV_BENCH_FORM");
    pixel_form_use(f ? static_cast<PixelForm>(std::atoi(f)) : pixel_form_best());
}

template <class Op> void run(benchmark::State& state, Op op) {
    set_up();
    use_form();
    const double memcpy_s = bench::frame_memcpy_seconds();
    for (auto _ : state) {
        op();
        compose_pass_flush();
        benchmark::ClobberMemory();
    }
    bench::report_memcpy_ratio(state, memcpy_s);
    state.SetLabel(pixel_form_name(pixel_form()));
}

void BM_Transition(benchmark::State& state) {
    const TransitionMode& t = TRANSITIONS[state.range(0)];
    TransCtx ctx{};
    ctx.ramp_slot = 1;
    run(state, [&] {
        ctx.value = 100;
        t.handler(TRANSCMD_RENDER, &ctx);
    });
    state.SetLabel(std::string(t.name) + " " + pixel_form_name(pixel_form()));
}
BENCHMARK(BM_Transition)->DenseRange(0, TRANSITION_COUNT - 1);

void BM_Colour(benchmark::State& state) {
    set_up();
    MIX_FRAME = A.data();
    mixer_reset();
    if (state.range(0) == 1) MIXER.contrast = 20;
    if (state.range(0) == 2) MIXER.gray = 1;
    run(state, [] { mixer_stage_color(); });
    state.SetLabel(state.range(0) == 0 ? "identity tables" : state.range(0) == 1 ? "tables" : "grey");
}
BENCHMARK(BM_Colour)->DenseRange(0, 2);

void BM_TimeDistortion(benchmark::State& state) {
    set_up();
    mixer_reset();
    MIXER.time_distort = 64;
    MIXER.time_distort_map = 0;
    MIXER.time_distort_type = static_cast<int32_t>(state.range(0));
    TDISTORT_STARTED = 0;
    run(state, [] { mixer_tdistort_push(A.data(), &TDISTORT_STARTED); });
}
BENCHMARK(BM_TimeDistortion)->Arg(1)->Arg(2);

void BM_MotionBlur(benchmark::State& state) {
    set_up();
    MIX_FRAME = A.data();
    run(state, [] {
        mixer_blur_motion(40);
        mem_swap(&MIX_FRAME, &MOTION_BLUR_FRAME);
    });
}
BENCHMARK(BM_MotionBlur);

} // namespace
} // namespace tv
