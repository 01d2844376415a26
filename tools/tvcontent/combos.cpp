// The show's own combos: a few posteffect chains in first-bank slots, each with a 64 x 24 icon, as
// loose files of the combo folder, and the picture that stands in for a combo without an icon.
#include <cstdint>
#include <string>
#include <vector>

#include "tvcontent.h"

namespace tv {

namespace {

constexpr int32_t ICON_W = 64, ICON_H = 24;

struct Combo {
    const char* file;
    const char* name;
    const char* desc;
    int32_t slot;
    std::vector<const char*> lines;
    uint32_t ink, paper; // the icon's two colours
    int32_t pattern;     // 0 mirrored bars, 1 rings, 2 checks, 3 diagonal stripes
};

const Combo COMBOS[] = {
    {"tarv-mirror", "MIRROR", "the left half mirrored", 0, {"mirror_hor,on"}, 0x40C0FF, 0x102040, 0},
    {"tarv-zoomflip",
     "ZOOM FLIP",
     "zoomed in and upside down",
     1,
     {"zoom,80", "flip_ver,on"},
     0xFFB040,
     0x301808,
     1},
    {"tarv-tiles", "TILES", "the picture in tiles", 2, {"tile,120"}, 0x80FF80, 0x082010, 2},
    {"tarv-drift",
     "DRIFT",
     "scrolling, mirrored both ways",
     3,
     {"shift_x,3", "shift_y,-2", "mirror_hor,on", "mirror_ver,on"},
     0xFF60C0,
     0x200818,
     3},
};

bool lit(int32_t pattern, int32_t x, int32_t y) {
    switch (pattern) {
    case 0: return ((x < ICON_W / 2 ? x : ICON_W - 1 - x) / 4) % 2 == 0;
    case 1: {
        const int32_t dx = x - ICON_W / 2, dy = 2 * (y - ICON_H / 2);
        return ((dx * dx + dy * dy) / 64) % 2 == 0;
    }
    case 2: return (x / 8 + y / 8) % 2 == 0;
    default: return ((x + 2 * y) / 6) % 2 == 0;
    }
}

std::string icon(const Combo& c) {
    std::vector<uint32_t> pixels(size_t(ICON_W) * ICON_H);
    for (int32_t y = 0; y < ICON_H; ++y)
        for (int32_t x = 0; x < ICON_W; ++x)
            pixels[size_t(y) * ICON_W + x] = lit(c.pattern, x, y) ? c.ink : c.paper;
    return tga_encode_rgb(pixels.data(), ICON_W, ICON_H);
}

// Grey with a darker cross corner to corner.
std::string no_icon() {
    std::vector<uint32_t> pixels(size_t(ICON_W) * ICON_H, 0x505050);
    for (int32_t x = 0; x < ICON_W; ++x) {
        const int32_t y = x * (ICON_H - 1) / (ICON_W - 1);
        pixels[size_t(y) * ICON_W + x] = pixels[size_t(ICON_H - 1 - y) * ICON_W + x] = 0x202020;
    }
    return tga_encode_rgb(pixels.data(), ICON_W, ICON_H);
}

} // namespace

bool content_combos(const std::string& pack, const std::string& dat) {
    const std::string folder = "tarvelin/combos/";
    for (const Combo& c : COMBOS) {
        std::string text = std::string("$combo_name,") + c.name + "\r\n$combo_desc," + c.desc +
                           "\r\n$combo_pos," + std::to_string(c.slot) + "\r\n$combo_icon," + c.file +
                           ".tga\r\ninit\r\n";
        for (const char* line : c.lines) text += std::string(line) + "\r\n";
        if (!content_write(dat, folder + c.file + ".cmb", text) ||
            !content_write(dat, folder + c.file + ".tga", icon(c)))
            return false;
    }
    return content_write(pack, "tarvelin/gui/wpe_combo_noicon.tga", no_icon());
}

} // namespace tv
