#include "os/process_start.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

namespace tv {
namespace {

// Once a big block was freed, a smaller big block still comes straight from the system (and goes back
// to it when freed), instead of from the allocator's pools, which keep what they were given.
TEST(ProcessStart, BigBlocksStayWithTheSystemAfterABiggerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
    os_allocator_start();
    char* volatile first = static_cast<char*>(std::malloc(4 << 20));
    first[0] = 1;
    std::free(first);
    const size_t before = mallinfo2().hblkhd;
    char* volatile second = static_cast<char*>(std::malloc(1 << 20));
    second[0] = 1;
    EXPECT_GE(mallinfo2().hblkhd, before + (1 << 20));
    std::free(second);
}

} // namespace
} // namespace tv
