// Fuzz target: any bytes as a GIF file, read and composed into frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "gfx/gif.h"

namespace {

void gif_one(const uint8_t* data, size_t size) {
    if (size == 0) return;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return;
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
}

} // namespace

TV_FUZZ_TARGET(gif, nullptr, gif_one);
