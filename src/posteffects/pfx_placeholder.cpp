#include "posteffects/pfx_placeholder.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {
uint8_t EMPTY_EDIT[1];
std::atomic<bool> DISPATCH_LOGGED{false};
std::atomic<bool> COMBOS_LOGGED{false};
std::atomic<bool> COMBO_COMMAND_LOGGED{false};
std::atomic<bool> COMBO_STORE_LOGGED{false};
} // namespace

void pfx_dispatch(uint8_t, ModuleCall* call) {
    if (!DISPATCH_LOGGED.exchange(true)) log("> posteffects < not built yet");
    call->state = EMPTY_EDIT;
    call->state_size = 0;
    call->pfx_status = 0;
}

void combo_load_all() {
    if (!COMBOS_LOGGED.exchange(true)) log("> combos < not built yet");
}

void combo_command(ModuleCall*) {
    if (!COMBO_COMMAND_LOGGED.exchange(true)) log("> combos < combo commands are not built yet");
}

int32_t combo_stored_count() {
    if (!COMBO_STORE_LOGGED.exchange(true)) log("> combos < the combo store is not built yet");
    return 0;
}

int32_t combo_stored_slot(int32_t) {
    if (!COMBO_STORE_LOGGED.exchange(true)) log("> combos < the combo store is not built yet");
    return -1;
}

} // namespace tv
