// What the picture modules' tests share: picture files written under dat/, pictures made in memory
// and registered as other modules' pictures, and key-down records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "gfx/picture.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// The row's module reads the parameter line (command 6): its answer in fault, and what the line logged.
inline std::string answer_logged(ModuleHarness* h, int32_t row, const std::string& line, LineFault* fault) {
    ModuleCall call{};
    call.line = line.c_str();
    testing::internal::CaptureStderr();
    harness_send(h, row, MODCMD_PARSE, &call);
    *fault = call.fault;
    return testing::internal::GetCapturedStderr();
}

// The row's module answers the parameter line (command 6) with a fault of the kind in its value, the
// line's field 1, or with none; what the line logs is all of logged, or left out without it.
inline void expect_answer(ModuleHarness* h, int32_t row, const std::string& line, LineFaultKind kind,
                          const char* logged = nullptr) {
    LineFault fault{};
    const std::string log = answer_logged(h, row, line, &fault);
    if (logged) {
        EXPECT_EQ(log, logged) << line;
    }
    EXPECT_EQ(fault.kind, kind) << line;
    if (kind != LINE_FAULT_NONE) {
        EXPECT_EQ(fault.field, 1) << line;
    }
}

// The colour of pixel (x, y) of the test pictures: blue x, green y, red a picture's mark.
inline uint32_t test_pixel(int x, int y, int mark) {
    return 0xFF000000u | uint32_t(mark & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF);
}

// The 18-byte header of an uncompressed TGA: type 3 (grey) for 8 bits, else type 2; rows bottom-up.
inline std::string tga_header(int w, int h, int bits) {
    std::string out(18, '\0');
    out[2] = char(bits == 8 ? 3 : 2);
    out[12] = char(w & 0xFF);
    out[13] = char(w >> 8);
    out[14] = char(h & 0xFF);
    out[15] = char(h >> 8);
    out[16] = char(bits);
    out[17] = char(bits == 32 ? 8 : 0);
    return out;
}

// An uncompressed TGA, rows stored bottom-up: 8-bit grey (the blue byte), 24- or 32-bit colour.
inline std::string tga_file(int w, int h, int bits, int mark) {
    std::string out = tga_header(w, h, bits);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = test_pixel(x, y, mark);
            for (int k = 0; k < bits / 8; ++k) out += char(bits == 8 ? (p & 0xFF) : (p >> (8 * k)) & 0xFF);
        }
    return out;
}

// An uncompressed TGA of one colour (0xRRGGBB), 24 bits, or 32 bits with the alpha.
inline std::string tga_solid(int w, int h, uint32_t colour, int bits = 24, int alpha = 255) {
    std::string out = tga_header(w, h, bits);
    for (int i = 0; i < w * h; ++i) {
        out += char(colour & 0xFF);
        out += char((colour >> 8) & 0xFF);
        out += char((colour >> 16) & 0xFF);
        if (bits == 32) out += char(alpha);
    }
    return out;
}

// Pictures made in memory for a test, freed with it; add() also registers one under a name of
// another module's group ("test"), as a module that publishes its pictures does.
class PictureStore {
  public:
    PictureStore() = default;
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;
    ~PictureStore() {
        for (Picture& p : pics_) gfx_pic_free(&p);
    }
    // A 32-bit picture whose pixel (x, y) is f(x, y).
    template <class F> Picture* make(int w, int h, F f) {
        Picture& p = pics_.emplace_back();
        gfx_pic_alloc(&p, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.pixels32()[y * w + x] = f(x, y);
        return &p;
    }
    template <class F> Picture* add(const char* name, int w, int h, F f) {
        Picture* p = make(w, h, f);
        picreg_add(p, name, "test");
        return p;
    }

  private:
    std::deque<Picture> pics_;
};

// A key-down as the input record carries it: Left Ctrl ('c'), Left Alt ('a'), Right Ctrl ('r').
inline InputEvent key_event(uint8_t key, const char* mods = "") {
    InputEvent ev{};
    const std::string m = mods;
    ev.type = INPUT_KEY_DOWN;
    ev.key = key;
    ev.lctrl = m.find('c') != std::string::npos;
    ev.rctrl = m.find('r') != std::string::npos;
    ev.lalt = m.find('a') != std::string::npos;
    ev.ctrl = ev.lctrl || ev.rctrl;
    ev.alt = ev.lalt;
    return ev;
}

// Row 1 reads back every line row 0 saved and saves the same lines.
inline void expect_lines_read_back(ModuleHarness* h, const std::vector<std::string>& saved) {
    harness_attach(h, 1);
    for (const std::string& l : saved) harness_parse(h, 1, l.c_str());
    EXPECT_EQ(harness_save(h, 1), saved);
}

} // namespace tv::test
