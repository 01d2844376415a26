#include "modules/module_table.h"

#include <array>

#include "modules/generative/colors/colors.h"
#include "modules/generative/gridconnect/gridconnect.h"
#include "modules/generative/vq_3d/vq3d.h"
#include "modules/pcemu/pcemu_module.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/placeholder.h"
#include "modules/presentation/morvax/morvax.h"

namespace tv {

namespace {
constexpr uint8_t SRC = MODKIND_SOURCE;
constexpr uint8_t TOOL = MODKIND_TOOL;
constexpr ModuleDispatch NOT_BUILT = module_placeholder_dispatch;

// The table as the program starts; the loader changes load states, kinds and the reported states.
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE_START = {{
    {NOT_BUILT, "black", "black", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {morvax_dispatch, "morvax", "morvax", SRC, MODSTATE_ALWAYS, nullptr, nullptr, 0},
    {pcemu_dispatch, "ms-dos", "ms-dos", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "rotozoom", "rotozum", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "alfapic", "alfapic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "starfield", "starfld", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "vecwrl", "vecwrl", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "stellar", "stellar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "earth", "earth", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "solar", "solar", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {vq3d_dispatch, "vq-3d", "vq-3d", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {colors_dispatch, "colors", "colors", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "launchpad", "launchp", TOOL, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "pemrin", "pemrin", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "shifter", "shifter", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "render", "render", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "capture", "capture", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {picblur_dispatch, "picblur", "picblur", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "aviplay", "aviplay", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "-krond-", "-krond-", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "tembrik", "tembrik", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picliner", "picline", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picblock", "picblck", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "picslicer", "picslic", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "vq-schm", "vq-schm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "copper", "copper", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "twister", "twister", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "banner", "banner", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "mapping", "mapping", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "poemviz", "poemviz", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "slider", "slider", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "barok", "barok", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "grass", "grass", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "spectrum", "spectrm", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "noise", "noise", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "screw", "screw", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_bmove", "v_bmove", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_netsp", "v_netsp", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_qr", "v_qr", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "v_packf", "v_packf", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {gridconnect_dispatch, "gridconnect", "gridcon", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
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
