#include "gui/gui_resources.h"

#include <cmath>
#include <cstdlib>

#include "gui/gui_hooks.h"

namespace tv {

const uint8_t* gui_knob_map() {
    static const auto MAP = [] {
        struct Map {
            uint8_t v[KNOB_SIZE * KNOB_SIZE];
        } m{};
        const double pi = std::acos(-1.0);
        for (int32_t y = 0; y < KNOB_SIZE; ++y)
            for (int32_t x = 0; x < KNOB_SIZE; ++x) {
                const double i = x - 11, j = y - 11, r = std::sqrt(i * i + j * j);
                uint8_t v = KNOB_OUTSIDE;
                if (r < 4.0) {
                    v = KNOB_HUB;
                } else if (r < 12.0) {
                    // 0 points up, growing clockwise; the arc runs from -135 to +135 degrees.
                    const double a = std::atan2(i, -j) * 180.0 / pi;
                    if (a >= -135.0 && a <= 135.0) v = static_cast<uint8_t>((a + 135.0) * 223.0 / 270.0);
                }
                m.v[y * KNOB_SIZE + x] = v;
            }
        return m;
    }();
    return MAP.v;
}

void gui_hue(int32_t i, uint8_t* rgb) {
    i &= 255;
    if (GUI_HOOKS.hue_wheel) {
        rgb[0] = GUI_HOOKS.hue_wheel[i][0];
        rgb[1] = GUI_HOOKS.hue_wheel[i][1];
        rgb[2] = GUI_HOOKS.hue_wheel[i][2];
    } else {
        rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(i);
    }
}

int32_t gui_hue_nearest(uint8_t r, uint8_t g, uint8_t b) {
    int32_t best = 0, best_d = 1 << 30;
    for (int32_t i = 0; i < 256; ++i) {
        uint8_t h[3];
        gui_hue(i, h);
        const int32_t d = std::abs(h[0] - r) + std::abs(h[1] - g) + std::abs(h[2] - b);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

const uint32_t* gui_picker_base() {
    static uint32_t base[PICKER_SIZE * PICKER_SIZE];
    // The gradient: brightness falls from the top row down and from the left column across, so that
    // with the weight read mirrored the square runs from grey on the left to the hue on the right.
    for (int32_t r = 0; r < 32; ++r)
        for (int32_t c = 0; c < 32; ++c) {
            const uint32_t v = static_cast<uint32_t>((31 - r) * 255 / 31 * (31 - c) / 31);
            base[r * PICKER_SIZE + c] = v * 0x010101u;
        }
    for (int32_t c = 0; c < PICKER_SIZE; ++c) {
        uint8_t rgb[3];
        gui_hue(c * 255 / 39, rgb);
        const uint32_t p = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
        for (int32_t r = 32; r < PICKER_SIZE; ++r) base[r * PICKER_SIZE + c] = p;
    }
    return base;
}

} // namespace tv
