// prodshow: a product picture slides in sideways, shaking less and less and sharpening out of a blur,
// then its text is wiped in; after the still phase the cycle begins again from nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "modules/module_pictures.h"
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
constexpr int32_t TOP = 103;
// One level per row, as the pattern here varies from top to bottom; the product covers frame rows
// 103 to 616.
constexpr int32_t PRODUCT_ROWS = 514;
constexpr LevelTerms TERMS_A{1.2, 0.028571428571428574, 1.44, 0.05365853658536586};
constexpr LevelTerms TERMS_B{2.96, 0.03594594594594595, 0.87, -0.05476190476190476};

ProdShowState TEMPLATE{};
Picture PRODUCT{}, TEXT{};
LevelTables LEVELS{};

void init() {
    module_picture_load(&PRODUCT, "vokt\\prodshow\\1_prod.tga");
    module_picture_load(&TEXT, "vokt\\prodshow\\1_text.tga");
    vshow_levels_build(&LEVELS, TERMS_A, TERMS_B, false);
}

// The level tables stay in place; init builds them afresh.
void release() {
    vshow_free(&PRODUCT, 1);
    vshow_free(&TEXT, 1);
}

void reset() {
    TEMPLATE.prod = 0;
}

void render(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const ProdShowState*>(row);
    uint32_t* frame = *call->frame;
    const ShowTiming& t = SHOW_TIMING[SHOW_PROD];
    const int32_t T = SHOW_TIME_MS.load(std::memory_order_relaxed), e = show_elapsed(st->start, T);
    uint8_t level[PRODUCT_ROWS];
    int32_t dx = 0, n = 0;
    // Divisions by fade_in happen only in this branch, so a fade_in of 0 skips them once e is 0 or
    // more.
    if (e < t.fade_in) {
        const int64_t left = t.fade_in - e;
        const int32_t base = static_cast<int32_t>(int64_t{e} * 255 / t.fade_in);
        // The two table offsets swing over 0..1024 in 2 seconds and 0..768 in 4 seconds, which
        // makes the pattern wobble while base raises it from 0 to 254.
        const int32_t sa = util_float_to_int(512 + 512 * std::sin(TWO_PI * (T % 2000) * 0.0005));
        const int32_t sb = util_float_to_int(384 + 384 * std::sin(TWO_PI * (T % 4000) * 0.00025));
        vshow_levels_pattern(LEVELS, base, sa, sb, PRODUCT_ROWS, level);
        // The shake's swing falls to nothing over the fade-in, as the blur narrows from 129 to 1.
        const int64_t swing =
            std::abs(int64_t{util_float_to_int(FRAME_WIDTH * std::cos(TWO_PI * (e % 2000) * 0.0005))});
        // The absolute value keeps the product at or to the right of its resting place. With a
        // fade_in of 2000, e = 1000 gives a full swing and half the time left, so dx is half the
        // frame width.
        dx = static_cast<int32_t>(swing * left / t.fade_in);
        n = static_cast<int32_t>(left * 128 / t.fade_in + 1);
    } else {
        std::fill(level, level + PRODUCT_ROWS, uint8_t{255});
    }
    gfx_fill(frame, BACKGROUND);
    // Only the first pair exists: other numbers show the background alone.
    if (st->prod == 0) {
        // Each row is a blit of its own because the level changes from row to row.
        for (int32_t i = 0; i < PRODUCT_ROWS; ++i)
            gfx_blit_alpha_acc(frame, dx, TOP + i, -1, 1, &PRODUCT, 0, i, 1, 0, level[i]);
        // The text takes no dx, so it stays put while the product shakes.
        vshow_blit_columns(frame, 0, TOP, &TEXT, WIPE_RAMP + vshow_text_window(t, e), WIPE_COLUMNS);
    }
    // Has to come last: the blur writes into the layer's scratch frame and swaps the two, after
    // which the local frame pointer no longer refers to the picture on show. It softens background
    // and text too. n is 0 once the fade-in is over, and at least 1 during it.
    if (n != 0) vshow_box_blur(call, n);
}

void save(ModuleCall* call, const void* row) {
    module_writef(call, "prod,%d", static_cast<const ProdShowState*>(row)->prod);
}

void parse(ModuleCall* call, const ModuleLine& l, void* row) {
    if (l.name == "prod")
        static_cast<ProdShowState*>(row)->prod = vshow_value(call, l);
    else
        module_line_unknown(call);
}

// No widgets of its own: within this module prod changes only through reset and parse.
VShowPanel PANEL{};

const VShowModule MODULE = {"v_prodshow", SHOW_PROD, &TEMPLATE, sizeof TEMPLATE, init,  release,
                            reset,        render,    save,      parse,           &PANEL};

} // namespace

void v_prodshow_dispatch(uint8_t command, ModuleCall* call) {
    vshow_dispatch(MODULE, command, call);
}

} // namespace tv
