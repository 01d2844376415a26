// The GUI's picture blits: one clipping procedure, then a per-pixel operation.
#include <algorithm>
#include <cstdint>

#include "base/log.h"
#include "gui/gui_draw.h"

namespace tv {

namespace {

// A destination rectangle in surface pixels and the source position of its first pixel. clip_blit
// moves both together, so a destination pixel keeps its source pixel.
struct BlitArea {
    int32_t x, y, w, h, sx, sy;
};

// Clips the destination to the clip rectangle and the source to the picture; false when nothing
// is left to draw. With defaults, a w or h of -1 takes the picture's size.
bool clip_blit(BlitArea& a, const Picture* pic, uint8_t kind, bool defaults) {
    // A missing picture is logged; the other reasons for drawing nothing stay silent.
    if (!pic || !pic->pixels) {
        log("NULLPIC");
        return false;
    }
    if (!GUI.target || pic->kind != kind) return false;
    if (defaults) {
        if (a.w == -1) a.w = pic->width;
        if (a.h == -1) a.h = pic->height;
    }
    if (a.w <= 0 || a.h <= 0) return false;
    // Rejects areas outside the clip before anything is subtracted, with 64-bit sums so that x + w
    // cannot overflow. An area ending exactly at clip_x0 passes, shrinks to width 0 below and
    // fails the later size test.
    if (int64_t{a.x} + a.w < GUI.clip_x0 || a.x > GUI.clip_x1 || int64_t{a.y} + a.h < GUI.clip_y0 ||
        a.y > GUI.clip_y1)
        return false;
    if (a.x < GUI.clip_x0) {
        // The source skips what the left edge cuts off: x = -5, w = 20, sx = 0 with clip_x0 = 0
        // becomes x = 0, w = 15, sx = 5. The x assignment must come last, since both lines before
        // it use the old x.
        a.sx += GUI.clip_x0 - a.x;
        a.w -= GUI.clip_x0 - a.x;
        a.x = GUI.clip_x0;
    }
    if (a.y < GUI.clip_y0) {
        a.sy += GUI.clip_y0 - a.y;
        a.h -= GUI.clip_y0 - a.y;
        a.y = GUI.clip_y0;
    }
    // A source position before the picture's start is cut off like one past the clip's start.
    if (a.sx < 0) {
        // With x = 10, w = 20 and sx = -3 this gives x = 13, w = 17, sx = 0.
        a.x -= a.sx;
        a.w += a.sx;
        a.sx = 0;
    }
    if (a.sy < 0) {
        a.y -= a.sy;
        a.h += a.sy;
        a.sy = 0;
    }
    if (int64_t{a.sx} + a.w > pic->width) a.w = pic->width - a.sx;
    if (int64_t{a.sy} + a.h > pic->height) a.h = pic->height - a.sy;
    if (a.sx >= pic->width || a.sy >= pic->height || a.w < 1 || a.h < 1) return false;
    // clip_x1 is the last drawable column, not one past it: x = 90 with clip_x1 = 99 leaves 10
    // columns. If the source shift above moved x beyond the clip, the width falls to 0 or less,
    // which the final test catches.
    if (int64_t{a.x} + a.w > GUI.clip_x1) a.w = GUI.clip_x1 - a.x + 1;
    if (int64_t{a.y} + a.h > GUI.clip_y1) a.h = GUI.clip_y1 - a.y + 1;
    return a.w >= 1 && a.h >= 1;
}

// GUI.pitch counts bytes, so the row offset is added to a byte pointer before casting back to
// pixels.
uint32_t* surface_row(int32_t y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(GUI.target) +
                                       static_cast<size_t>(y) * GUI.pitch);
}

// Runs op(destination pixel, source pixel) over the clipped area and reports it.
template <class Src, class Op> void blit_area(const BlitArea& a, const Picture* pic, Op op) {
    const Src* src = reinterpret_cast<const Src*>(pic->pixels);
    for (int32_t j = 0; j < a.h; ++j) {
        uint32_t* d = surface_row(a.y + j) + a.x;
        // Source rows lie pic->width pixels apart without padding. Src must match the picture kind
        // that clip_blit was asked for.
        const Src* s = src + static_cast<size_t>(a.sy + j) * pic->width + a.sx;
        for (int32_t i = 0; i < a.w; ++i) op(d[i], s[i]);
    }
    gui_report(a.x, a.y, a.w, a.h);
}

inline uint32_t grey(uint8_t v) {
    return uint32_t{v} * 0x010101u;
}

} // namespace

void gui_blit(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy) {
    BlitArea a{x, y, w, h, sx, sy};
    if (!clip_blit(a, pic, PIC_32, true)) return;
    blit_area<uint32_t>(a, pic, [](uint32_t& d, uint32_t s) { d = s & 0x00FFFFFFu; });
}

void gui_blit_key(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                  uint32_t key) {
    BlitArea a{x, y, w, h, sx, sy};
    if (!clip_blit(a, pic, PIC_32, true)) return;
    // A pixel is skipped only if its top byte is 0xFF and its colour equals the key: key 0xFF00FF
    // skips 0xFFFF00FF, while 0x00FF00FF is still copied.
    const uint32_t skip = 0xFF000000u | (key & 0x00FFFFFFu);
    blit_area<uint32_t>(a, pic, [skip](uint32_t& d, uint32_t s) {
        if (s != skip) d = s & 0x00FFFFFFu;
    });
}

void gui_blit8(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy) {
    BlitArea a{x, y, w, h, sx, sy};
    if (!clip_blit(a, pic, PIC_8, true)) return;
    blit_area<uint8_t>(a, pic, [](uint32_t& d, uint8_t s) { d = grey(s); });
}

void gui_blit8_tint(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                    const uint8_t* rgb) {
    BlitArea a{x, y, w, h, sx, sy};
    if (!clip_blit(a, pic, PIC_8, true)) return;
    // All 256 grey levels are tinted once, so the pixel loop needs just a lookup. With rgb[0] =
    // 128, level 255 gives red 128 and level 128 gives 64.
    uint32_t ramp[256];
    for (uint32_t v = 0; v < 256; ++v)
        ramp[v] = ((rgb[0] * v / 255) << 16) | ((rgb[1] * v / 255) << 8) | (rgb[2] * v / 255);
    blit_area<uint8_t>(a, pic, [&ramp](uint32_t& d, uint8_t s) { d = ramp[s]; });
}

void gui_blit8_recolour(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx,
                        int32_t sy, uint8_t transparent, uint8_t index, const uint8_t* rgb) {
    BlitArea a{x, y, w, h, sx, sy};
    if (!clip_blit(a, pic, PIC_8, true)) return;
    uint32_t ramp[256];
    for (uint32_t v = 0; v < 256; ++v) ramp[v] = grey(static_cast<uint8_t>(v));
    // One grey level is replaced by the colour. If index equals transparent, its pixels are still
    // skipped, because that test comes before the lookup.
    ramp[index] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    blit_area<uint8_t>(a, pic, [&ramp, transparent](uint32_t& d, uint8_t s) {
        if (s != transparent) d = ramp[s];
    });
}

void gui_blit8_key(int32_t x, int32_t y, int32_t w, int32_t h, const Picture* pic, int32_t sx, int32_t sy,
                   uint8_t transparent) {
    BlitArea a{x, y, w, h, sx, sy};
    // Without defaults, a w or h of -1 is not replaced by the picture's size and draws nothing.
    if (!clip_blit(a, pic, PIC_8, false)) return;
    blit_area<uint8_t>(a, pic, [transparent](uint32_t& d, uint8_t s) {
        if (s != transparent) d = grey(s);
    });
}

} // namespace tv
