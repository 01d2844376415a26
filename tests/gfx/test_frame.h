// An engine frame with its spare row and guard bands around it, and the row table built for its
// width, for the raster tests.
#pragma once

#include <cstdint>
#include <vector>

#include "base/startup_state.h"
#include "gfx/row_table.h"
#include "gfx_fixture.h"

namespace tv {

struct TestFrame {
    std::vector<uint32_t> store;
    uint32_t* pixels;
    int32_t width, height;

    TestFrame(int32_t w = 160, int32_t h = 120, uint32_t fill = 0) : width(w), height(h) {
        FRAME_WIDTH = w;
        FRAME_HEIGHT = h;
        gfx_build_row_table();
        store.assign(size_t(w) * (h + 1) + 2 * GUARD_PIXELS, GUARD);
        pixels = store.data() + GUARD_PIXELS;
        for (size_t i = 0; i < size_t(w) * (h + 1); ++i) pixels[i] = fill;
    }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
    uint32_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * width + x]; }
    // True while nothing was written outside the frame and its spare row.
    bool guards_intact() const {
        for (int32_t i = 0; i < GUARD_PIXELS; ++i)
            if (store[i] != GUARD || store[store.size() - 1 - i] != GUARD) return false;
        return true;
    }
    // Pixels that differ from value, counted.
    int32_t count_not(uint32_t value) const {
        int32_t n = 0;
        for (int32_t i = 0; i < width * height; ++i) n += pixels[i] != value;
        return n;
    }
};

} // namespace tv
