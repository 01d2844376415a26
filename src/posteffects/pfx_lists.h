// The posteffects' typed lists: "list.txt" in a folder of the pack, two blank-separated texts a line
// (a font file and its size, or the two pictures of an offset map).
#pragma once

#include <cstdint>
#include <functional>

#include "base/file_names.h"

namespace tv {

// item(line, first, second) gets each line's texts, read afresh for every line (a blank line gives two
// empty texts, never the line before it; a text too long for its column is empty). Up to 1024 lines; a
// line starting with '#' or ';' ends the list. A missing list is logged and gives no item. The first
// `names` texts name files in the folder: they pass the file layer's gate, which refuses a line with a
// name that leaves dat/ (with a log line; the line gives no item) and hands item the names it let through.
struct PfxListFiles {
    DatName first, second; // empty past the `names` texts
};
void pfx_read_list(
    const char* owner, const char* folder, const char* first, const char* second, int32_t names,
    const std::function<void(int32_t line, const char* a, const char* b, const PfxListFiles& files)>& item);

} // namespace tv
