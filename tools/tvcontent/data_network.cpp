// The network diagrams' glows: a soft white dot for adding (64 x 64), a small red dot with its alpha
// (16 x 16), and the two network dots, all drawn here.
#include <cmath>
#include <cstdint>
#include <string>

#include "painting.h"
#include "tvcontent.h"

namespace tv {

using namespace paint;

namespace {

// A round glow of the colour, brightest at the middle; with alpha the colour stays and the alpha
// falls off instead.
Canvas glow(int32_t side, double r, double g, double b, bool alpha) {
    Canvas c(side, side);
    c.paint([&](int32_t x, int32_t y) {
        const double h = (side - 1) / 2.0, d = std::hypot(x - h, y - h) / (side / 2.0);
        const double v = d >= 1 ? 0 : std::pow(1 - d, 2.2);
        if (alpha) return (rgb(r, g, b) & 0x00FFFFFFu) | uint32_t(clamp8(255 * v)) << 24;
        return rgb(r * v, g * v, b * v);
    });
    return c;
}

bool write(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, tga_encode_rgba(c.px.data(), c.w, c.h));
}

} // namespace

bool content_network_dots(const std::string& pack) {
    return write(pack, "dot.tga", glow(64, 120, 160, 255, false)) &&
           write(pack, "dot_red.tga", glow(16, 255, 40, 30, true)) &&
           write(pack, "vokt/network/dotr.tga", glow(32, 255, 60, 60, true)) &&
           write(pack, "vokt/network/dote_.tga", glow(32, 60, 200, 255, true));
}

} // namespace tv
