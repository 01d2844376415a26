// The loader splash: the show's name on a dark blue glow, and the mask that darkens what lies behind it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr int32_t TITLE_SCALE = 6;

// The title's letters, 5 x 7 pixels each, one row a string.
struct Letter {
    char c;
    const char* rows[7];
};
const Letter LETTERS[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};

// The title as ink (1) and paper (0), letters 6 cells apart.
std::vector<uint8_t> title_ink(const char* text, int32_t* width, int32_t* height) {
    int32_t n = int32_t(std::strlen(text));
    *width = n * 6 - 1;
    *height = 7;
    std::vector<uint8_t> ink(size_t(*width) * *height, 0);
    for (int32_t i = 0; i < n; ++i)
        for (const Letter& l : LETTERS)
            if (l.c == text[i])
                for (int32_t y = 0; y < 7; ++y)
                    for (int32_t x = 0; x < 5; ++x) ink[size_t(y) * *width + i * 6 + x] = l.rows[y][x] == '#';
    return ink;
}

} // namespace

bool content_splash(const std::string& pack) {
    const int32_t W = SPLASH_WIDTH, H = SPLASH_HEIGHT;
    std::vector<uint32_t> pic(size_t(W) * H);
    std::vector<uint8_t> mask(size_t(W) * H);
    int32_t tw = 0, th = 0;
    std::vector<uint8_t> ink = title_ink("TARVELIN", &tw, &th);
    int32_t ox = (W - tw * TITLE_SCALE) / 2, oy = (H - th * TITLE_SCALE) / 2 + 20;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
            double glow = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            int r = int(20 * glow), g = int(40 * glow), b = int(110 * glow);
            int32_t gx = (x - ox) / TITLE_SCALE, gy = (y - oy) / TITLE_SCALE;
            if (x >= ox && y >= oy && gx < tw && gy < th && ink[size_t(gy) * tw + gx]) {
                // Letters: a warm gradient from top to bottom.
                int t = (y - oy) * 255 / std::max(1, th * TITLE_SCALE);
                r = 255;
                g = 220 - t / 2;
                b = 90 + t / 3;
            }
            pic[size_t(y) * W + x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
            // The background behind keeps a quarter of its brightness, a little more at the edges.
            mask[size_t(y) * W + x] = uint8_t(std::min(255.0, 64 + 96 * (1 - glow)));
        }
    }
    return content_write(pack, "tarvelin/splash.tga", tga_encode_rgba(pic.data(), W, H)) &&
           content_write(pack, "tarvelin/splash_mask.tga", tga_encode_grey(mask.data(), W, H));
}

} // namespace tv
