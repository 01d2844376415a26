// The logo show's four files in morvax/: the text strip that scrolls over the model, the logo mesh (an
// extruded letter M inside a ring), the strip font of the credit lines and the engine's logo picture.
// The letters come from the engine's own 5 x 7 glyph designs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/bitmap_font_glyphs.h"
#include "gfx/scene3d_writer.h"
#include "tvcontent.h"

namespace tv {

namespace {

bool glyph_ink(char c, int32_t x, int32_t y) {
    if (c < GLYPH_FIRST || c >= GLYPH_FIRST + GLYPH_COUNT || x < 0 || x > 4 || y < 0 || y > 6) return false;
    return (GLYPH_ROWS[c - GLYPH_FIRST][y] & (0x10 >> x)) != 0;
}

// Text in glyphs scaled by sx x sy, 6 x 8 design cells apart, into a 32-bit picture.
template <class Ink>
void text_draw(std::vector<uint32_t>* pic, int32_t width, int32_t height, int32_t x0, int32_t y0,
               const char* text, int32_t sx, int32_t sy, Ink ink) {
    for (int32_t i = 0; text[i]; ++i)
        for (int32_t y = 0; y < 7 * sy; ++y)
            for (int32_t x = 0; x < 5 * sx; ++x) {
                const int32_t px = x0 + i * 6 * sx + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= width || py >= height || !glyph_ink(text[i], x / sx, y / sy))
                    continue;
                (*pic)[size_t(py) * width + px] = ink(px, py);
            }
}

uint32_t argb(int32_t r, int32_t g, int32_t b) {
    auto c = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// 256 x 256: sixteen lines of words on a dark violet ground, each line its own colour.
std::string text_strip() {
    constexpr int32_t W = 256, H = 256;
    std::vector<uint32_t> pic(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) pic[size_t(y) * W + x] = argb(24 + y / 16, 8, 40 + (x + y) % 64 / 2);
    static const char* const LINES[] = {"TARVELIN",     "FOUR CHANNELS", "ONE PICTURE", "50 FRAMES",
                                        "LIVE VISUALS", "MORVAX",        "MIXER",       "FADERS",
                                        "POSTEFFECTS",  "SCRIPT",        "SPECTRUM",    "3D MODELS",
                                        "PICTURES",     "TEXTURES",      "TRAILS",      "SMOKE"};
    for (int32_t l = 0; l < 16; ++l) {
        text_draw(&pic, W, H, 4, l * 16 + 1, LINES[l], 2, 2, [l](int32_t x, int32_t y) {
            const double t = (l * 37 % 16) / 16.0;
            return argb(int32_t(255 * (0.6 + 0.4 * std::sin(6.28 * t))),
                        int32_t(160 + 95 * std::sin(x / 40.0)), int32_t(200 * (1 - t)) + y % 16 * 3);
        });
    }
    return tga_encode_rgba(pic.data(), W, H);
}

// An 8-bit strip font for the characters 32..126: each glyph 10 x 14 (the designs doubled) in row 0's
// segments, separated by columns of 127; row 14 marks the glyph height at column 0; ink is 255.
std::string strip_font() {
    constexpr int32_t GLYPH_W = 10, GLYPH_H = 14, SPACE_W = 6;
    const int32_t width = SPACE_W + (GLYPH_COUNT - 1) * GLYPH_W + (GLYPH_COUNT - 1);
    const int32_t height = GLYPH_H + 1;
    std::vector<uint8_t> pic(size_t(width) * height, 0);
    int32_t x0 = SPACE_W;
    for (int32_t g = 1; g < GLYPH_COUNT; ++g) {
        for (int32_t y = 0; y < height; ++y) pic[size_t(y) * width + x0] = 127; // the separator before it
        ++x0;
        for (int32_t y = 0; y < GLYPH_H; ++y)
            for (int32_t x = 0; x < GLYPH_W; ++x)
                if (glyph_ink(char(GLYPH_FIRST + g), x / 2, y / 2)) pic[size_t(y) * width + x0 + x] = 255;
        x0 += GLYPH_W;
    }
    std::fill(pic.begin() + size_t(GLYPH_H) * width, pic.end(), 127);
    return tga_encode_grey(pic.data(), width, height);
}

// The engine's name in large letters, a warm gradient over a thin blue rule, on black (the show adds
// it over the picture). The show places the picture near the top left corner, where the credit
// column's title line runs: the name stands to the right of it.
std::string logo_picture() {
    constexpr int32_t W = 576, H = 48, X0 = 320;
    std::vector<uint32_t> pic(size_t(W) * H, 0xFF000000u);
    text_draw(&pic, W, H, X0, 4, "TARVELIN", 5, 5,
              [](int32_t, int32_t y) { return argb(255, 230 - 4 * y, 60 + 3 * y); });
    for (int32_t x = X0; x < W - 8; ++x)
        for (int32_t y = 42; y < 45; ++y) pic[size_t(y) * W + x] = argb(40, 90, 220 - (x % 32) * 2);
    return tga_encode_rgba(pic.data(), W, H);
}

// The logo show draws its model close to the camera: a letter about 66 units wide, in a ring of radius
// 45, fills a fair part of the picture.
constexpr float LOGO_UNIT = 0.3f;

// Adds a prism over a convex quad of the x-y plane (counter-clockwise, in hundredths of the mesh's
// size), depth 2 d along z.
void prism(Mesh3D* m, const float (&q)[4][2], float d) {
    const uint16_t base = uint16_t(m->vertices.size());
    for (float z : {-d, d})
        for (const auto& p : q)
            m->vertices.push_back(
                {p[0] * LOGO_UNIT, p[1] * LOGO_UNIT, z, (p[0] + 130) / 260, (130 - p[1]) / 260});
    auto face = [m, base](int a, int b, int c) {
        m->faces.push_back({uint16_t(base + a), uint16_t(base + b), uint16_t(base + c)});
    };
    face(0, 2, 1), face(0, 3, 2); // front
    face(4, 5, 6), face(4, 6, 7); // back
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        face(i, j, 4 + j), face(i, 4 + j, 4 + i);
    }
}

std::string logo_mesh() {
    Mesh3D m;
    static const float PARTS[4][4][2] = {
        {{-110, -80}, {-70, -80}, {-70, 80}, {-110, 80}}, // left post
        {{70, -80}, {110, -80}, {110, 80}, {70, 80}},     // right post
        {{-70, 40}, {0, -30}, {0, 10}, {-70, 80}},        // left stroke down to the middle
        {{0, -30}, {70, 40}, {70, 80}, {0, 10}},          // right stroke up from it
    };
    for (const auto& q : PARTS) prism(&m, q, 6);
    // The ring about the letter, in the letter's plane.
    Mesh3D ring = sys3d_mesh_torus(150 * LOGO_UNIT, 3, 32, 6);
    const uint16_t base = uint16_t(m.vertices.size());
    for (MeshVertex v : ring.vertices) {
        std::swap(v.y, v.z);
        m.vertices.push_back(v);
    }
    for (const MeshFace& f : ring.faces)
        m.faces.push_back({uint16_t(base + f.a), uint16_t(base + f.b), uint16_t(base + f.c)});
    const std::vector<uint8_t> b = sys3d_scene_encode({m});
    return std::string(b.begin(), b.end());
}

} // namespace

bool content_logo_show(const std::string& pack) {
    return content_write(pack, "morvax/txt3.tga", text_strip()) &&
           content_write(pack, "morvax/morvax.3d", logo_mesh()) &&
           content_write(pack, "morvax/fontterminal12.tga", strip_font()) &&
           content_write(pack, "morvax/tarv_logo.tga", logo_picture());
}

} // namespace tv
