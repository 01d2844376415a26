// The counted allocator: zeroed blocks, a running memory total and the resource-error flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace tv {

extern std::atomic<int64_t> MEM_TOTAL; // bytes taken so far; never decreased
extern std::atomic<uint8_t> RESOURCE_ERROR;

// Allocates size zeroed bytes (32-byte aligned, released with std::free) and adds the size to
// MEM_TOTAL. On failure: null, RESOURCE_ERROR set and "ALLOC_MEM ERROR [size:%d]" logged.
void* mem_alloc_block(uint32_t size);

// Releases the block in the slot (null or a block of this allocator) and clears the slot.
template <class T> void mem_release(T** slot) {
    std::free(const_cast<void*>(static_cast<const void*>(*slot)));
    *slot = nullptr;
}

// Stores a new zeroed block in the slot. The slot is null or holds a block of this allocator: that old
// block is released first, so a table built a second time does not leave its first block behind.
template <class T> void mem_alloc(T** slot, uint32_t size) {
    mem_release(slot);
    *slot = static_cast<T*>(mem_alloc_block(size));
}

template <class T> void mem_swap(T* a, T* b) {
    T t = *a;
    *a = *b;
    *b = t;
}

// Makes the next n allocations fail, for tests of the failure paths.
void mem_fail_next(int n);

} // namespace tv
