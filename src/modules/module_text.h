// The modules' fixed-size text fields: a text cut to the field's room, always terminated.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tv {

// At most capacity - 1 characters of the text into dest, then the terminator.
inline void module_copy_text(char* dest, size_t capacity, std::string_view text) {
    if (capacity == 0) return;
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(dest, text.data(), n);
    dest[n] = 0;
}

} // namespace tv
