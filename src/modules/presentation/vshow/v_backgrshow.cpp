// backgrshow: one of four backgrounds fades in through the plasma mask, stays, and fades out through it.
#include <mutex>

#include "base/show_time.h"
#include "modules/presentation/vshow/vshow.h"
#include "modules/presentation/vshow/vshow_dispatch.h"
#include "modules/presentation/vshow/vshow_mask.h"
#include "modules/presentation/vshow/vshow_pictures.h"

namespace tv {

namespace {

BackgrShowState TEMPLATE{};
Picture BACKGROUNDS[BACKGR_PICTURES] = {};
std::mutex MASK_LOCK; // the mask is written into the shared background
// Records whether this module holds the plasma, so that a repeated init takes it once and release
// gives back only what was taken. After a failed take, the next init tries again.
bool HOLDS_PLASMA = false;

void init() {
    vshow_load_numbered(BACKGROUNDS, BACKGR_PICTURES, "vokt\\backgrshow\\bg%d.tga");
    if (!HOLDS_PLASMA) HOLDS_PLASMA = vshow_plasma_take();
}

void release() {
    vshow_free(BACKGROUNDS, BACKGR_PICTURES);
    if (HOLDS_PLASMA) vshow_plasma_give();
    HOLDS_PLASMA = false;
}

// Leaves start alone; only the picture choice returns to the first background.
void reset() {
    TEMPLATE.backgr = 0;
}

void render(ModuleCall* call, const void* row) {
    const auto* st = static_cast<const BackgrShowState*>(row);
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    // A number past the four backgrounds shows none.
    Picture* bg = st->backgr >= 0 && st->backgr < BACKGR_PICTURES ? &BACKGROUNDS[st->backgr] : nullptr;
    // Held until the draw returns, because the mask and the picture it is applied to are the same
    // memory; another row drawing in between would mix two masks.
    std::lock_guard<std::mutex> lock(MASK_LOCK);
    vshow_mask_draw(*call->frame, bg, SHOW_TIMING[SHOW_BACKGR], show_elapsed(st->start, now), now);
}

void save(ModuleCall* call, const void* row) {
    module_writef(call, "backgr,%d", static_cast<const BackgrShowState*>(row)->backgr);
}

// Stores numbers above 3 as they come; render turns them into no picture.
void parse(ModuleCall* call, const ModuleLine& l, void* row) {
    if (l.name == "backgr")
        static_cast<BackgrShowState*>(row)->backgr = vshow_value(call, l);
    else
        module_line_unknown(call);
}

NumberWidget BACKGR_NUMBER{};

void panel_widgets(Panel* panel) {
    BACKGR_NUMBER = NumberWidget{"#0e#~169~~170~BG", 0, BACKGR_PICTURES - 1, &TEMPLATE.backgr, -1};
    panel_add_widget(panel, 1, 10, &BACKGR_NUMBER, WK_NUMBER);
}

VShowPanel PANEL{{}, {}, panel_widgets};

// Filled by position. init, release and reset share one signature, as do render and save, so
// swapping them would compile without complaint.
const VShowModule MODULE = {"v_backgrshow", SHOW_BACKGR, &TEMPLATE, sizeof TEMPLATE, init,  release,
                            reset,          render,      save,      parse,           &PANEL};

} // namespace

void v_backgrshow_dispatch(uint8_t command, ModuleCall* call) {
    vshow_dispatch(MODULE, command, call);
}

} // namespace tv
