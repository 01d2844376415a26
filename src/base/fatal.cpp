/*
 * Sends a fatal text to standard error first, so it is out even when no box can follow.
 */
#include "base/fatal.h"

#include <cstdio>

#include "base/log.h"

namespace tv {

const char* const FATAL_PACK_TEXT = "FATAL: DONT MESS WITH MORVAX DATAPACK - LEET THE RITES";

std::atomic<FatalBoxHook> FATAL_BOX_HOOK{nullptr};

std::string fatal_caption() {
    return std::string("Morvax Tarvelin ") + ENGINE_VERSION;
}

bool fatal_box(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    // Loaded once, so the null test and the call use the same pointer.
    FatalBoxHook box = FATAL_BOX_HOOK.load();
    return box && box(text, fatal_caption().c_str());
}

} // namespace tv
