/*
 * Hands back a pointer to one static byte with size 0, so the state is empty but its address is
 * valid.
 */
#include "modules/placeholder.h"

#include "base/log.h"

namespace tv {

namespace {
uint8_t EMPTY_STATE[1];
}

void module_placeholder_dispatch(uint8_t command, ModuleCall* call) {
    if (command == MODCMD_INIT) {
        log("> %s < not built yet", call->name ? call->name : "?");
        call->init_error = 1;
    }
    call->state = EMPTY_STATE;
    call->state_size = 0;
}

} // namespace tv
