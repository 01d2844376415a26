// Pictures of the presentation sources: the timed shows' backgrounds, claims, product, slides and
// themes ("vokt\..."), the block-move panel and its strip font, the code banner's pieces, the title
// plugs' lava and china pictures ("krond\...") and the bubbles module's credits ("pemrin\..."). All of
// it drawn here, with our own words.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "text_pen.h"
#include "tvcontent.h"

namespace tv {

namespace {

constexpr double PI = 3.141592653589793;

// Rounds first and clamps second, so callers may overshoot the byte range: 254.6 gives 255, 300
// gives 255 and -3 gives 0.
uint8_t byte_of(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Packs the bytes as alpha, red, green, blue from the top down, though alpha is the last argument.
// mix relies on the colours being in the low 24 bits.
uint32_t rgb(double r, double g, double b, double a = 255) {
    return uint32_t(byte_of(a)) << 24 | uint32_t(byte_of(r)) << 16 | uint32_t(byte_of(g)) << 8 | byte_of(b);
}

// a + (b - a) t per colour byte (t in 256ths), opaque.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    // The weight runs from 0 to 256, not 255, so that t = 1 gives exactly b and t = 0 exactly a.
    // The clamp lets callers pass values beyond 0..1, as the sky gradient does. With t = 0.5, w is
    // 128, and the bytes 16 and 48 give (2048 + 6144 + 128) >> 8 = 32.
    const uint32_t w = uint32_t(std::clamp(t, 0.0, 1.0) * 256 + 0.5), v = 256 - w;
    // The top bytes of a and b are never read, so colours can be written as plain 0xRRGGBB
    // literals.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) * v + ((b >> shift) & 0xFF) * w + 128) >> 8) << shift;
    return out;
}

// A lattice hash in 0..1.
double hash01(int64_t x, int64_t y, uint32_t seed) {
    // Unsigned arithmetic wraps, which keeps overflow and negative coordinates well defined. The
    // result depends on nothing but the arguments, so each run of the tool draws the same
    // pictures.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 24 bits are divided by their own maximum, so 1.0 itself is a possible result. Code
    // that scales the hash to an index must allow for that.
    return double((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise in 0..1 on a lattice of the given spacing.
double smooth(double x, double y, double spacing, uint32_t seed) {
    // From here on x and y count lattice cells: with a spacing of 40, x = 20 becomes 0.5, halfway
    // between two lattice points.
    x /= spacing;
    y /= spacing;
    // floor, not a plain cast, because a cast rounds towards zero and would make the cells on both
    // sides of 0 share a lattice point.
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int64_t ix = int64_t(fx0), iy = int64_t(fy0);
    double fx = x - fx0, fy = y - fy0;
    // The S-curve 3t² - 2t³ has no slope at 0 and 1, so neighbouring cells join without a visible
    // crease.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The four corners of the cell are blended along x, then the two results along y. These are
    // weighted averages, so the noise stays within the hash's 0..1.
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

// Calls f once for each pixel, row by row from the top, with x below w and y below h. Both lambdas
// and a ScenePainter are passed as f.
std::vector<uint32_t> paint(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& f) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
    return px;
}

// px must hold w * h pixels in rows; the sizes are handed on without a check against the vector.
bool write_rgb(const std::string& pack, const std::string& name, int32_t w, int32_t h,
               const std::vector<uint32_t>& px) {
    return content_write(pack, name, tga_encode_rgb(px.data(), w, h));
}

// For pictures whose alpha matters, such as words and glows. The canvas brings its own size.
bool write_rgba(const std::string& pack, const std::string& name, const Canvas& c) {
    return content_write(pack, name, tga_encode_rgba(c.pixels.data(), c.width, c.height));
}

// A landscape: a sky from top to horizon colour, a sun, and three layers of hills; the parameters vary
// it from picture to picture.
struct Scene {
    // scene_of fills this struct by position, so a change in the order of the fields has to be
    // made there too.
    uint32_t sky_top, sky_low, sun, hills[3];
    // sun_x is a fraction of the width; sun_y and sun_r are fractions of the height, which keeps
    // the sun round at any aspect ratio.
    double sun_x, sun_y, sun_r; // fractions of the size
    uint32_t seed;
};

// A palette from a hue 0..1: light sky, warm sun, hills from light to dark.
Scene scene_of(double hue, uint32_t seed) {
    // The channels follow one cosine, set about a third of a turn apart, with `light` as the
    // middle level and `sat` as the swing. The pairs used below stay within a byte: the sun's 235
    // and 20 give 215..255, the darkest hills' 50 and 30 give 20..80.
    auto tone = [hue](double shift, double light, double sat) {
        const double a = 2 * PI * (hue + shift);
        return rgb(light + sat * std::cos(a), light + sat * std::cos(a - 2.1),
                   light + sat * std::cos(a + 2.1));
    };
    // The hash keeps the sun in the upper part of the sky: 0.25..0.75 of the width, 0.2..0.4 of
    // the height, with a radius of 0.06..0.11 of the height.
    return Scene{tone(0.0, 150, 60),
                 tone(0.08, 215, 35),
                 tone(0.5, 235, 20),
                 {tone(0.3, 120, 50), tone(0.35, 85, 45), tone(0.4, 50, 30)},
                 0.25 + 0.5 * hash01(seed, 1, 7),
                 0.2 + 0.2 * hash01(seed, 2, 7),
                 0.06 + 0.05 * hash01(seed, 3, 7),
                 seed};
}

// A scene of a size, with the hills' ridge rows worked out per column.
struct ScenePainter {
    // A copy of the scene, so a painter can be built from a temporary, as the callers do.
    Scene s;
    int32_t w, h;
    std::vector<double> ridge[3];
    // A ridge depends on the column alone, so its noise is worked out here once per column and not
    // again for each pixel. The ridges fit this width and height only.
    ScenePainter(const Scene& scene, int32_t width, int32_t height) : s(scene), w(width), h(height) {
        for (int32_t layer = 0; layer < 3; ++layer) {
            ridge[layer].resize(size_t(w));
            // The layers start at 0.55, 0.69 and 0.83 of the height; noise lifts them by up to
            // 0.12 and a sine sways them by 0.03. At h = 310 the farthest ridge lies between rows
            // 124 and 180. Nearer layers use a tighter noise spacing: 180, 140, then 100 pixels.
            for (int32_t x = 0; x < w; ++x)
                ridge[layer][size_t(x)] =
                    h * (0.55 + 0.14 * layer) -
                    h * 0.12 * smooth(x, layer * 97.0, 180.0 - 40 * layer, s.seed + layer) -
                    h * 0.03 * std::sin(x * (0.011 + 0.004 * layer) + layer + s.seed);
        }
    }
    // Paints from back to front: sky, sun, then the hills, each replacing what lies behind it. x
    // must be below w, since it indexes the ridge rows.
    uint32_t operator()(int32_t x, int32_t y) const {
        // The factor 1.2 brings the sky to its horizon colour at five sixths of the height; mix
        // clamps the rest.
        uint32_t c = mix(s.sky_top, s.sky_low, double(y) / h * 1.2);
        const double dx = x - s.sun_x * w, dy = y - s.sun_y * h, d = std::sqrt(dx * dx + dy * dy);
        const double r = s.sun_r * h;
        // Inside the radius the clamp gives the full sun colour. Outside, the glow starts at 0.45
        // and falls to nothing at three radii: at d = 2r it is 0.5 * 0.45 = 0.225. The jump at the
        // rim keeps the disc's edge crisp.
        if (d < r * 3)
            c = mix(c, s.sun, std::clamp(1.0 - (d - r) / (2 * r), 0.0, 1.0) * (d < r ? 1.0 : 0.45));
        // The order matters: layer 2 is nearest and has to cover the others. Each hill darkens
        // towards near-black the farther a pixel lies below its ridge.
        for (int32_t layer = 0; layer < 3; ++layer) {
            const double top = ridge[layer][size_t(x)];
            if (y >= top) c = mix(s.hills[layer], 0x101010, (y - top) / h * 0.6);
        }
        return c;
    }
};

// Pattern pictures of the themes: rings, rays, waves, tiles and ribbons over a gradient, or a landscape.
std::vector<uint32_t> pattern_picture(int32_t kind, double hue, int32_t w, int32_t h, uint32_t seed) {
    // The scene is built for every kind, because the patterns take their colours from its palette;
    // the default case also draws with the painter itself.
    const ScenePainter scene(scene_of(hue, seed), w, h);
    const Scene& s = scene.s;
    const double cx = w * (0.3 + 0.4 * hash01(seed, 4, 9)), cy = h * (0.35 + 0.3 * hash01(seed, 5, 9));
    return paint(w, h, [&](int32_t x, int32_t y) {
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        double t = 0;
        switch (kind) {
        // Rings about 126 pixels apart (2 pi / 0.05), pushed out of round by up to 2 radians of
        // phase, some 40 pixels.
        case 0: t = 0.5 + 0.5 * std::sin(d * 0.05 - 2 * smooth(x, y, 160, seed)); break;
        // The 12 must stay a whole number: atan2 jumps from pi to -pi on the left of the centre,
        // and a fraction would leave a seam there.
        case 1: t = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 12 + d * 0.004); break;
        case 2: t = 0.5 + 0.5 * std::sin(y * 0.04 + 3 * std::sin(x * 0.008 + seed)); break;
        // Integer division makes the checks: t is 0 or 0.5 by square, plus up to 0.5 of noise, so
        // dark squares stay in 0..0.5 and light ones in 0.5..1.
        case 3: t = ((x / 80 + y / 80) % 2) * 0.5 + 0.5 * smooth(x, y, 40, seed); break;
        case 4: t = 0.5 + 0.5 * std::sin((x + y) * 0.02 + 4 * smooth(x, y, 300, seed)); break;
        default: return scene(x, y);
        }
        const uint32_t back = mix(s.sky_top, s.sky_low, double(y) / h);
        // The pattern's weight stops at 0.75, so at least a quarter of the sky gradient shows
        // through. The pattern's own colour runs from the light hills at the left to the dark ones
        // at the right.
        return mix(back, mix(s.hills[0], s.hills[2], double(x) / w), t * 0.75);
    });
}

// ---- the timed shows

bool backgrounds(const std::string& pack) {
    constexpr int32_t W = CONTENT_WIDTH, H = CONTENT_HEIGHT;
    for (int32_t k = 0; k < 4; ++k) {
        std::vector<uint32_t> px;
        if (k == 0) {
            px = paint(W, H, ScenePainter(scene_of(0.05, 11), W, H));
        } else if (k == 1) { // the sea under a pale sky
            px = paint(W, H, [&](int32_t x, int32_t y) {
                if (y < H * 0.45) return mix(0xA8C8E8, 0xE8F0F4, double(y) / (H * 0.45));
                // Ripples run mostly down the picture, as y counts fifteen times as much as x; the
                // noise bends them so that they don't look ruled.
                const double wave = 0.5 + 0.5 * std::sin(x * 0.02 + y * 0.3 + 4 * smooth(x, y, 120, 3));
                return mix(mix(0x2A6A9A, 0x0A2440, (y - H * 0.45) / (H * 0.55)), 0x8AC0E0, wave * 0.25);
            });
        } else if (k == 2) { // warm tiles
            px = paint(W, H, [&](int32_t x, int32_t y) {
                const int32_t tx = x / 64, ty = y / 64;
                // The hash takes the tile's indices, so a whole tile shares one tone. `edge` is
                // the distance to the nearest of the tile's four sides; values 0..2 are joint,
                // which makes a dark line six pixels wide between two tiles.
                const double v = hash01(tx, ty, 21),
                             edge = std::min({x % 64, y % 64, 63 - x % 64, 63 - y % 64});
                const uint32_t tile = mix(0xC86432, 0xF0C070, v);
                return edge < 3 ? 0x5A3218 : mix(tile, 0xFFF0D0, 0.15 * smooth(x, y, 30, 5));
            });
        } else { // a city at night
            px = paint(W, H, [&](int32_t x, int32_t y) {
                uint32_t c = mix(0x060A28, 0x28305A, double(y) / H);
                // About three pixels in two thousand become stars. The buildings come after this,
                // so they hide the stars behind them.
                if (hash01(x, y, 31) > 0.9985) c = 0xE0E8FF;
                const int32_t block = x / 48;
                // The hash takes the block number, so 48 columns share one roof line, at 0.55 to
                // 0.85 of the height.
                const double top = H * (0.55 + 0.3 * hash01(block, 0, 41));
                if (y > top) {
                    // Each 12 x 20 cell holds a pane in its columns 5..11 and rows 9..19. The last
                    // hash takes the cell's indices, so a pane is lit or dark as a whole; a little
                    // under half are lit.
                    const bool window =
                        (x % 48) % 12 > 4 && (y % 20) > 8 && hash01(x / 12, y / 20, 43) > 0.55;
                    c = window ? 0xF0C060 : 0x10121C;
                }
                return c;
            });
        }
        if (!write_rgb(pack, "vokt/backgrshow/bg" + std::to_string(k + 1) + ".tga", W, H, px)) return false;
    }
    return true;
}

bool claim_pictures(const std::string& pack, TextPen& pen) {
    constexpr int32_t W = CONTENT_WIDTH, H = CONTENT_HEIGHT;
    // A pale glow with soft rays: the background the claims stand on.
    const std::vector<uint32_t> bg = paint(W, H, [&](int32_t x, int32_t y) {
        // The distance is in picture widths: the glow reaches its blue at d = 1 / 1.4, about 0.71,
        // and the rays die out at 0.35.
        const double dx = x - W * 0.7, dy = y - H * 0.3, d = std::sqrt(dx * dx + dy * dy) / W;
        const double rays = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 9);
        return mix(mix(0xFFF6DC, 0x6A88B0, d * 1.4), 0xFFFFFF, rays * std::max(0.0, 0.35 - d) * 0.8);
    });
    if (!write_rgb(pack, "vokt/claimshow/bg_lumex.tga", W, H, bg)) return false;
    const char* const claims[4] = {"light that listens", "made to be seen", "bright by design",
                                   "every frame counts"};
    for (int32_t k = 0; k < 4; ++k) {
        Canvas c(W, 280);
        // Measured with the same size and weight as the draws below; with other values the words
        // would not be centred.
        const int32_t size = 72, width = pen.measure(claims[k], size, true);
        // A soft shadow, then the words.
        pen.draw(c, claims[k], (W - width) / 2 + 3, 120 + 3, size, true, 0x202838);
        pen.draw(c, claims[k], (W - width) / 2, 120, size, true, 0xFFFFFF);
        if (!write_rgba(pack, "vokt/claimshow/claim" + std::to_string(k + 1) + ".tga", c)) return false;
    }
    // The shine: a slanted soft band of white light.
    Canvas shine(640, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            // u is 0 on the band's middle line, which moves a quarter of a pixel per row. At 70
            // pixels from it the opacity is 0.9 / e, about 0.33, and it is close to nothing at the
            // picture's sides, so no edge shows.
            const double u = (x - 320 + (y - H / 2) * 0.25) / 70.0;
            shine.put(x, y, 0xFFFFFF, std::exp(-u * u) * 0.9);
        }
    return write_rgba(pack, "vokt/claimshow/shine.tga", shine);
}

// Words on the right-hand side of a picture the width of the frame: a bold title and lines under it.
Canvas text_block(TextPen& pen, int32_t height, int32_t left, int32_t top, const std::string& title,
                  const std::vector<std::string>& lines, int32_t title_size, uint32_t colour) {
    Canvas c(CONTENT_WIDTH, height);
    // draw's result is used as the height of what was drawn, so each line starts below the one
    // before it. The lines are two fifths of the title's size, in whole pixels: 48 gives 19 and 64
    // gives 25.
    int32_t y = top + pen.draw(c, title, left, top, title_size, true, colour) + 10;
    for (const std::string& l : lines) y += pen.draw(c, l, left, y, title_size * 2 / 5, false, colour) + 4;
    return c;
}

bool product(const std::string& pack, TextPen& pen) {
    // A lamp: a round base, a thin stem, a shade lit from inside and its glow.
    constexpr int32_t W = 620, H = 514;
    Canvas lamp(W, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Each pixel is built up from back to front: glow, base, stem, shade. The shade
            // therefore hides the top of the stem.
            const double cx = 300;
            auto inside = [&](double v) { return std::clamp(v + 0.5, 0.0, 1.0); };
            const double glow = std::exp(-std::pow((y - 250) / 120.0, 2) - std::pow((x - cx) / 140.0, 2));
            lamp.put(x, y, 0xFFE8A0, glow * 0.55);
            const double base = inside(1 - std::hypot((x - cx) / 150.0, (y - 470) / 24.0)) * 24;
            if (base > 0)
                lamp.put(x, y, mix(0x404048, 0x9090A0, (470 - y) / 24.0 + 0.5), std::min(1.0, base));
            // The stem is 13 pixels wide and runs on under the shade, which ends at row 220, so no
            // gap opens between them.
            if (std::fabs(x - cx) < 7 && y > 200 && y < 460)
                lamp.put(x, y, mix(0x505058, 0xB0B0C0, (cx - x + 7) / 14), 1);
            // Half the shade's width: 60 at its top row 40, and 60 + 180 * 0.75 = 195 at its
            // bottom row 220.
            const double half = 60 + (y - 40) * 0.75; // the shade widens downwards
            if (y >= 40 && y <= 220) {
                // Pixels inside the sloping side are positive, those outside negative; clamped to
                // 0..1 this serves as opacity and softens the side over one pixel.
                const double edge = half - std::fabs(x - cx);
                lamp.put(x, y, mix(0xF8D890, 0xC07838, std::fabs(x - cx) / half), std::clamp(edge, 0.0, 1.0));
            }
        }
    if (!write_rgba(pack, "vokt/prodshow/1_prod.tga", lamp)) return false;
    const Canvas text = text_block(
        pen, 400, 700, 60, "the evening lamp",
        {"warm light with soft edges", "one switch, no fuss", "made to last for years"}, 48, 0x283040);
    return write_rgba(pack, "vokt/prodshow/1_text.tga", text);
}

bool slides(const std::string& pack, TextPen& pen) {
    struct Slide {
        const char *title, *line;
    };
    // The count is repeated in the loop below and in the hue step k / 13.0; a new slide needs all
    // three changed.
    const Slide slides[13] = {
        {"morning", "the first light on the hills"},
        {"tide", "the sea comes in and goes out"},
        {"orchard", "rows of trees in late summer"},
        {"circuit", "paths that never cross"},
        {"harbour", "boats asleep at the pier"},
        {"dunes", "sand shaped by the wind"},
        {"glacier", "slow rivers of ice"},
        {"meadow", "grass as far as it goes"},
        {"foundry", "sparks and molten metal"},
        {"lanterns", "small lights along the street"},
        {"canyon", "walls of red stone"},
        {"aurora", "curtains of green in the sky"},
        {"night train", "windows passing in the dark"},
    };
    constexpr int32_t W = 640, H = 310;
    for (int32_t k = 0; k < 13; ++k) {
        const std::vector<uint32_t> px =
            paint(W, H, ScenePainter(scene_of(k / 13.0, uint32_t(100 + k)), W, H));
        const std::string n = std::to_string(k + 1);
        if (!write_rgb(pack, "vokt/slideshow/image" + n + ".tga", W, H, px)) return false;
        const Canvas text = text_block(pen, H, 700, 70, slides[k].title, {slides[k].line}, 64, 0x303844);
        if (!write_rgba(pack, "vokt/slideshow/text" + n + ".tga", text)) return false;
    }
    return true;
}

bool themes(const std::string& pack, TextPen& pen) {
    const char* const names[24] = {"water",   "fire",   "stone",    "wind",    "growth", "motion",
                                   "silence", "rhythm", "distance", "warmth",  "signal", "balance",
                                   "depth",   "spark",  "harvest",  "horizon", "pulse",  "drift",
                                   "echo",    "bloom",  "frost",    "current", "ember",  "orbit"};
    constexpr int32_t W = CONTENT_WIDTH, H = 600, TEXT_H = 150;
    for (int32_t k = 0; k < 24; ++k) {
        // k % 6 goes through the five patterns and the landscape in turn, so neighbouring themes
        // never share a kind, while the hue goes once round the colour circle over the 24.
        const std::vector<uint32_t> px = pattern_picture(k % 6, k / 24.0, W, H, uint32_t(200 + k));
        const std::string n = std::to_string(k + 1);
        if (!write_rgb(pack, "vokt/themeshow/" + n + "_pic.tga", W, H, px)) return false;
        // The title over the picture's top: a dark shadow under white words.
        Canvas text(W, TEXT_H);
        pen.draw(text, names[k], 64 + 3, 36 + 3, 80, true, 0x101418);
        pen.draw(text, names[k], 64, 36, 80, true, 0xFFFFFF);
        if (!write_rgba(pack, "vokt/themeshow/" + n + "_text.tga", text)) return false;
    }
    return true;
}

// ---- block move

// An 8-bit strip font from the built-in 8 x 8 font: glyphs from the space on, 7 columns each, after
// each a column of 127 in the first row; 12 rows, and a row whose first byte is 127 marks the height.
std::string strip_font() {
    constexpr int32_t GLYPHS = 95, CELL = 8, ROWS = 12;
    const int32_t w = GLYPHS * CELL, h = ROWS + 1;
    std::vector<uint8_t> px(size_t(w) * h, 0);
    const BitmapFont& f = BITMAP_FONTS[2];
    for (int32_t g = 0; g < GLYPHS; ++g) {
        const int32_t c = 32 + g;
        for (int32_t r = 0; r < 8; ++r) {
            // The font holds f.height bytes for each character code, one byte per row with the
            // leftmost pixel in the top bit.
            const uint8_t bits = f.data[c * f.height + r];
            // The glyph's eighth column is dropped to make room for the mark. Its rows go to 2..9
            // of the strip, so the first row carries nothing but marks.
            for (int32_t x = 0; x < 7; ++x)
                if (bits & (0x80 >> x)) px[size_t(r + 2) * w + g * CELL + x] = 255;
        }
        // The mark ends the glyph's cell: glyph 0 has it at column 7, glyph 1 at column 15. Its
        // 127 differs from both ink (255) and blank (0).
        px[g * CELL + 7] = 127;
    }
    px[size_t(ROWS) * w] = 127;
    return tga_encode_grey(px.data(), w, h);
}

bool blockmove(const std::string& pack) {
    // The two left columns are shifted 0.3 towards the light colour as a highlight; mix clamps the
    // negative values of the first rows.
    const std::vector<uint32_t> block = paint(
        72, 20, [](int32_t x, int32_t y) { return mix(0x707880, 0x202428, y / 19.0 + (x < 2 ? -0.3 : 0)); });
    const std::vector<uint32_t> red =
        paint(1216, 20, [](int32_t x, int32_t y) { return mix(0xFF5038, 0xB01810, y / 19.0); });
    const std::vector<uint32_t> panel = paint(1236, 134, [](int32_t x, int32_t y) {
        const bool grid = x % 24 == 0 || y % 12 == 0;
        return grid ? 0xC8D0D8 : mix(0xF4F6F8, 0xE0E6EC, y / 133.0);
    });
    return write_rgb(pack, "vokt/blockmove/block.tga", 72, 20, block) &&
           write_rgb(pack, "vokt/blockmove/red.tga", 1216, 20, red) &&
           write_rgb(pack, "vokt/blockmove/bgdata.tga", 1236, 134, panel) &&
           content_write(pack, "vokt/blockmove/fontterminal12.tga", strip_font());
}

// ---- the code banner

// Lines of code-like tokens, drawn down a tall narrow picture.
Canvas code_picture(TextPen& pen, int32_t w, int32_t h, int32_t size, bool coloured, uint32_t seed) {
    const char* const words[] = {"mov", "add",  "jmp", "cmp",  "load", "store",
                                 "xor", "push", "pop", "call", "ret",  "and"};
    const uint32_t colours[] = {0xFF8040, 0x40C0FF, 0xA0FF60, 0xFFE040, 0xE070FF, 0xFFFFFF};
    Canvas c(w, h);
    const int32_t step = size + 6;
    // Stops when a whole line no longer fits. The banner's 2880 rows at size 14 take 144 lines of
    // 20, and its 3600 rows at size 12 take 200 lines of 18.
    for (int32_t line = 0, y = 0; y + step <= h; ++line, y += step) {
        char text[64];
        // At most 0xFFFF, so the number stays four hex digits; the register and the last byte are
        // cut from the same value. The longest line, about 19 characters, is far below the
        // buffer's 64.
        const uint32_t v = uint32_t(hash01(line, 0, seed) * 0xFFFF);
        std::snprintf(text, sizeof text, "%04X  %s  r%d, %02X", v, words[line % 12], int(v % 8),
                      int((v >> 4) & 0xFF));
        const uint32_t colour = coloured ? colours[(line + seed) % 6] : 0x303840;
        pen.draw(c, text, 6, y, size, false, colour);
    }
    return c;
}

// A QR-like artwork of 29 x 29 modules of 10 pixels: three finder squares and a pattern of our own
// (it encodes nothing).
Canvas banner_art() {
    constexpr int32_t N = 29, M = 10;
    Canvas c(N * M, N * M);
    // Tells whether module (i, j) lies in the 7 x 7 square at (ox, oy), and sets *dark only if it
    // does, so the random value survives elsewhere.
    auto finder = [](int32_t i, int32_t j, int32_t ox, int32_t oy, bool* dark) {
        const int32_t u = i - ox, v = j - oy;
        if (u < 0 || v < 0 || u > 6 || v > 6) return false;
        // The ring number counts inwards from the border: 0 is the dark frame, 1 the light ring, 2
        // and 3 the dark 3 x 3 core.
        const int32_t ring = std::min({u, v, 6 - u, 6 - v});
        *dark = ring != 1;
        return true;
    };
    for (int32_t j = 0; j < N; ++j)
        for (int32_t i = 0; i < N; ++i) {
            bool dark = hash01(i, j, 77) > 0.52;
            if (!finder(i, j, 0, 0, &dark) && !finder(i, j, N - 7, 0, &dark) &&
                !finder(i, j, 0, N - 7, &dark)) {
                // Keeps the finder squares apart from the pattern: row 7 and column 7 are light,
                // as are the stretches of row 21 and column 21 beside the other two squares.
                if ((i == 7 || j == 7 || i == N - 8 || j == N - 8) && (i < 8 || j < 8)) dark = false;
                // The dotted lines between the finder squares: modules 8 to 20 of column 6, and of
                // row 6 below, alternate and begin and end dark.
                if (i == 6 && j > 7 && j < N - 8) dark = j % 2 == 0;
                if (j == 6 && i > 7 && i < N - 8) dark = i % 2 == 0;
            }
            for (int32_t y = 0; y < M; ++y)
                for (int32_t x = 0; x < M; ++x) c.put(i * M + x, j * M + y, dark ? 0x101830 : 0xFFFFFF, 1);
        }
    return c;
}

bool code_banner(const std::string& pack, TextPen& pen) {
    if (!write_rgba(pack, "vokt/qrbanner/pic_290.tga", banner_art())) return false;
    if (!write_rgba(pack, "vokt/qrbanner/code.tga", code_picture(pen, 320, 2880, 14, false, 5))) return false;
    if (!write_rgba(pack, "vokt/qrbanner/code_col.tga", code_picture(pen, 256, 3600, 12, true, 9)))
        return false;
    // The line pattern: 9000 bytes of slow noise; the odd bytes, which light the flicker lines, come in
    // sparse runs.
    constexpr int32_t LW = 3000, LH = 3;
    std::vector<uint8_t> lines(size_t(LW) * LH);
    for (int32_t i = 0; i < LW * LH; ++i) {
        // Clearing the lowest bit makes the noise even, so that bit is free to be the flicker
        // flag: 201 becomes 200, and 201 again only where the second noise is above 0.72.
        uint8_t v = byte_of(255 * smooth(i, 0, 40, 61)) & 0xFE;
        if (smooth(i, 0, 9, 67) > 0.72) v |= 1;
        lines[size_t(i)] = v;
    }
    if (!content_write(pack, "vokt/qrbanner/lines.tga", tga_encode_grey(lines.data(), LW, LH))) return false;
    // A falling stripe: brightest at its head, fading up its tail.
    Canvas stripe(64, CONTENT_HEIGHT);
    // Opacity is the square of the height fraction: 0 in the top row, about 0.25 halfway down and
    // 1 in row 719.
    for (int32_t y = 0; y < CONTENT_HEIGHT; ++y)
        for (int32_t x = 0; x < 64; ++x)
            stripe.put(x, y, mix(0x40E0FF, 0xFFFFFF, y / 719.0), std::pow(y / 719.0, 2));
    return write_rgba(pack, "vokt/qrbanner/stripe.tga", stripe);
}

// ---- the title plugs

bool lava(const std::string& pack) {
    constexpr int32_t W = CONTENT_WIDTH, PERIOD = CONTENT_HEIGHT;
    // The rows repeat every 720, so that a column's window wraps without a seam.
    const std::vector<uint32_t> px = paint(W, 2 * PERIOD, [&](int32_t x, int32_t y) {
        // y enters only through whole multiples of this angle (a, 2a, 3a, 5a), which is what makes
        // the last row of a period meet the first. A fractional multiple would break that.
        const double a = 2 * PI * (y % PERIOD) / PERIOD;
        const double v = 0.5 + 0.22 * std::sin(x * 0.013 + 3 * std::sin(a) + 2 * std::cos(x * 0.004)) +
                         0.18 * std::sin(2 * a + x * 0.031 + std::sin(3 * a)) +
                         0.1 * std::sin(5 * a - x * 0.05);
        // The three waves add up to at most 0.5 either way, so v stays in 0..1. The two ramps
        // share 0xC02808 at v = 0.5 and so meet without a step.
        return v < 0.5 ? mix(0x200404, 0xC02808, v * 2) : mix(0xC02808, 0xFFE070, (v - 0.5) * 2);
    });
    if (!write_rgb(pack, "krond/lava/lava.tga", W, 2 * PERIOD, px)) return false;
    // The text mask: one byte per 16 x 16 cell, "LAVA" in the built-in 8 x 8 font at twice its size.
    constexpr int32_t CW = 80, CH = 45;
    std::vector<uint8_t> mask(size_t(CW) * CH, 0);
    const BitmapFont& f = BITMAP_FONTS[2];
    const char* word = "LAVA";
    // Letter i starts at column 6 + 16 i, so the four end at column 69 of 80, in rows 14..29 of
    // 45. k turns each font pixel into a 2 x 2 block: k / 2 is the row, k % 2 the column. A longer
    // word has to fit the 80 columns.
    for (int32_t i = 0; word[i]; ++i)
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t x = 0; x < 8; ++x)
                if (f.data[word[i] * f.height + r] & (0x80 >> x))
                    for (int32_t k = 0; k < 4; ++k)
                        mask[size_t(14 + 2 * r + k / 2) * CW + 6 + 16 * i + 2 * x + k % 2] = 255;
    if (!content_write(pack, "krond/lava/text.tga", tga_encode_grey(mask.data(), CW, CH))) return false;
    // The full box and the half box (white around an outline: white is see-through).
    const std::vector<uint32_t> box = paint(16, 16, [](int32_t x, int32_t y) {
        const int32_t edge = std::min({x, y, 15 - x, 15 - y});
        return edge == 0 ? 0x100804 : mix(0xFFD060, 0xE06010, (x + y) / 30.0);
    });
    const std::vector<uint32_t> half = paint(16, 16, [](int32_t x, int32_t y) {
        const int32_t edge = std::min({x, y, 15 - x, 15 - y});
        return edge <= 1 ? 0xFFA030 : 0xFFFFFF;
    });
    return write_rgb(pack, "krond/lava/box.tga", 16, 16, box) &&
           write_rgb(pack, "krond/lava/box_.tga", 16, 16, half);
}

bool china(const std::string& pack, TextPen& pen) {
    constexpr int32_t W = CONTENT_WIDTH, H = 2160, LINE = 48;
    const char* const phrases[] = {"slow water moves the stone",     "one lamp in a long night",
                                   "the road turns and turns again", "wind in the high grass",
                                   "rain on the roof of the hall",   "a bell across the valley",
                                   "the river keeps its own time",   "mist on the morning bridge"};
    for (int32_t k = 0; k < 2; ++k) {
        // The first text is dark ink on pale paper, the second bold orange on near-black.
        const uint32_t paper = k == 0 ? 0xF0ECE2 : 0x201414, ink = k == 0 ? 0x302820 : 0xFFA040;
        Canvas c(W, H);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) c.put(x, y, paper, 1);
        // 2160 / 48 gives 45 full lines. The steps 3 and 5 share no factor with 8, so each half of
        // a line goes through the eight phrases before it repeats; the changing indent (24 to 143)
        // hides the cycle.
        for (int32_t line = 0; line * LINE < H; ++line) {
            const std::string text =
                std::string(phrases[(line * 3 + k) % 8]) + "  " + phrases[(line * 5 + 2 + k) % 8];
            pen.draw(c, text, 24 + (line * 37) % 120, line * LINE + 6, 34, k == 1, ink);
        }
        // Opaque rows (24-bit), as the columns are copied, not blended.
        if (!write_rgb(pack, "krond/china/text" + std::to_string(k + 1) + "_.tga", W, H, c.pixels))
            return false;
    }
    // The logo: hard-edged shapes on white, which is see-through when the logo is drawn.
    Canvas logo(W, CONTENT_HEIGHT);
    for (int32_t y = 0; y < CONTENT_HEIGHT; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Ring and star are yes-or-no tests without soft edges, because a pixel blended with
            // white would not be pure white and would show as a fringe. The star has eight petals,
            // up to 120 long, inside the ring.
            const double d = std::hypot(x - W / 2.0, y - 300.0);
            const bool ring = d > 150 && d < 190;
            const bool star = std::fabs(std::sin(std::atan2(y - 300.0, x - W / 2.0) * 4)) * 120 > d;
            logo.put(x, y, ring || star ? 0xB01818 : 0xFFFFFF, 1);
        }
    // The words get a canvas of their own so that their opacity can be read back before they go on
    // the logo. It must have the logo's size, as the loop below uses one index for both.
    Canvas words(W, CONTENT_HEIGHT);
    const int32_t width = pen.measure("TARVELIN", 96, true);
    pen.draw(words, "TARVELIN", (W - width) / 2, 520, 96, true, 0xB01818);
    // Pixels more than half covered become solid ink and the others leave the logo as it is, which
    // keeps the letters hard-edged too.
    for (size_t i = 0; i < logo.pixels.size(); ++i)
        if ((words.pixels[i] >> 24) > 128) logo.pixels[i] = 0xFFB01818;
    return write_rgb(pack, "krond/china/morvax.tga", W, CONTENT_HEIGHT, logo.pixels);
}

bool credits(const std::string& pack, TextPen& pen) {
    constexpr int32_t W = 760, H = 420;
    Canvas c(W, H);
    // Filled with opaque black first, because the file is written without transparency.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) c.put(x, y, 0x000000, 1);
    struct Line {
        const char* text;
        int32_t size;
        bool bold;
        uint32_t colour;
    };
    const Line lines[] = {{"credits", 64, true, 0x80C0FF},
                          {"pictures drawn by our own tools", 28, false, 0xE0E8FF},
                          {"music written for this show", 28, false, 0xE0E8FF},
                          {"every word our own", 28, false, 0xE0E8FF},
                          {"thank you for watching", 34, true, 0x80C0FF}};
    int32_t y = 30;
    for (const Line& l : lines) {
        // Each line is centred by its own measured width, and y moves on by the drawn height plus
        // 18, so lines of different sizes don't overlap.
        const int32_t width = pen.measure(l.text, l.size, l.bold);
        y += pen.draw(c, l.text, (W - width) / 2, y, l.size, l.bold, l.colour) + 18;
    }
    return write_rgb(pack, "pemrin/credits.tga", W, H, c.pixels);
}

} // namespace

// The pen is opened once and shared by the parts that write words; if that fails, nothing is
// written. The chain stops at the first part that fails, and files written before it stay in the
// pack.
bool content_presentation_pictures(const std::string& pack) {
    TextPen pen;
    if (!pen.open()) return false;
    return backgrounds(pack) && claim_pictures(pack, pen) && product(pack, pen) && slides(pack, pen) &&
           themes(pack, pen) && blockmove(pack) && code_banner(pack, pen) && lava(pack) && china(pack, pen) &&
           credits(pack, pen);
}

} // namespace tv
