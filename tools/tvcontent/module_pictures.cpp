// Pictures of the generative and presentation sources: grass's credits, screw's three glow dots and
// shifter's twirl and shift maps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "text_pen.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;

// One credits line: the rows of its step, and its text.
struct CreditLine {
    int32_t top, bottom; // rows the step adds to the column
    const char* text;
    int32_t size;
    bool bold;
    uint32_t colour;
};

constexpr uint32_t WARM = 0xFFD890, PALE = 0xE8F0FF, GREEN = 0xB8F0A0;

// Steps 1..13 each reveal the column down to their bottom row, so each line sits within its own band.
constexpr CreditLine CREDITS[] = {
    {0, 153, "TARVELIN", 58, true, WARM},
    {153, 184, "a show in four channels", 19, false, PALE},
    {184, 239, "sources", 30, true, WARM},
    {239, 265, "picblur, a bank of pictures", 17, false, PALE},
    {265, 298, "barok, branches and spirals", 20, false, GREEN},
    {298, 327, "grass, a meadow on a band", 20, false, GREEN},
    {327, 356, "vq-3d, a cube that twists", 18, false, PALE},
    {356, 380, "morvax, the logo at the end", 17, false, PALE},
    {380, 459, "music", 30, true, WARM},
    {459, 517, "quelb, one track written here", 18, false, PALE},
    {517, 544, "every picture drawn by our tools", 16, false, PALE},
    {544, 574, "thank you for watching", 19, false, GREEN},
    {574, 606, "the end", 24, true, WARM},
};

// Steps 14..18 reveal the bottom strip (rows 550..599) up to these columns: a word, then four stars.
constexpr int32_t STRIP_TOP = 550, STRIP_BOTTOM = 600;
constexpr int32_t STRIP_ENDS[5] = {114, 129, 158, 184, 213};

// A soft five-pointed star inside the box.
void star(Canvas& c, int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t colour) {
    const double cx = (x0 + x1 - 1) / 2.0, cy = (y0 + y1 - 1) / 2.0;
    const double r = std::min(x1 - x0, y1 - y0) / 2.0 - 1;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx) + PI / 2;
            const double edge = r * (0.55 + 0.45 * std::pow(std::fabs(std::cos(2.5 * a)), 3));
            c.put(x, y, colour, std::clamp(edge - d + 0.5, 0.0, 1.0));
        }
}

bool credits_picture(const std::string& pack) {
    TextPen pen;
    if (!pen.open()) return false;
    Canvas c(CONTENT_WIDTH, CONTENT_HEIGHT);
    const int32_t left = 880 + 24, room = CONTENT_WIDTH - left - 16;
    for (const CreditLine& l : CREDITS) {
        int32_t size = l.size;
        // Smaller until the line fits its band and the column.
        while (size > 8 &&
               (pen.box_height(size, l.bold) > l.bottom - l.top || pen.measure(l.text, size, l.bold) > room))
            --size;
        const int32_t top = l.top + (l.bottom - l.top - pen.box_height(size, l.bold)) / 2;
        pen.draw(c, l.text, left, top, size, l.bold, l.colour);
    }
    int32_t size = 24;
    while (pen.measure("goodbye", size, true) > STRIP_ENDS[0] - 12) --size;
    pen.draw(c, "goodbye", 6, STRIP_TOP + (STRIP_BOTTOM - STRIP_TOP - pen.box_height(size, true)) / 2, size,
             true, WARM);
    for (int32_t i = 1; i < 5; ++i)
        star(c, STRIP_ENDS[i - 1], STRIP_ENDS[i], STRIP_TOP + 10, STRIP_BOTTOM - 10, GREEN);
    return content_write(pack, "grass/credits.tga", tga_encode_rgba(c.pixels.data(), c.width, c.height));
}

// A glow of the side's size: a bright core, a soft halo and a faint ring, its colour scaled by the
// brightness (it is added into the frame) and the brightness as alpha.
std::vector<uint32_t> glow(int32_t side, uint32_t colour, double ring) {
    std::vector<uint32_t> px(size_t(side) * side);
    const double r = side / 2.0;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            double v = std::exp(-d * d * 18) + 0.35 * std::exp(-d * d * 3) +
                       0.25 * std::exp(-std::pow((d - ring) * 14, 2));
            v *= std::clamp((1 - d) * 8, 0.0, 1.0); // nothing at the rim
            v = std::clamp(v, 0.0, 1.0);
            uint32_t p = uint32_t(std::lround(255 * v)) << 24;
            for (int32_t c = 0; c < 24; c += 8) p |= uint32_t(std::lround(((colour >> c) & 0xFF) * v)) << c;
            px[size_t(y) * side + x] = p;
        }
    return px;
}

bool screw_dots(const std::string& pack) {
    // Drawn with their top-left corner 300 pixels up and left of where they orbit.
    constexpr int32_t SIDE = 600;
    const uint32_t colours[3] = {0xFF9030, 0x40D0FF, 0xC060FF};
    const double rings[3] = {0.45, 0.6, 0.75};
    for (int32_t i = 0; i < 3; ++i) {
        const std::vector<uint32_t> px = glow(SIDE, colours[i], rings[i]);
        if (!content_write(pack, "screw/1/dot" + std::to_string(i + 1) + ".tga",
                           tga_encode_rgba(px.data(), SIDE, SIDE)))
            return false;
    }
    return true;
}

// The twirl maps: per pixel the x offset (byte >> 5) - 4 and the y offset byte >> 5 of the pixel it
// takes. Around the middle the picture turns and it rises everywhere, fastest half-way out.
bool shifter_maps(const std::string& pack) {
    const int32_t W = CONTENT_WIDTH, H = CONTENT_HEIGHT;
    std::vector<uint8_t> tx(size_t(W) * H), ty(size_t(W) * H), shift(size_t(W) * H);
    const double cx = W / 2.0, cy = H / 2.0, reach = H / 2.0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy) / reach;
            const double strength = 3.5 * d * std::exp(0.5 * (1 - d * d)); // 3.5 at half the height out
            const double a = std::atan2(dy, dx);
            const double ox = std::clamp(-std::sin(a) * strength, -4.0, 3.0);
            const double oy = std::clamp(3.5 + std::cos(a) * strength * 0.9, 0.0, 7.0);
            const size_t i = size_t(y) * W + x;
            tx[i] = uint8_t(std::clamp(std::lround(ox + 4), 0L, 7L) * 32 + 16);
            ty[i] = uint8_t(std::clamp(std::lround(oy), 0L, 7L) * 32 + 16);
            // Bands of rows pulled left by a wave that runs across them.
            const double wave = std::sin(2 * PI * y / 90.0) * std::cos(2 * PI * x / 640.0);
            shift[i] = uint8_t(std::lround(128 + 120 * wave));
        }
    return content_write(pack, "shifter/twirl_x.tga", tga_encode_grey(tx.data(), W, H)) &&
           content_write(pack, "shifter/twirl_y.tga", tga_encode_grey(ty.data(), W, H)) &&
           content_write(pack, "shifter/shift.tga", tga_encode_grey(shift.data(), W, H));
}

} // namespace

bool content_module_pictures(const std::string& pack) {
    return credits_picture(pack) && screw_dots(pack) && shifter_maps(pack);
}

} // namespace tv
