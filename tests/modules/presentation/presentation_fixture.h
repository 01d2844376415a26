// The presentation modules on the module harness, over pictures the tests write under dat/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/random.h"
#include "base/show_time.h"
#include "modules/module_harness.h"
#include "modules/harness_fixture.h"

namespace tv::test {

// A picture file of one colour (0xAARRGGBB; 8-bit pictures take the low byte).
inline void write_picture(const std::string& path, int32_t w, int32_t h, uint32_t colour, int32_t bits = 32) {
    write_file("dat/" + path, tga_bytes(w, h, bits, std::vector<uint32_t>(size_t(w) * h, colour)));
}

inline void write_picture(const std::string& path, int32_t w, int32_t h, const std::vector<uint32_t>& pixels,
                          int32_t bits = 32) {
    write_file("dat/" + path, tga_bytes(w, h, bits, pixels));
}

class PresentationTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;
    int32_t w = 0, hgt = 0;

    void SetUp() override {
        rand_seed(1);
        harness_set_time(0);
    }
    void TearDown() override {
        harness_close(&h);
        INPUT_SETS = {};
    }

    // Opens the module at the size (its pictures are read now) and attaches row 0.
    bool open(const char* module, int32_t width, int32_t height) {
        w = width;
        hgt = height;
        if (!harness_open(&h, module, width, height, {std::string("source_") + module})) return false;
        harness_attach(&h, 0);
        return true;
    }
    template <class T> T* st(int32_t row = 0) { return static_cast<T*>(harness_row_state(&h, row)); }
    uint32_t* frame(int32_t row = 0) { return harness_frame(&h, row); }
    uint32_t pixel(int32_t x, int32_t y, int32_t row = 0) { return frame(row)[size_t(y) * w + x] & 0xFFFFFF; }
    void fill(uint32_t value, int32_t row = 0) {
        for (int64_t i = 0; i < int64_t{w} * hgt; ++i) frame(row)[i] = value;
    }
    // Pixels whose colour (not the fourth byte) differs from the value.
    int64_t count_not(uint32_t colour, int32_t row = 0) {
        int64_t n = 0;
        for (int64_t i = 0; i < int64_t{w} * hgt; ++i) n += (frame(row)[i] & 0xFFFFFF) != colour;
        return n;
    }
    void render_at(int32_t ms, int32_t row = 0) {
        harness_set_time(ms);
        harness_render(&h, row);
    }
};

} // namespace tv::test
