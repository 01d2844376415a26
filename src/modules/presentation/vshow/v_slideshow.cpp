// slideshow: thirteen slides in turn, each image fading in and out with a wobbling level pattern, a
// one-pixel shake and a blur, its text wiped in from the right and out again from the left.
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "gfx/picture_ops.h"
#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_blur.h"
#include "modules/presentation/vshow/vshow_columns.h"
#include "modules/presentation/vshow/vshow_dispatch.h"
#include "modules/presentation/vshow/vshow_levels.h"
#include "modules/presentation/vshow/vshow_pictures.h"

namespace tv {

namespace {

constexpr double TWO_PI = 6.283185306;
constexpr Rgb BACKGROUND{230, 230, 230};
constexpr int32_t TOP = 205;
constexpr LevelTerms TERMS_A{0.12, 0.0097, 1.77, -0.017};
constexpr LevelTerms TERMS_B{2.23, 0.0177, 2.0123, -0.0167};

SlideShowState TEMPLATE{};
Picture IMAGES[SLIDE_COUNT] = {}, TEXTS[SLIDE_COUNT] = {};
LevelTables LEVELS{};

void init() {
    vshow_load_pairs(IMAGES, "vokt\\slideshow\\image%d.tga", TEXTS, "vokt\\slideshow\\text%d.tga",
                     SLIDE_COUNT);
    vshow_levels_build(&LEVELS, TERMS_A, TERMS_B, true);
}

void release() {
    vshow_free(IMAGES, SLIDE_COUNT);
    vshow_free(TEXTS, SLIDE_COUNT);
}

void reset() {}

// The text window start within a slide: the wipe-in after fade_text_start, the wipe-out (the wipe-in
// run backwards) before the slide's last fade_text_end.
int32_t text_window(const ShowTiming& t, int64_t p, int64_t s) {
    if (s < t.fade_text_start || s >= p - t.fade_text_end) return 0;
    if (s < int64_t{t.fade_text_start} + t.fade_text_in)
        return static_cast<int32_t>((s - t.fade_text_start) * 2560 / t.fade_text_in);
    if (s < p - t.fade_text_out - t.fade_text_end) return 2560;
    return t.fade_text_out > 0 ? static_cast<int32_t>((p - t.fade_text_end - s) * 2560 / t.fade_text_out) : 0;
}

void render(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const SlideShowState*>(row);
    uint32_t* frame = *call->frame;
    const ShowTiming& t = SHOW_TIMING[SHOW_SLIDE];
    const int32_t T = SHOW_TIME_MS.load(std::memory_order_relaxed), e = show_elapsed(st->start, T);
    const int64_t p = int64_t{t.fade_in} + t.still + t.fade_out;
    // Slide 13 (e exactly the cycle's length) has no pictures: the background alone.
    const int64_t j = p > 0 ? e / p : SLIDE_COUNT, s = p > 0 ? e % p : 0;
    uint8_t level[WIPE_COLUMNS];
    int32_t dx = 0, n = 1;
    if (s < t.fade_in || s >= int64_t{t.fade_in} + t.still) {
        const bool in = s < t.fade_in;
        const int32_t base = static_cast<int32_t>(in ? s * 192 / t.fade_in : (p - s) * 192 / t.fade_out);
        const int32_t sa = util_float_to_int(512 + 512 * std::sin(TWO_PI * (T % 1000) * 0.001));
        const int32_t sb = util_float_to_int(512 + 512 * std::sin(TWO_PI * (T % 2000) * 0.0005));
        vshow_levels_pattern(LEVELS, base, sa, sb, WIPE_COLUMNS, level);
        rand_next();
        dx = rand_next() & 1 ? 1 : -1;
        n = static_cast<int32_t>((in ? s * 16 / t.fade_in : (p - s) * 16 / t.fade_out) + 1);
    } else {
        std::fill(level, level + WIPE_COLUMNS, uint8_t{255});
    }
    gfx_fill(frame, BACKGROUND);
    if (j >= 0 && j < SLIDE_COUNT) {
        vshow_blit_columns(frame, dx, TOP, &IMAGES[j], level, WIPE_COLUMNS);
        vshow_blit_columns(frame, 0, TOP, &TEXTS[j], WIPE_RAMP + text_window(t, p, s), WIPE_COLUMNS);
    }
    if (dx != 0) vshow_box_blur(call, rand_next() % n + 1);
}

void save(ModuleCall*, const void*) {}

// The show keeps no lines: every word is none of its own.
void parse(ModuleCall* call, const ModuleLine&, void*) {
    module_line_unknown(call);
}

VShowPanel PANEL{};

const VShowModule MODULE = {"v_slideshow", SHOW_SLIDE, &TEMPLATE, sizeof TEMPLATE, init,  release,
                            reset,         render,     save,      parse,           &PANEL};

} // namespace

void v_slideshow_dispatch(uint8_t command, ModuleCall* call) {
    vshow_dispatch(MODULE, command, call);
}

} // namespace tv
