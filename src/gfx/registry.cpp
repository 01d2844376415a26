/*
 * Keeps a flat, insertion-ordered array of heap entries, each owning copies of its name and group
 * but only pointing at its picture. Slots 0 to PICREG_COUNT - 1 are filled without gaps, which the
 * linear searches rely on. Nothing here locks, so callers must not change the registry while
 * another thread reads it.
 */
#include "gfx/registry.h"

#include <cstring>

#include "base/mem.h"

namespace tv {

PicRegEntry* PICREG_ENTRIES[PICREG_CAPACITY];
int32_t PICREG_COUNT = 0;

namespace {

char* copy_text(const char* text) {
    size_t n = std::strlen(text) + 1;
    // mem_alloc takes a 32-bit size; a longer text would be cut to a small block and then overrun
    // by the copy.
    if (n > UINT32_MAX) return nullptr;
    char* out = nullptr;
    mem_alloc(&out, static_cast<uint32_t>(n));
    if (out) std::memcpy(out, text, n);
    return out;
}

} // namespace

// Names are not checked for duplicates: a second entry of the same name is stored, but picreg_find
// keeps returning the earlier one.
int32_t picreg_add(Picture* picture, const char* name, const char* group) {
    if (PICREG_COUNT >= PICREG_CAPACITY) return 0;
    PicRegEntry* e = nullptr;
    mem_alloc(&e, sizeof(PicRegEntry));
    if (!e) return 0;
    e->name = copy_text(name ? name : "");
    e->group = copy_text(group ? group : "");
    if (!e->name || !e->group) {
        // What was taken stays counted; the entry is not added.
        mem_release(&e->name);
        mem_release(&e->group);
        mem_release(&e);
        return 0;
    }
    e->pic = picture;
    e->used = 0;
    PICREG_ENTRIES[PICREG_COUNT] = e;
    ++PICREG_COUNT;
    return 1;
}

Picture* picreg_find(const char* name) {
    for (int32_t i = 0; i < PICREG_COUNT; ++i)
        if (std::strcmp(PICREG_ENTRIES[i]->name, name) == 0) {
            PICREG_ENTRIES[i]->used = 1;
            return PICREG_ENTRIES[i]->pic;
        }
    return nullptr;
}

const char* picreg_name_of(const Picture* picture) {
    for (int32_t i = 0; i < PICREG_COUNT; ++i)
        if (PICREG_ENTRIES[i]->pic == picture) return PICREG_ENTRIES[i]->name;
    return "unknown";
}

int32_t picreg_count_group(const char* group) {
    int32_t n = 0;
    for (int32_t i = 0; i < PICREG_COUNT; ++i)
        if (std::strcmp(PICREG_ENTRIES[i]->group, group) != 0) ++n;
    return n;
}

// n drops only on entries of other groups, because && skips the decrement otherwise. With groups
// A, B, A, C, group A and n = 1, B takes n to 0 and C is returned.
Picture* picreg_nth_in_group(int32_t n, const char* group) {
    for (int32_t i = 0; i < PICREG_COUNT; ++i)
        if (std::strcmp(PICREG_ENTRIES[i]->group, group) != 0 && n-- == 0) return PICREG_ENTRIES[i]->pic;
    return nullptr;
}

Picture* picreg_nth(int32_t n) {
    if (n < 0 || n >= PICREG_COUNT) return nullptr;
    return PICREG_ENTRIES[n]->pic;
}

int32_t picreg_count() {
    return PICREG_COUNT;
}

namespace {
void entry_free(PicRegEntry*& e) {
    mem_release(&e->name);
    mem_release(&e->group);
    mem_release(&e);
}
} // namespace

void picreg_clear() {
    for (int32_t i = 0; i < PICREG_COUNT; ++i) entry_free(PICREG_ENTRIES[i]);
    PICREG_COUNT = 0;
}

// Compacts in place and keeps the order: kept never passes i, so no unread entry is overwritten. A
// null group removes nothing.
void picreg_remove_group(const char* group) {
    int32_t kept = 0;
    for (int32_t i = 0; i < PICREG_COUNT; ++i) {
        if (group && std::strcmp(PICREG_ENTRIES[i]->group, group) == 0)
            entry_free(PICREG_ENTRIES[i]);
        else
            PICREG_ENTRIES[kept++] = PICREG_ENTRIES[i];
    }
    // The tail still holds pointers that were moved down or released, so it is cleared.
    for (int32_t i = kept; i < PICREG_COUNT; ++i) PICREG_ENTRIES[i] = nullptr;
    PICREG_COUNT = kept;
}

} // namespace tv
