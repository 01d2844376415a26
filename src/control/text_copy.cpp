#include "control/text_copy.h"

#include <cstring>

#include "base/mem.h"

namespace tv {

// Reserves one byte beyond the text for the terminator, so an empty text still gets a block.
char* control_text_copy(std::string_view text) {
    char* copy = static_cast<char*>(mem_alloc_block(static_cast<uint32_t>(text.size() + 1)));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

} // namespace tv
