#include "base/mem.h"

#include <cstdlib>
#include <cstring>

#include "base/log.h"

namespace tv {

std::atomic<int64_t> MEM_TOTAL{0};
std::atomic<uint8_t> RESOURCE_ERROR{0};

namespace {
std::atomic<int> MEM_FAIL_COUNT{0};
}

void mem_fail_next(int n) {
    MEM_FAIL_COUNT.store(n);
}

void* mem_alloc_block(uint32_t size) {
    void* block = nullptr;
    bool forced = MEM_FAIL_COUNT.load() > 0 && MEM_FAIL_COUNT.fetch_sub(1) > 0;
    // Round up so that the aligned allocation is valid; at least one byte so that null means failure.
    size_t rounded = (static_cast<size_t>(size) + 31) & ~size_t{31};
    if (rounded == 0) rounded = 32;
    if (forced || posix_memalign(&block, 32, rounded) != 0) block = nullptr;
    if (!block) {
        RESOURCE_ERROR.store(1);
        log("ALLOC_MEM ERROR [size:%u]", size);
        return nullptr;
    }
    std::memset(block, 0, rounded);
    MEM_TOTAL.fetch_add(size);
    return block;
}

} // namespace tv
