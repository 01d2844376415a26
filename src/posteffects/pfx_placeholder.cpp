/*
 * Fails each triangulation set-up with 0; set-up and release share one logged flag.
 */
#include "posteffects/pfx_placeholder.h"

#include <atomic>

#include "base/log.h"

namespace tv {

namespace {
enum Stage { ST_TRIANGULATION, ST_COUNT };
std::atomic<bool> LOGGED[ST_COUNT];

void not_built(Stage stage, const char* what) {
    // exchange returns the old value, so with several threads calling at once only one logs.
    if (!LOGGED[stage].exchange(true)) log("> posteffects < %s not built yet", what);
}

} // namespace

int32_t pfx_tri_init(int32_t, int32_t, int32_t, int32_t, int32_t) {
    not_built(ST_TRIANGULATION, "the vectorize triangulation is");
    return 0;
}
void pfx_tri_release() {
    not_built(ST_TRIANGULATION, "the vectorize triangulation is");
}

} // namespace tv
