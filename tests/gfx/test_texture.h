// Small 32-bit pictures made by the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/picture.h"

namespace tv {

// A picture whose texel (x, y) is f(x, y); the pixels live in the object.
struct TestTexture {
    std::vector<uint32_t> texels;
    Picture pic{};
    template <class F> TestTexture(int32_t w, int32_t h, F f) : texels(size_t(w) * h) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) texels[size_t(y) * w + x] = f(x, y);
        pic.kind = PIC_32;
        pic.width = w;
        pic.height = h;
        pic.pixels = reinterpret_cast<uint8_t*>(texels.data());
    }
};

} // namespace tv
