// libFuzzer harness: any bytes as a GIF file, read and composed into frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "gfx/gif.h"

// The log keeps no list here: its cells would look like a leak of every input that logs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tv::LOG_STOPPED.store(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    tv::GifFile* gif = tv::gif_from_stream(file);
    std::fclose(file);
    int count = 0;
    tv::Picture** pictures = tv::gif_to_pictures(&count, gif);
    for (int i = 0; i < count; i++) {
        std::free(pictures[i]->pixels);
        std::free(pictures[i]);
    }
    std::free(pictures);
    tv::gif_free(gif);
    return 0;
}
