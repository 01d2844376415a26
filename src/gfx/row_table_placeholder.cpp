/*
 * Fills no table: the first build call logs a line, later ones do nothing.
 */
#include "gfx/row_table_placeholder.h"

#include <atomic>

#include "core/log.h"

namespace tv {

namespace {
std::atomic<bool> LOGGED{false};
}

void gfx_build_row_table() {
    if (!LOGGED.exchange(true)) log("> 3dsystem < row table not built yet");
}

void gfx_free_row_table() {}

} // namespace tv
