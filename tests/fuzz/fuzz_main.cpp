// libFuzzer's entry points for the one target linked into this program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "fuzz_target.h"

namespace {
const tv::fuzz::FuzzTarget* TARGET = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log keeps no list here: its cells would look like a leak of every input that logs.
    tv::LOG_STOPPED.store(1);
    if (tv::fuzz::fuzz_targets().size() != 1) {
        std::fprintf(stderr, "fuzz: %zu targets linked, one expected\n", tv::fuzz::fuzz_targets().size());
        std::abort();
    }
    TARGET = &tv::fuzz::fuzz_targets()[0];
    if (TARGET->init) TARGET->init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TARGET->one(data, size);
    return 0;
}
