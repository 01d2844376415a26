/*
 * Copies, adds or key-copies a picture's rectangle into a frame, and holds the clipping that trims
 * such a rectangle to both. Each blit packs its arguments into a BlitRect and gives it to
 * gfx_blit_setup with the pixel kind it needs; on refusal nothing is drawn. gfx_blit_rows then
 * calls a row function with frame pixels, picture pixels and a count. The adding blits keep the
 * frame's fourth byte, while the copying ones overwrite it.
 */
#include "gfx/blit.h"

#include <cstring>

#include "base/startup_state.h"
#include "gfx/blit_rows.h"

namespace tv {

namespace {

// A negative start moves to 0: the paired start moves by as much and the length shrinks by as much.
void pull_to_zero(int64_t* start, int64_t* paired, int64_t* length) {
    // For example, start -5, paired 0 and length 20 become 0, 5 and 15.
    if (*start >= 0) return;
    *paired -= *start;
    *length += *start;
    *start = 0;
}

} // namespace

bool gfx_clip_rect(BlitRect* r, const Picture* picture) {
    if (!picture || !picture->pixels) return false;
    // 64-bit values keep sums such as x + w from overflowing for extreme arguments.
    int64_t x = r->x, y = r->y, w = r->w, h = r->h, sx = r->sx, sy = r->sy;
    // -1 asks for the picture's full size; a corner inside the picture still shortens it below.
    if (w == -1) w = picture->width;
    if (h == -1) h = picture->height;
    if (x + w < 0 || x >= FRAME_WIDTH || y + h < 0 || y >= FRAME_HEIGHT || w <= 0 || h <= 0) return false;
    // The frame side goes first; the picture side can then only move x and y up, so neither turns
    // negative again. With x = 10, sx = -3 and w = 20 the result is x = 13, sx = 0 and w = 17.
    pull_to_zero(&x, &sx, &w);
    pull_to_zero(&y, &sy, &h);
    // A corner left of or above the picture: only the part over the picture is drawn.
    pull_to_zero(&sx, &x, &w);
    pull_to_zero(&sy, &y, &h);
    if (sx + w > picture->width) w = picture->width - sx;
    if (sy + h > picture->height) h = picture->height - sy;
    if (sx > picture->width || sy > picture->height || w <= 0 || h <= 0) return false;
    // Tested again because the steps for a negative picture corner can push x or y past the frame.
    if (x >= FRAME_WIDTH || y >= FRAME_HEIGHT) return false;
    if (x + w > FRAME_WIDTH) w = FRAME_WIDTH - x;
    if (y + h > FRAME_HEIGHT) h = FRAME_HEIGHT - y;
    *r = BlitRect{int32_t(x), int32_t(y), int32_t(w), int32_t(h), int32_t(sx), int32_t(sy)};
    return true;
}

namespace {

struct SatTable {
    // Two bytes add up to at most 510, so 512 entries cover each sum: 200 + 100 reads entry 300
    // and gives 255.
    uint8_t v[512];
    SatTable() {
        for (int i = 0; i < 512; ++i) v[i] = static_cast<uint8_t>(i < 256 ? i : 255);
    }
};

struct ScaleTable {
    uint8_t v[256];
    explicit ScaleTable(int32_t level) {
        // Callers pass 0 to 256. Level 256 leaves values unchanged, 128 turns 200 into 100, and
        // 255 turns 255 into 254.
        for (int i = 0; i < 256; ++i) v[i] = static_cast<uint8_t>((i * level) >> 8);
    }
};

// Adds the three colour bytes through the saturation table; the fourth byte is kept.
inline uint32_t add_rgb(const SatTable& sat, uint32_t d, uint32_t sb, uint32_t sg, uint32_t sr) {
    return (d & 0xFF000000u) | (uint32_t{sat.v[((d >> 16) & 255) + sr]} << 16) |
           (uint32_t{sat.v[((d >> 8) & 255) + sg]} << 8) | sat.v[(d & 255) + sb];
}

} // namespace

void gfx_blit(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture, int32_t sx,
              int32_t sy) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    gfx_blit_rows<uint32_t>(frame, r, picture, [](uint32_t* d, const uint32_t* s, int32_t n) {
        std::memcpy(d, s, size_t(n) * 4);
    });
}

namespace {

// Adds the picture's colour bytes scaled by level / 256 (256: unscaled), saturating.
void blit_add_scaled(uint32_t* frame, BlitRect r, const Picture* picture, int32_t level) {
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    SatTable sat;
    ScaleTable sc(level);
    gfx_blit_rows<uint32_t>(frame, r, picture, [&](uint32_t* d, const uint32_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = add_rgb(sat, d[i], sc.v[s[i] & 255], sc.v[(s[i] >> 8) & 255], sc.v[(s[i] >> 16) & 255]);
    });
}

} // namespace

void gfx_blit_add(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                  int32_t sx, int32_t sy) {
    blit_add_scaled(frame, BlitRect{x, y, w, h, sx, sy}, picture, 256);
}

void gfx_blit_add_level(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, int32_t level) {
    // The mask limits levels to 0 to 255, so 256 adds nothing and full strength needs
    // gfx_blit_add.
    blit_add_scaled(frame, BlitRect{x, y, w, h, sx, sy}, picture, level & 255);
}

void gfx_blit_add_gray8(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, int32_t level) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!gfx_blit_setup(&r, picture, PIC_8)) return;
    SatTable sat;
    ScaleTable sc(level & 255);
    gfx_blit_rows<uint8_t>(frame, r, picture, [&](uint32_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            uint32_t v = sc.v[s[i]];
            d[i] = add_rgb(sat, d[i], v, v, v);
        }
    });
}

void gfx_blit_key(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                  int32_t sx, int32_t sy, uint32_t key) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    uint32_t skip = (key & 0x00FFFFFFu) | 0xFF000000u;
    gfx_blit_rows<uint32_t>(frame, r, picture, [&](uint32_t* d, const uint32_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (s[i] != skip) d[i] = s[i];
    });
}

void gfx_blit_gray8_key(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, uint32_t key) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!gfx_blit_setup(&r, picture, PIC_8)) return;
    // Only the key's low byte counts. Drawn pixels get a fourth byte of 0: 0x40 becomes
    // 0x00404040.
    uint8_t k = static_cast<uint8_t>(key & 255);
    gfx_blit_rows<uint8_t>(frame, r, picture, [&](uint32_t* d, const uint8_t* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (s[i] != k) d[i] = s[i] * 0x010101u;
    });
}

} // namespace tv
