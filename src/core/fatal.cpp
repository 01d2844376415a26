/*
 * Writes a start-up failure to standard error first and then tries the message box, so the text is
 * out even when no box can be shown.
 */
#include "core/fatal.h"

#include <cstdio>

#include "core/log.h"
#include "os/message_box.h"

namespace tv {

const char* const FATAL_PACK_TEXT = "FATAL: DONT MESS WITH MORVAX DATAPACK - LEET THE RITES";

std::string fatal_caption() {
    return std::string("Morvax Tarvelin ") + ENGINE_VERSION;
}

bool fatal_box(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    return message_box_show(fatal_caption().c_str(), text);
}

} // namespace tv
