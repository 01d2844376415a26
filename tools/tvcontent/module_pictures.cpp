// Pictures of the generative and presentation sources: grass's credits, screw's three glow dots and
// shifter's twirl and shift maps.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;
const char* const FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A 32-bit picture with its alpha in the fourth byte, drawn into as coverage of one colour.
struct Canvas {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    // Coverage a (0..1) of the colour over what is there (both straight, not premultiplied).
    void put(int32_t x, int32_t y, uint32_t colour, double a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
        uint32_t& p = pixels[size_t(y) * width + x];
        const double old = (p >> 24) / 255.0, out = a + old * (1 - a);
        uint32_t mixed = 0;
        for (int32_t c = 0; c < 24; c += 8) {
            const double v = (((colour >> c) & 0xFF) * a + ((p >> c) & 0xFF) * old * (1 - a)) / out;
            mixed |= uint32_t(std::lround(v)) << c;
        }
        p = uint32_t(std::lround(out * 255)) << 24 | mixed;
    }
};

// Lines of text through FreeType, drawn onto a canvas with their box's top at y.
class TextPen {
  public:
    TextPen() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~TextPen() {
        for (FT_Face f : {regular_, bold_})
            if (f) FT_Done_Face(f);
        if (library_) FT_Done_FreeType(library_);
    }
    bool open() {
        if (!library_ || FT_New_Face(library_, FONT_REGULAR, 0, &regular_) != 0 ||
            FT_New_Face(library_, FONT_BOLD, 0, &bold_) != 0) {
            std::fprintf(stderr, "tvcontent: cannot open the fonts %s and %s\n", FONT_REGULAR, FONT_BOLD);
            return false;
        }
        return true;
    }
    // Width of the text at the size.
    int32_t measure(const std::string& text, int32_t size, bool bold) {
        FT_Face f = face(size, bold);
        int32_t w = 0;
        for (unsigned char ch : text)
            if (FT_Load_Char(f, ch, FT_LOAD_DEFAULT) == 0) w += int32_t(f->glyph->advance.x >> 6);
        return w;
    }
    // Draws the text with the cell box (ascender to descender) from row top, returning the box's height.
    int32_t draw(Canvas& c, const std::string& text, int32_t x, int32_t top, int32_t size, bool bold,
                 uint32_t colour) {
        FT_Face f = face(size, bold);
        const int32_t ascender = int32_t(f->size->metrics.ascender >> 6);
        for (unsigned char ch : text) {
            if (FT_Load_Char(f, ch, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& b = f->glyph->bitmap;
            for (uint32_t r = 0; r < b.rows; ++r)
                for (uint32_t q = 0; q < b.width; ++q)
                    c.put(x + f->glyph->bitmap_left + int32_t(q),
                          top + ascender - f->glyph->bitmap_top + int32_t(r), colour,
                          b.buffer[r * b.pitch + q] / 255.0);
            x += int32_t(f->glyph->advance.x >> 6);
        }
        return int32_t((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    }
    int32_t box_height(int32_t size, bool bold) {
        FT_Face f = face(size, bold);
        return int32_t((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    }

  private:
    FT_Face face(int32_t size, bool bold) {
        FT_Face f = bold ? bold_ : regular_;
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        return f;
    }
    FT_Library library_ = nullptr;
    FT_Face regular_ = nullptr, bold_ = nullptr;
};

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
    {184, 239, "music", 30, true, WARM},
    {239, 265, "one track, written here", 17, false, PALE},
    {265, 298, "branches and spirals", 20, false, GREEN},
    {298, 327, "a meadow on a band", 20, false, GREEN},
    {327, 356, "a spectrum of every beat", 18, false, PALE},
    {356, 380, "three faders, one mix", 17, false, PALE},
    {380, 459, "pictures", 30, true, WARM},
    {459, 517, "all of them made by our tools", 18, false, PALE},
    {517, 544, "nothing taken, nothing borrowed", 16, false, PALE},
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
