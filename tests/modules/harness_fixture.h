// A module open on the module harness for one test, with the input events, the pointer and the
// picture files its tests feed it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/startup_state.h"
#include "modules/module_harness.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

// Opens the module (its "source_" line before the others) for the length of the scope; the close
// detaches every row, sends the release and frees the frames and tables the harness made, and the
// pointer sets the tests wrote are cleared.
class HarnessModule {
  public:
    HarnessModule(const char* name, int32_t width, int32_t height, std::vector<std::string> config = {}) {
        config.insert(config.begin(), std::string("source_") + name);
        opened = harness_open(&h, name, width, height, config);
        EXPECT_TRUE(opened) << name << " does not open";
    }
    ~HarnessModule() {
        harness_close(&h);
        INPUT_SETS = {};
    }
    HarnessModule(const HarnessModule&) = delete;
    HarnessModule& operator=(const HarnessModule&) = delete;

    template <class T> T* state(int32_t row) { return static_cast<T*>(harness_row_state(&h, row)); }
    uint32_t* frame(int32_t row) { return harness_frame(&h, row); }
    uint32_t pixel(int32_t row, int32_t x, int32_t y) { return frame(row)[int64_t{y} * FRAME_WIDTH + x]; }
    // The pixels of the row's frame whose colour is not black.
    int32_t count_lit(int32_t row) {
        int32_t n = 0;
        const uint32_t* f = frame(row);
        for (int64_t i = 0; i < int64_t{FRAME_WIDTH} * FRAME_HEIGHT; ++i) n += (f[i] & 0xFFFFFF) != 0;
        return n;
    }

    ModuleHarness h;
    bool opened = false;
};

inline InputEvent key_down(uint8_t key, uint8_t lctrl = 0, uint8_t rctrl = 0) {
    InputEvent ev{};
    ev.type = INPUT_KEY_DOWN;
    ev.key = key;
    ev.lctrl = lctrl;
    ev.rctrl = rctrl;
    ev.ctrl = lctrl || rctrl;
    return ev;
}

inline InputEvent knob_event(int32_t row, int32_t knob, int8_t delta, uint8_t lctrl = 0) {
    InputEvent ev{};
    ev.type = INPUT_KNOBS;
    ev.lctrl = lctrl;
    ev.ctrl = lctrl;
    ev.knob_delta[row][knob] = delta;
    ev.knob_changed[row][knob] = 1;
    return ev;
}

// A pointer event after the pointer of the row's view (the set harness_input makes current) is set.
inline InputEvent pointer_event(int32_t row, const InputPointer& p) {
    const int32_t set = row + 3;
    INPUT_SETS.x[set] = p.x;
    INPUT_SETS.y[set] = p.y;
    INPUT_SETS.wheel[set] = p.wheel;
    INPUT_SETS.button[set] = p.button;
    INPUT_SETS.button2[set] = p.button2;
    INPUT_SETS.wheel_button[set] = p.wheel_button;
    InputEvent ev{};
    ev.type = INPUT_POINTER;
    return ev;
}

// An uncompressed TGA of 8-bit grey (type 3) or 32-bit colour with alpha (type 2), rows bottom-up.
inline std::string tga_bytes(int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& pixels) {
    std::string out(18, '\0');
    out[2] = char(bits == 8 ? 3 : 2);
    out[12] = char(w & 0xFF);
    out[13] = char(w >> 8);
    out[14] = char(h & 0xFF);
    out[15] = char(h >> 8);
    out[16] = char(bits);
    out[17] = char(bits == 32 ? 8 : 0);
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = pixels[size_t(y) * w + x];
            for (int32_t k = 0; k < bits / 8; ++k) out += char((p >> (8 * k)) & 0xFF);
        }
    return out;
}

} // namespace tv::test
