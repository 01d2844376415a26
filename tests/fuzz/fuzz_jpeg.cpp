// Fuzz target: any bytes as a JPEG file, decoded while the engine "runs" so that messages take
// the box path too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/startup_state.h"
#include "fuzz_target.h"
#include "gfx/jpeg.h"

namespace {
void quiet_box(const char*, const char*) {}

void jpeg_one(const uint8_t* data, size_t size) {
    tv::ENGINE_RUNNING.store(1);
    tv::JPEG_BOX_SINK.store(quiet_box);
    tv::fuzz::MemFile file(data, size);
    if (!file.ok()) return;
    tv::Picture picture{};
    // The whole file, and the same bytes read as an entry that ends the file.
    if (tv::jpeg_load_path(file.path(), 0, &picture) == 0) std::free(picture.pixels);
    picture = {};
    if (size > 1 && tv::jpeg_load_path(file.path(), static_cast<uint32_t>(size - 1), &picture) == 0)
        std::free(picture.pixels);
}

} // namespace

TV_FUZZ_TARGET(jpeg, nullptr, jpeg_one);
