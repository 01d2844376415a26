/*
 * Answers the control calls without touching any device. Calls that log go through not_built with
 * a flag for their service, while midi_ring_clear and launchpad_refresh_wanted stay silent.
 */
#include "control/control_placeholders.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {
// The exchange sets the flag and reads its old value in one step, so even simultaneous callers log
// once.
void not_built(std::atomic<bool>& told, const char* what) {
    if (!told.exchange(true)) log("> control < %s is not built yet", what);
}
std::atomic<bool> MIDI_TOLD{false}, KEYS_TOLD{false}, LAUNCHPAD_TOLD{false}, OSC_TOLD{false},
    TOUCHPAD_TOLD{false};
} // namespace

void midi_mapper_init() {
    not_built(MIDI_TOLD, "the MIDI mapper");
}
void midi_poll() {
    not_built(MIDI_TOLD, "the MIDI mapper");
}
void midi_ring_clear() {}
void keys_clear_frame() {
    not_built(KEYS_TOLD, "the key routing");
}
uint8_t launchpad_refresh_wanted() {
    return 0;
}
void launchpad_refresh() {
    not_built(LAUNCHPAD_TOLD, "the Launchpad");
}
void launchpad_shutdown() {
    not_built(LAUNCHPAD_TOLD, "the Launchpad");
}
void osc_shutdown() {
    not_built(OSC_TOLD, "the OSC receiver");
}
int32_t midi_touchpad_axis(int32_t, int32_t*, uint8_t selector, int32_t, int32_t) {
    // Other selectors leave before the log, so only a touchpad level raises the notice.
    if (selector != 76 && selector != 77) return 0;
    not_built(TOUCHPAD_TOLD, "the MIDI touchpad");
    return 1;
}

} // namespace tv
