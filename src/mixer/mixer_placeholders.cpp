/*
 * Answers the logo show's tick and render with a single log line between them, as both share one
 * flag.
 */
#include "mixer/mixer_placeholders.h"

#include <atomic>
#include <cstring>

#include "base/frames.h"
#include "base/log.h"
#include "base/startup_state.h"

namespace tv {

namespace {
enum PlaceholderId { PH_LOGO, PH_COUNT };
std::atomic<bool> LOGGED[PH_COUNT];

void not_built(PlaceholderId id, const char* what) {
    // The exchange returns the old value, so only the first caller logs, even across threads.
    if (!LOGGED[id].exchange(true)) log("> mixer < %s is not built yet", what);
}
} // namespace

void mixer_logo_tick(uint8_t) {
    not_built(PH_LOGO, "the logo show");
}
void mixer_logo_render(uint8_t) {
    not_built(PH_LOGO, "the logo show");
}

} // namespace tv
