/*
 * Holds the start-up contents of the module table and the rows as constants, and the live copies
 * that the program changes. A module's position in the table is its number, so black is 0, morvax
 * is 1 and mtadist is 47; inserting or moving a row renumbers the modules after it. A row joins a
 * dispatch function to a long name, a short name and a kind, while its panel and state start out
 * null. module_table_reset copies the constants over the live arrays, which undoes the changes
 * made to them since start-up.
 */
#include "modules/module_table.h"

#include <array>

#include "modules/generative/barok/barok.h"
#include "modules/generative/black/black.h"
#include "modules/generative/colors/colors.h"
#include "modules/generative/copper/copper.h"
#include "modules/generative/earth/earth.h"
#include "modules/generative/gridconnect/gridconnect.h"
#include "modules/generative/screw/screw.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/generative/solar/solar.h"
#include "modules/generative/spectrum/spectrum.h"
#include "modules/generative/starfield/starfield.h"
#include "modules/generative/stellar/stellar.h"
#include "modules/generative/vecwrl/vecwrl.h"
#include "modules/generative/vq_3d/vq3d.h"
#include "modules/launchpad/launchpad_tool.h"
#include "modules/pcemu/pcemu_module.h"
#include "modules/picture/alfapic/alfapic.h"
#include "modules/picture/aviplay/aviplay.h"
#include "modules/picture/banner/banner.h"
#include "modules/picture/capture/capture.h"
#include "modules/picture/mapping/mapping.h"
#include "modules/picture/mtadist/mtadist.h"
#include "modules/picture/noise/noise.h"
#include "modules/picture/picblock/picblock.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/picture/picliner/picliner.h"
#include "modules/picture/picslicer/picslicer.h"
#include "modules/picture/poemviz/poemviz.h"
#include "modules/picture/render/render.h"
#include "modules/picture/rotozoom/rotozoom.h"
#include "modules/picture/slider/slider.h"
#include "modules/picture/tembrik/tembrik.h"
#include "modules/picture/twister/twister.h"
#include "modules/picture/vq_schm/vq_schm.h"
#include "modules/presentation/_krond_/krond.h"
#include "modules/presentation/grass/grass.h"
#include "modules/presentation/morvax/morvax.h"
#include "modules/presentation/pemrin/pemrin.h"
#include "modules/presentation/v_bmove/v_bmove.h"
#include "modules/presentation/v_net/v_net.h"
#include "modules/presentation/v_packf/v_packf.h"
#include "modules/presentation/v_qr/v_qr.h"
#include "modules/presentation/vshow/vshow.h"

namespace tv {

namespace {
// Short forms for the kind column below. The two tools are colors (11) and launchpad (12), and the
// other 46 modules are sources; the end row has kind 0, which is neither.
constexpr uint8_t SRC = MODKIND_SOURCE;
constexpr uint8_t TOOL = MODKIND_TOOL;

// The 48 rows in index order, then the end row; the loader changes load states, kinds and the
// reported states.
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE_START = {{
    {black_dispatch, "black", "black", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {morvax_dispatch, "morvax", "morvax", SRC, MODSTATE_ALWAYS, nullptr, nullptr, 0},
    {pcemu_dispatch, "ms-dos", "ms-dos", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {rotozoom_dispatch, "rotozoom", "rotozum", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {alfapic_dispatch, "alfapic", "alfapic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {starfield_dispatch, "starfield", "starfld", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {vecwrl_dispatch, "vecwrl", "vecwrl", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {stellar_dispatch, "stellar", "stellar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {earth_dispatch, "earth", "earth", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {solar_dispatch, "solar", "solar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {vq3d_dispatch, "vq-3d", "vq-3d", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {colors_dispatch, "colors", "colors", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {launchpad_dispatch, "launchpad", "launchp", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {pemrin_dispatch, "pemrin", "pemrin", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {shifter_dispatch, "shifter", "shifter", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {render_dispatch, "render", "render", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {capture_dispatch, "capture", "capture", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picblur_dispatch, "picblur", "picblur", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {aviplay_dispatch, "aviplay", "aviplay", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {krond_dispatch, "-krond-", "-krond-", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {tembrik_dispatch, "tembrik", "tembrik", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picliner_dispatch, "picliner", "picline", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picblock_dispatch, "picblock", "picblck", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picslicer_dispatch, "picslicer", "picslic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {vq_schm_dispatch, "vq-schm", "vq-schm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {copper_dispatch, "copper", "copper", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {twister_dispatch, "twister", "twister", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {banner_dispatch, "banner", "banner", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {mapping_dispatch, "mapping", "mapping", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {poemviz_dispatch, "poemviz", "poemviz", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {slider_dispatch, "slider", "slider", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {barok_dispatch, "barok", "barok", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {grass_dispatch, "grass", "grass", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {spectrum_dispatch, "spectrum", "spectrm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {noise_dispatch, "noise", "noise", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {screw_dispatch, "screw", "screw", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_bmove_dispatch, "v_bmove", "v_bmove", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_netsp_dispatch, "v_netsp", "v_netsp", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_qr_dispatch, "v_qr", "v_qr", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_packf_dispatch, "v_packf", "v_packf", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {gridconnect_dispatch, "gridconnect", "gridcon", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_claimshow_dispatch, "v_claimshow", "v_claim", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_slideshow_dispatch, "v_slideshow", "v_slide", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_backgrshow_dispatch, "v_backgrshow", "v_bckgr", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_themeshow_dispatch, "v_themeshow", "v_theme", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_prodshow_dispatch, "v_prodshow", "v_prods", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {v_net_dispatch, "v_net", "v_net", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {mtadist_dispatch, "mtadist", "mtadist", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0, MODSTATE_OFF, nullptr, nullptr, 0},
}};

// A row's position is its number: down 0, up 1, right 2, master 3 and tool 4, which has to agree
// with LAYER_TOOL. A row starts without a module (-1), with an empty text and no state buffer. The
// 100 is the speed, full real time, and the 0 after it turns whole 20 ms steps off. The two zeros
// before it are the posteffect status and the exclusive-view request.
constexpr std::array<LayerSlot, LAYER_COUNT> LAYER_SLOTS_START = {{
    {"down", "s1", -1, "", nullptr, 0, 0, 100, 0},
    {"up", "s2", -1, "", nullptr, 0, 0, 100, 0},
    {"right", "s3", -1, "", nullptr, 0, 0, 100, 0},
    {"master", "mst", -1, "", nullptr, 0, 0, 100, 0},
    {"tool", "tl", -1, "", nullptr, 0, 0, 100, 0},
}};
} // namespace

// A new module needs a row before the end row and a larger MODULE_COUNT. Raising the count alone
// still compiles, because the array fills up with zeroed rows, but index 48 is then below the
// count and has a null dispatch. The initialiser is a constant, so the table is filled before
// constructors of globals run.
std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE = MODULE_TABLE_START;
std::array<LayerSlot, LAYER_COUNT> LAYER_SLOTS = LAYER_SLOTS_START;
// Starts at the down row. The value 4 means rows 0 and 1 together here, so it must not be read as
// LAYER_TOOL.
int32_t CURRENT_ROW = 0;

// These are plain assignments without a lock, so no other thread may be using the arrays
// meanwhile.
void module_table_reset() {
    // This also drops the panel and state pointers, the load states and the MODKIND_HAS_PANEL
    // bits. Nothing is freed here, so whatever the pointers lead to must be released or remembered
    // elsewhere first. morvax goes back to MODSTATE_ALWAYS.
    MODULE_TABLE = MODULE_TABLE_START;
    // A state_buf pointer is overwritten with null, so the buffer's owner needs its own copy of
    // the pointer to free it.
    LAYER_SLOTS = LAYER_SLOTS_START;
    CURRENT_ROW = 0;
}

} // namespace tv
