#include "posteffects/pfx_placeholder.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {
enum Stage { ST_INPUT, ST_MORPH, ST_AUTOCHANGE, ST_COMBOS, ST_COMBO_COMMAND, ST_COMBO_STORE, ST_COUNT };
std::atomic<bool> LOGGED[ST_COUNT];

void not_built(Stage stage, const char* what) {
    if (!LOGGED[stage].exchange(true)) log("> posteffects < %s not built yet", what);
}

} // namespace

void pfx_input(ModuleCall*) {
    not_built(ST_INPUT, "the input handling is");
}
bool pfx_morph_tick(ModuleCall*) {
    not_built(ST_MORPH, "the combo morph is");
    return false;
}
void pfx_autochange_tick(ModuleCall*) {
    not_built(ST_AUTOCHANGE, "the autochange is");
}

void combo_clear_all() {
    not_built(ST_COMBOS, "combos are");
}
void combo_load_all() {
    not_built(ST_COMBOS, "combos are");
}
void combo_command(ModuleCall*) {
    not_built(ST_COMBO_COMMAND, "combo commands are");
}

int32_t combo_stored_count() {
    not_built(ST_COMBO_STORE, "the combo store is");
    return 0;
}
int32_t combo_stored_slot(int32_t) {
    not_built(ST_COMBO_STORE, "the combo store is");
    return -1;
}

} // namespace tv
