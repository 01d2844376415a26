// libFuzzer harness: any bytes as a JPEG file, decoded while the engine "runs" so that messages take
// the box path too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "base/log.h"
#include "base/startup_state.h"
#include "gfx/jpeg.h"

namespace {
void quiet_box(const char*, const char*) {}
} // namespace

// The log keeps no list here: its cells would look like a leak of every input that logs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tv::LOG_STOPPED.store(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::ENGINE_RUNNING.store(1);
    tv::JPEG_BOX_SINK.store(quiet_box);
    int fd = memfd_create("fuzz-jpeg", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        std::string path = "/proc/self/fd/" + std::to_string(fd);
        tv::Picture picture{};
        // The whole file, and the same bytes read as an entry that ends the file.
        if (tv::jpeg_load(path.c_str(), 0, &picture) == 0) std::free(picture.pixels);
        picture = {};
        if (size > 1 && tv::jpeg_load(path.c_str(), static_cast<uint32_t>(size - 1), &picture) == 0)
            std::free(picture.pixels);
    }
    close(fd);
    return 0;
}
