#include "modules/module_table.h"

#include <array>

#include "modules/generative/barok/barok.h"
#include "modules/generative/black/black.h"
#include "modules/generative/copper/copper.h"
#include "modules/generative/screw/screw.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/generative/spectrum/spectrum.h"
#include "modules/generative/starfield/starfield.h"
#include "modules/launchpad/launchpad_tool.h"
#include "modules/pcemu/pcemu_module.h"
#include "modules/picture/aviplay/aviplay.h"
#include "modules/picture/capture/capture.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/placeholder.h"
#include "modules/presentation/grass/grass.h"

namespace tv {

namespace {
constexpr uint8_t SRC = MODKIND_SOURCE;
constexpr uint8_t TOOL = MODKIND_TOOL;
constexpr ModuleDispatch NOT_BUILT = module_placeholder_dispatch;

// The table as the program starts; the loader changes load states, kinds and the reported states.
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE_START = {{
    {black_dispatch, "black", "black", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "morvax", "morvax", SRC, MODSTATE_ALWAYS, nullptr, nullptr, 0},
    {pcemu_dispatch, "ms-dos", "ms-dos", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "rotozoom", "rotozum", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "alfapic", "alfapic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {starfield_dispatch, "starfield", "starfld", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "vecwrl", "vecwrl", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "stellar", "stellar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "earth", "earth", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "solar", "solar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "vq-3d", "vq-3d", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "colors", "colors", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {launchpad_dispatch, "launchpad", "launchp", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "pemrin", "pemrin", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {shifter_dispatch, "shifter", "shifter", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "render", "render", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {capture_dispatch, "capture", "capture", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picblur_dispatch, "picblur", "picblur", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {aviplay_dispatch, "aviplay", "aviplay", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "-krond-", "-krond-", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "tembrik", "tembrik", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picliner", "picline", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picblock", "picblck", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picslicer", "picslic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "vq-schm", "vq-schm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {copper_dispatch, "copper", "copper", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "twister", "twister", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "banner", "banner", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "mapping", "mapping", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "poemviz", "poemviz", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "slider", "slider", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {barok_dispatch, "barok", "barok", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {grass_dispatch, "grass", "grass", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {spectrum_dispatch, "spectrum", "spectrm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "noise", "noise", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {screw_dispatch, "screw", "screw", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_bmove", "v_bmove", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_netsp", "v_netsp", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_qr", "v_qr", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_packf", "v_packf", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "gridconnect", "gridcon", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_claimshow", "v_claim", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_slideshow", "v_slide", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_backgrshow", "v_bckgr", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_themeshow", "v_theme", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_prodshow", "v_prods", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_net", "v_net", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "mtadist", "mtadist", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0, MODSTATE_OFF, nullptr, nullptr, 0},
}};

constexpr std::array<LayerSlot, LAYER_COUNT> LAYER_SLOTS_START = {{
    {"down", "s1", -1, "", nullptr, 0, 0, 100, 0},
    {"up", "s2", -1, "", nullptr, 0, 0, 100, 0},
    {"right", "s3", -1, "", nullptr, 0, 0, 100, 0},
    {"master", "mst", -1, "", nullptr, 0, 0, 100, 0},
    {"tool", "tl", -1, "", nullptr, 0, 0, 100, 0},
}};
} // namespace

std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE = MODULE_TABLE_START;
std::array<LayerSlot, LAYER_COUNT> LAYER_SLOTS = LAYER_SLOTS_START;
int32_t CURRENT_ROW = 0;

void module_table_reset() {
    MODULE_TABLE = MODULE_TABLE_START;
    LAYER_SLOTS = LAYER_SLOTS_START;
    CURRENT_ROW = 0;
}

} // namespace tv
