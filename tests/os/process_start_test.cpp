#include "os/process_start.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

namespace tv {
namespace {

// Once a big block was freed, a smaller big block still never makes the allocator's pools grow (they
// keep what they were given): it comes straight from the system, or from room the pools already had.
TEST(ProcessStart, ABigBlockDoesNotGrowThePoolsAfterABiggerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
    os_allocator_start();
    char* volatile first = static_cast<char*>(std::malloc(24 << 20));
    first[0] = 1;
    std::free(first);
    const size_t pools = mallinfo2().arena;
    char* volatile second = static_cast<char*>(std::malloc(16 << 20));
    second[0] = 1;
    EXPECT_LT(mallinfo2().arena, pools + (1 << 20));
    std::free(second);
}

} // namespace
} // namespace tv
