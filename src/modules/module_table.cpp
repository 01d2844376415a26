#include "modules/module_table.h"

#include <array>
#include <string_view>

#include "modules/generative/barok/barok.h"
#include "modules/generative/black/black.h"
#include "modules/generative/copper/copper.h"
#include "modules/generative/screw/screw.h"
#include "modules/generative/shifter/shifter.h"
#include "modules/generative/spectrum/spectrum.h"
#include "modules/generative/starfield/starfield.h"
#include "modules/launchpad/launchpad_tool.h"
#include "modules/generative/colors/colors.h"
#include "modules/generative/gridconnect/gridconnect.h"
#include "modules/generative/vq_3d/vq3d.h"
#include "modules/pcemu/pcemu_module.h"
#include "modules/picture/alfapic/alfapic.h"
#include "modules/picture/picblock/picblock.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/picture/picliner/picliner.h"
#include "modules/picture/picslicer/picslicer.h"
#include "modules/picture/rotozoom/rotozoom.h"
#include "modules/picture/slider/slider.h"
#include "modules/placeholder.h"
#include "modules/presentation/grass/grass.h"
#include "modules/presentation/morvax/morvax.h"

namespace tv {

namespace {
constexpr uint8_t SRC = MODKIND_SOURCE;
constexpr uint8_t TOOL = MODKIND_TOOL;
constexpr ModuleDispatch NOT_BUILT = module_placeholder_dispatch;

// The 48 rows, every one with the stand-in that fails its initialisation.
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_ROWS = {{
    {NOT_BUILT, "black", "black", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
    {NOT_BUILT, "morvax", "morvax", SRC, MODSTATE_ALWAYS, nullptr, nullptr, 0},
    {NOT_BUILT, "ms-dos", "ms-dos", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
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
    {NOT_BUILT, "picblur", "picblur", SRC, MODSTATE_OFF, nullptr, nullptr, 0},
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

struct ModuleBinding {
    std::string_view name;
    ModuleDispatch dispatch;
};

// The modules that are built, each by its row's name: one line a module.
constexpr ModuleBinding BUILT_MODULES[] = {
    {"morvax", morvax_dispatch},
    {"vq-3d", vq3d_dispatch},
    {"colors", colors_dispatch},
    {"gridconnect", gridconnect_dispatch},
    {"black", black_dispatch},       {"ms-dos", pcemu_dispatch},        {"rotozoom", rotozoom_dispatch},
    {"alfapic", alfapic_dispatch},   {"starfield", starfield_dispatch}, {"launchpad", launchpad_dispatch},
    {"shifter", shifter_dispatch},   {"picblur", picblur_dispatch},     {"picliner", picliner_dispatch},
    {"picblock", picblock_dispatch}, {"picslicer", picslicer_dispatch}, {"copper", copper_dispatch},
    {"slider", slider_dispatch},     {"barok", barok_dispatch},         {"grass", grass_dispatch},
    {"spectrum", spectrum_dispatch}, {"screw", screw_dispatch},
};

constexpr int32_t row_of(std::string_view name) {
    for (int32_t i = 0; i < MODULE_COUNT; ++i)
        if (name == MODULE_ROWS[i].name) return i;
    return -1;
}

constexpr bool every_binding_names_a_row() {
    for (const ModuleBinding& b : BUILT_MODULES)
        if (row_of(b.name) < 0) return false;
    return true;
}
static_assert(every_binding_names_a_row(), "a built module's name matches no row of the table");

// The table as the program starts; the loader changes load states, kinds and the reported states.
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> table_start() {
    std::array<ModuleEntry, MODULE_COUNT + 1> table = MODULE_ROWS;
    for (const ModuleBinding& b : BUILT_MODULES) table[row_of(b.name)].dispatch = b.dispatch;
    return table;
}
constexpr std::array<ModuleEntry, MODULE_COUNT + 1> MODULE_TABLE_START = table_start();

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
