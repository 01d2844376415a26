// The picture registry: pictures that modules share, by name and by owning module (group).
#pragma once

#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t PICREG_CAPACITY = 512;

struct PicRegEntry {
    Picture* pic;
    uint8_t used;
    char* name;
    char* group;
};

extern PicRegEntry* PICREG_ENTRIES[PICREG_CAPACITY];
extern int32_t PICREG_COUNT;

// 1 when added, 0 when the registry is full or memory ran out.
int32_t picreg_add(Picture* picture, const char* name, const char* group);
// The first entry of that exact name (marked used), or null.
Picture* picreg_find(const char* name);
// The name of the first entry holding the picture, or "unknown".
const char* picreg_name_of(const Picture* picture);
// Entries whose group is NOT the given text: their number, and the n-th of them.
int32_t picreg_count_group(const char* group);
Picture* picreg_nth_in_group(int32_t n, const char* group);
// Entry n's picture; null when n is out of range.
Picture* picreg_nth(int32_t n);
int32_t picreg_count();
// Removes every entry (the pictures belong to their modules and stay as they are).
void picreg_clear();
// Removes the entries of the group: a module that frees its pictures takes them out first, so that the
// modules initialised after it never collect a freed picture.
void picreg_remove_group(const char* group);

} // namespace tv
