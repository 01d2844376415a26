#include "base/mem.h"

#include <gtest/gtest.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tv {
namespace {

// True when the block was given back (known only under AddressSanitizer, which poisons freed memory).
bool released(const void* block) {
#if defined(__SANITIZE_ADDRESS__)
    return __asan_address_is_poisoned(block) != 0;
#else
    (void)block;
    return true;
#endif
}

// A slot filled a second time gives its old block back instead of dropping it, on success and on a
// failed allocation alike.
TEST(Mem, AnOccupiedSlotReleasesItsOldBlock) {
    uint8_t* slot = nullptr;
    mem_alloc(&slot, 64);
    ASSERT_NE(slot, nullptr);
    uint8_t* old = slot;
    old[0] = 9;
    mem_alloc(&slot, 4096);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(released(old));
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(slot[i], 0) << i;

    old = slot;
    RESOURCE_ERROR = 0;
    mem_fail_next(1);
    mem_alloc(&slot, 32);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(RESOURCE_ERROR.load(), 1);
    EXPECT_TRUE(released(old));
    RESOURCE_ERROR = 0;

    mem_alloc(&slot, 16);
    old = slot;
    mem_release(&slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(released(old));
    mem_release(&slot); // an empty slot stays empty
    EXPECT_EQ(slot, nullptr);
}

} // namespace
} // namespace tv
