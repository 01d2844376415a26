// themeshow: one of 24 theme pictures fades in with a wobbling level pattern and a fading blur (or,
// with the shake on, a one-pixel shake and a random blur), and its title is wiped in.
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
constexpr LevelTerms TERMS_A{0.2, 0.01, 2.4, -0.022};
constexpr LevelTerms TERMS_B{3.0, 0.0133, 1.77, -0.023};

ThemeShowState TEMPLATE{};
Picture PICTURES[THEME_PAIRS] = {}, TEXTS[THEME_PAIRS] = {};
LevelTables LEVELS{};

void init() {
    vshow_load_pairs(PICTURES, "vokt\\themeshow\\%d_pic.tga", TEXTS, "vokt\\themeshow\\%d_text.tga",
                     THEME_PAIRS);
    vshow_levels_build(&LEVELS, TERMS_A, TERMS_B, true);
}

void release() {
    vshow_free(PICTURES, THEME_PAIRS);
    vshow_free(TEXTS, THEME_PAIRS);
}

void reset() {
    TEMPLATE.theme = 0;
    // The calm variant is the default; a no_shake line of 0 turns the shake on.
    TEMPLATE.no_shake = 1;
}

void render(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const ThemeShowState*>(row);
    uint32_t* frame = *call->frame;
    const ShowTiming& t = SHOW_TIMING[SHOW_THEME];
    const int32_t T = SHOW_TIME_MS.load(std::memory_order_relaxed), e = show_elapsed(st->start, T);
    uint8_t level[WIPE_COLUMNS];
    int32_t dx = 0, n = 0;
    if (e < t.fade_in) {
        // Rises from 0 to 254 over the fade-in: e = 500 of 1000 gives 127. The jump to 255 comes
        // with the other branch.
        const int32_t base = static_cast<int32_t>(int64_t{e} * 255 / t.fade_in);
        const int32_t sa = util_float_to_int(512 + 512 * std::sin(TWO_PI * (T % 2000) * 0.0005));
        const int32_t sb = util_float_to_int(384 + 384 * std::sin(TWO_PI * (T % 4000) * 0.00025));
        vshow_levels_pattern(LEVELS, base, sa, sb, WIPE_COLUMNS, level);
        // Two numbers are drawn on every fade-in frame, the first unused and the second thrown
        // away when no_shake is set. Removing a draw would shift the sequence for whatever draws
        // next.
        rand_next();
        dx = rand_next() & 1 ? 1 : -1;
        if (st->no_shake == 0) {
            // Here n is an upper limit that grows from 1 to 16, and the width is picked at random
            // below. The + 1 keeps the later remainder from dividing by zero.
            n = static_cast<int32_t>(int64_t{e} * 16 / t.fade_in + 1);
        } else {
            dx = 0;
            // Here n is the width itself, falling from 48 to 0. With a fade_in of 1000, e = 500
            // gives 24 and e = 990 already gives 0, so the blur ends slightly before the fade.
            n = static_cast<int32_t>(int64_t{t.fade_in - e} * 48 / t.fade_in);
        }
    } else {
        std::fill(level, level + WIPE_COLUMNS, uint8_t{255});
    }
    gfx_fill(frame, BACKGROUND);
    // Only 24 pairs exist: a number past them shows the background alone.
    if (st->theme >= 0 && st->theme < THEME_PAIRS) {
        vshow_blit_columns(frame, dx, 0, &PICTURES[st->theme], level, WIPE_COLUMNS);
        // Drawn without dx, so the title stays still while the picture shakes.
        vshow_blit_columns(frame, 0, 0, &TEXTS[st->theme], WIPE_RAMP + vshow_text_window(t, e), WIPE_COLUMNS);
    }
    // With the shake on, dx is 1 or -1 during the fade-in and 0 after it, so testing dx also keeps
    // the remainder away from n = 0. Both blurs swap the frame buffers, so nothing may be drawn
    // through frame after them.
    if (st->no_shake == 0 && dx != 0)
        vshow_box_blur(call, rand_next() % n + 1);
    else if (st->no_shake != 0 && n != 0)
        vshow_box_blur(call, n);
}

void save(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const ThemeShowState*>(row);
    module_writef(call, "theme,%d", st->theme);
    module_writef(call, "no_shake,%d", st->no_shake);
}

// The theme number is stored without a check against THEME_PAIRS; render does that before indexing
// the pictures.
void parse(ModuleCall* call, const ModuleLine& l, void* row) {
    auto* st = static_cast<ThemeShowState*>(row);
    if (l.name == "theme")
        st->theme = vshow_value(call, l);
    else if (l.name == "no_shake")
        st->no_shake = static_cast<uint8_t>(vshow_value(call, l));
    else
        module_line_unknown(call);
}

VShowPanel PANEL{};

const VShowModule MODULE = {"v_themeshow", SHOW_THEME, &TEMPLATE, sizeof TEMPLATE, init,  release,
                            reset,         render,     save,      parse,           &PANEL};

} // namespace

void v_themeshow_dispatch(uint8_t command, ModuleCall* call) {
    vshow_dispatch(MODULE, command, call);
}

} // namespace tv
