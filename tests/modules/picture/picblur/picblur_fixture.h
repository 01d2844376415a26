// picblur on the module harness at 160 x 120, over picture files the tests write under dat/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "fuzz/jpeg_fixture.h"
#include "gfx/gif_fixture.h"
#include "modules/harness_fixture.h"
#include "modules/module_harness.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/picture/picture_fixture.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// Tests write their pictures and list.txt first, call open(), attach a row, and only then parse,
// tick or render it. open() passes this size to the harness and pixel() uses TEST_W as its row
// stride, so the two must agree.
constexpr int32_t TEST_W = 160, TEST_H = 120;

inline std::string jpeg_file(int w, int h, int components, int mark) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = test_pixel(x, y, mark);
            // A one-component picture keeps just the low byte of the test pixel; otherwise its
            // three bytes go in from the high one down, so 0x010203 becomes 1, 2, 3.
            if (components == 1) {
                px.push_back(uint8_t(p));
            } else {
                px.push_back(uint8_t(p >> 16));
                px.push_back(uint8_t(p >> 8));
                px.push_back(uint8_t(p));
            }
        }
    const std::vector<uint8_t> j = tv_fixture::jpeg_compress(w, h, components, px, 95, false, true);
    return std::string(j.begin(), j.end());
}

// An animated GIF of the frames, each one colour index of a four-entry palette.
inline std::string gif_file(int w, int h, const std::vector<int>& frame_colours) {
    using namespace gif_fixture;
    Bytes b = gif_header(w, h, 2);
    for (int colour : frame_colours) {
        put_gce(b, false, 0);
        // One index byte per pixel, 1200 for 40 x 30; a colour must be 0 to 3 to lie in the
        // palette.
        put_image(b, image_of(w, h, Bytes(size_t(w) * h, uint8_t(colour))));
    }
    // The semicolon is the GIF trailer that ends the stream.
    b.push_back(';');
    return std::string(b.begin(), b.end());
}

class PicblurTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;

    // Runs even when SetUp or the test body stops at a failed ASSERT, so h may be closed after an
    // open that failed.
    void TearDown() override { harness_close(&h); }

    // Opens picblur on the bank of dat/pictures/<dir>/list.txt.
    bool open(const char* dir = "fix", std::vector<std::string> extra = {}) {
        std::vector<std::string> lines = {"source_picblur", std::string("picblur_dir=") + dir};
        lines.insert(lines.end(), extra.begin(), extra.end());
        return harness_open(&h, "picblur", TEST_W, TEST_H, lines);
    }
    PicblurState* st(int row) { return static_cast<PicblurState*>(harness_row_state(&h, row)); }
    static const PicblurEntry& entry(int i) { return picblur::entries[i]; }
    // Gives the first match, or -1, which must not reach entry() because that indexes unchecked.
    static int entry_named(const char* name) {
        for (int i = 0; i < picblur::entry_count; ++i)
            if (std::string(picblur::entries[i].name) == name) return i;
        return -1;
    }
    // Rows lie one after another: (40, 60) is index 60 * 160 + 40 = 9640.
    uint32_t pixel(int row, int x, int y) { return harness_frame(&h, row)[y * TEST_W + x]; }
    void press(int row, uint8_t key, const char* mods = "") { harness_input(&h, row, key_event(key, mods)); }
};

} // namespace tv::test
