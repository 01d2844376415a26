// Heap copies of texts from the counted allocator (released with std::free).
#pragma once

#include <string_view>

namespace tv {

// A NUL-terminated copy of the text, or null when memory ran out (the allocator logs it).
char* control_text_copy(std::string_view text);

} // namespace tv
