// The picture and text sources on the module harness, over files the tests write under dat/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/registry.h"
#include "gfx/text_ttf.h"
#include "modules/harness_fixture.h"
#include "modules/module_harness.h"
#include "modules/picture/picture_fixture.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// An uncompressed TGA of pixel f(x, y): 8-bit grey (the low byte) or 32-bit colour.
inline std::string tga_of(int32_t w, int32_t h, int32_t bits,
                          const std::function<uint32_t(int32_t, int32_t)>& f) {
    // The cast widens the product before it is formed, so a large picture does not overflow 32
    // bits. Pixels lie row by row from y = 0: with w = 4, f(1, 2) lands at index 9.
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pixels[size_t(y) * w + x] = f(x, y);
    return tga_bytes(w, h, bits, pixels);
}

constexpr const char* DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SourceTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;

    // Runs before the members are destroyed, so the harness closes while folder still exists. It
    // also runs after a test that closed h itself, so closing twice must stay harmless.
    void TearDown() override { harness_close(&h); }

    // The module's own line comes first, then the extra ones: "twister" gives "source_twister".
    // Returns false when the module's init fails.
    bool open(const char* module, int32_t w, int32_t hgt, std::vector<std::string> extra = {}) {
        std::vector<std::string> lines = {std::string("source_") + module};
        lines.insert(lines.end(), extra.begin(), extra.end());
        return harness_open(&h, module, w, hgt, lines);
    }
    // The cast is unchecked: T must be the state type of the module that is open.
    template <class T> T* st(int32_t row) { return static_cast<T*>(harness_row_state(&h, row)); }
    uint32_t pixel(int32_t row, int32_t x, int32_t y) {
        // The mask drops the top byte, so expected colours are written without alpha.
        return harness_frame(&h, row)[size_t(y) * FRAME_WIDTH + x] & 0xFFFFFF;
    }
    // Counts pixels with any colour; 0xFF000000 counts as black.
    int64_t lit(int32_t row) {
        int64_t n = 0;
        const uint32_t* f = harness_frame(&h, row);
        for (int64_t i = 0; i < int64_t{FRAME_WIDTH} * FRAME_HEIGHT; ++i) n += (f[i] & 0xFFFFFF) != 0;
        return n;
    }
    // A copy outlives the next render, so two renders can be compared.
    std::vector<uint32_t> frame_copy(int32_t row) {
        const uint32_t* f = harness_frame(&h, row);
        return std::vector<uint32_t>(f, f + size_t(FRAME_WIDTH) * FRAME_HEIGHT);
    }
    void press(int32_t row, uint8_t key, bool ctrl = false) {
        harness_input(&h, row, key_event(key, ctrl ? "c" : ""));
    }
    void parse(int32_t row, const std::string& line) { harness_parse(&h, row, line.c_str()); }
};

} // namespace tv::test
