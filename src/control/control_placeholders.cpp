#include "control/control_placeholders.h"

#include <atomic>

#include "base/log.h"
#include "control/midi_mapper.h"

namespace tv {

namespace {
std::atomic<bool> KEYS_TOLD{false};
} // namespace

void keys_clear_frame() {
    midi_knobs_clear();
    if (!KEYS_TOLD.exchange(true)) log("> control < the key routing is not built yet");
}

} // namespace tv
