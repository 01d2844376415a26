// Picture lists of the sources that show pictures: the pictures the other modules publish in the
// registry, the "pic" parameter line, and stepping through a list. (List files: pic_list_lines.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

// Appends every registered picture of the other modules' groups (all groups but own_group) that fits,
// while the list holds fewer than limit pictures.
void module_collect_pictures(std::vector<Picture*>* list, size_t limit, const char* own_group,
                             bool (*fits)(const Picture*));

// A "pic" line's value: the first list index of the registered picture of that name (current when the
// list does not hold it); for a name that is not registered, the number when the value is wholly one
// and an index of the list. A value that names no picture of the list is answered in the call.
int32_t module_pic_from_line(ModuleCall* call, const std::vector<Picture*>& list, const std::string& value,
                             int32_t current);
// The registry name of list entry pic, or "unknown".
const char* module_pic_name(const std::vector<Picture*>& list, int32_t pic);
// Q (direction -1) and W (+1): the previous and next index, wrapping; an empty list keeps pic.
int32_t module_pic_step(int32_t pic, int32_t count, int32_t direction);
// The call's key-down without Ctrl: Q and W step pic through a list of count pictures.
void module_pic_keys(const ModuleCall* call, int32_t* pic, int32_t count);

// A picture record of the module's own, and its release (pixels, palettes and record).
Picture* module_picture_new(const Picture& loaded);
void module_picture_delete(Picture* picture);

} // namespace tv
