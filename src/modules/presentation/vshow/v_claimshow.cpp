// claimshow: a background revealed through the plasma mask, a claim wiped in from the right and out
// again column by column, and a light sweeping across three times a cycle.
#include <algorithm>
#include <mutex>

#include "base/show_time.h"
#include "gfx/blend.h"
#include "modules/module_pictures.h"
#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_columns.h"
#include "modules/presentation/vshow/vshow_dispatch.h"
#include "modules/presentation/vshow/vshow_mask.h"
#include "modules/presentation/vshow/vshow_pictures.h"

namespace tv {

namespace {

constexpr int32_t COLUMNS = 1280;
constexpr int32_t RAMP_SIZE = 6400;
constexpr uint8_t SHINE_LEVEL = 150;

ClaimShowState TEMPLATE{};
Picture BACKGROUND{}, SHINE{};
Picture CLAIMS[CLAIM_PICTURES] = {};
std::mutex MASK_LOCK; // the mask is written into the shared background
bool HOLDS_PLASMA = false;

// 1280 zeros, a rise over 1280, 1280 of 255, a fall over 1280 and 1280 zeros.
struct ClaimRamp {
    uint8_t v[RAMP_SIZE];
    ClaimRamp() {
        for (int32_t i = 0; i < RAMP_SIZE; ++i) {
            const int32_t k = i % 1280, part = i / 1280;
            v[i] = static_cast<uint8_t>(part == 1   ? 255 * k / 1280
                                        : part == 2 ? 255
                                        : part == 3 ? 255 - 255 * k / 1280
                                                    : 0);
        }
    }
};
const ClaimRamp RAMP;

void init() {
    module_picture_load(&BACKGROUND, "vokt\\claimshow\\bg_lumex.tga");
    vshow_load_numbered(CLAIMS, CLAIM_PICTURES, "vokt\\claimshow\\claim%d.tga");
    module_picture_load(&SHINE, "vokt\\claimshow\\shine.tga");
    if (!HOLDS_PLASMA) HOLDS_PLASMA = vshow_plasma_take();
}

void release() {
    vshow_free(&BACKGROUND, 1);
    vshow_free(CLAIMS, CLAIM_PICTURES);
    vshow_free(&SHINE, 1);
    if (HOLDS_PLASMA) vshow_plasma_give();
    HOLDS_PLASMA = false;
}

void reset() {
    TEMPLATE.bg = 0; // the claim stays as it was
}

int32_t scaled(int64_t part, int64_t whole, int32_t span) {
    return whole > 0 ? static_cast<int32_t>(part * span / whole) : span;
}

// The claim window start: the wipe-in from fade_text_start, the wipe-out over the cycle's last
// fade_text_out.
int32_t wipe_start(const ShowTiming& t, int32_t e) {
    const int64_t out = int64_t{t.cycle} - t.fade_text_out;
    int32_t s = 2560;
    if (e < t.fade_text_start)
        s = 0;
    else if (e < int64_t{t.fade_text_start} + t.fade_text_in)
        s = scaled(e - t.fade_text_start, t.fade_text_in, 2560);
    else if (e > out)
        s = 2560 + scaled(e - out, t.fade_text_out, 2560);
    return std::clamp(s, 0, RAMP_SIZE - COLUMNS);
}

// Three sweeps of the shine: ending as the claim is in, centred in the cycle, ending as the claim starts
// to leave; a later window wins. False outside them.
bool shine_left(const ShowTiming& t, int32_t e, int32_t* x) {
    const int64_t d = t.shine;
    const int64_t starts[3] = {int64_t{t.fade_text_start} + t.fade_text_in - d, t.cycle / 2 - d / 2,
                               int64_t{t.cycle} - t.fade_text_out - d};
    bool inside = false;
    for (const int64_t a : starts)
        if (d > 0 && a < e && e < a + d) {
            inside = true;
            *x = static_cast<int32_t>((e - a) * 3840 / d - 1280);
        }
    return inside;
}

void render(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const ClaimShowState*>(row);
    uint32_t* frame = *call->frame;
    const ShowTiming& t = SHOW_TIMING[SHOW_CLAIM];
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    const int32_t e = show_elapsed(st->start, now);
    {
        std::lock_guard<std::mutex> lock(MASK_LOCK);
        vshow_mask_draw(frame, &BACKGROUND, t, e, now);
    }
    if (st->bg) return;
    if (st->claim >= 0 && st->claim < CLAIM_PICTURES)
        vshow_blit_columns(frame, 0, 0, &CLAIMS[st->claim], RAMP.v + wipe_start(t, e), COLUMNS);
    int32_t x = 0;
    if (shine_left(t, e, &x)) gfx_blit_alpha_acc(frame, x, 0, -1, -1, &SHINE, 0, 0, 1, 0, SHINE_LEVEL);
}

void save(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const ClaimShowState*>(row);
    module_writef(call, "claim,%d", st->claim);
    module_writef(call, "bg,%d", st->bg);
}

void parse(ModuleCall* call, const ModuleLine& l, void* row) {
    auto* st = static_cast<ClaimShowState*>(row);
    if (l.name == "claim")
        st->claim = vshow_value(call, l);
    else if (l.name == "bg")
        st->bg = static_cast<uint8_t>(vshow_value(call, l));
    else
        module_line_unknown(call);
}

ToggleWidget BG_TOGGLE{};

void panel_widgets(Panel* panel) {
    BG_TOGGLE = ToggleWidget{&TEMPLATE.bg, -1, "bg~166~#05#~160~~161~", "", "bg~166~#01#~162~~163~", ""};
    panel_add_widget(panel, 1, 9, &BG_TOGGLE, WK_TOGGLE);
}

VShowPanel PANEL{{}, {}, panel_widgets};

const VShowModule MODULE = {"v_claimshow", SHOW_CLAIM, &TEMPLATE, sizeof TEMPLATE, init,  release,
                            reset,         render,     save,      parse,           &PANEL};

} // namespace

void v_claimshow_dispatch(uint8_t command, ModuleCall* call) {
    vshow_dispatch(MODULE, command, call);
}

} // namespace tv
