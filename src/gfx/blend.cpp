/*
 * Blends 8-bit and 32-bit pictures into a frame through a table of weighted byte values, where the
 * two weights of a blend are rows h and 127 - h. gfx_coltab_install must have built the table
 * first: without it the blending blits draw nothing, while the plain copy of mode 0 still works.
 * Blended rows come from the form that blend_forms picks, either the table-reading code here or
 * the AVX2 code when the table holds the standard weights.
 */
#include "gfx/blend.h"

#include <atomic>
#include <cstring>

#include "base/mem.h"
#include "gfx/blend_forms.h"
#include "gfx/blit_rows.h"
#include "gfx/pixel_forms.h"

namespace tv {

uint8_t* ColtabTable = nullptr;

namespace {
// The last table gfx_coltab_mirror found to hold the standard weight rows.
std::atomic<const uint8_t*> STANDARD_TABLE{nullptr};

// Division rounds down: row 64 must hold 200 * 64 / 127 = 100 for the value 200. One differing
// entry fails the table, because the AVX2 form computes these values and would give other pixels.
bool weight_rows_standard(const uint8_t* table) {
    for (int r = 0; r < 128; ++r)
        for (int v = 0; v < 256; ++v)
            if (table[r * 256 + v] != v * r / 127) return false;
    return true;
}
} // namespace

void gfx_coltab_mirror(uint8_t* table) {
    for (int k = 0; k < 128; ++k) std::memcpy(table + (256 + k) * 256, table + (127 - k) * 256, 256);
    // The result is remembered by address, and a later table may reuse that address, so a failed
    // check must also withdraw the old answer.
    if (weight_rows_standard(table))
        STANDARD_TABLE = table;
    else if (STANDARD_TABLE.load() == table)
        STANDARD_TABLE = nullptr;
}

bool gfx_coltab_is_standard(const uint8_t* table) {
    return table && table == STANDARD_TABLE.load();
}

bool gfx_coltab_install(const uint8_t* rows, int32_t length) {
    mem_alloc(&ColtabTable, COLTAB_BYTES);
    if (!ColtabTable) return false;
    int32_t have = !rows || length < 0 ? 0 : length > COLTAB_FILE_BYTES ? COLTAB_FILE_BYTES : length;
    if (have > 0) std::memcpy(ColtabTable, rows, size_t(have));
    // The mirrored rows derive from rows 0 to 127, so this must follow the copy; it also renews
    // the standard-table check.
    gfx_coltab_mirror(ColtabTable);
    return true;
}

void gfx_coltab_release() {
    mem_release(&ColtabTable);
}

void gfx_blit_gray8(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                    int32_t sx, int32_t sy, int32_t level) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!ColtabTable || !gfx_blit_setup(&r, picture, PIC_8)) return;
    // Full level stores plain grey and clears the frame's fourth byte, 0x80 giving 0x00808080; the
    // blended rows below keep that byte.
    if (level == 255) {
        gfx_blit_rows<uint8_t>(frame, r, picture, [](uint32_t* d, const uint8_t* s, int32_t n) {
            for (int32_t i = 0; i < n; ++i) d[i] = s[i] * 0x010101u;
        });
        return;
    }
    const BlendForms& forms = blend_forms();
    const int32_t half = (level & 255) >> 1;
    gfx_blit_rows<uint8_t>(frame, r, picture,
                           [&](uint32_t* d, const uint8_t* s, int32_t n) { forms.gray8_row(d, s, n, half); });
}

namespace {

// Blends the three colour bytes of s (already tinted when asked) over d at half level h; d's fourth byte
// stays.
inline uint32_t blend_rgb(int32_t h, uint32_t sb, uint32_t sg, uint32_t sr, uint32_t d) {
    // h must be 0 to 127. With standard rows and h = 64, s = 200 over d = 100 gives 100 + 49 =
    // 149. The casts drop any carry, so an overflowing sum cannot spill into the next colour.
    const uint8_t* ts = ColtabTable + h * 256;
    const uint8_t* td = ColtabTable + (127 - h) * 256;
    uint32_t b = uint8_t(ts[sb] + td[d & 255]), g = uint8_t(ts[sg] + td[(d >> 8) & 255]),
             r = uint8_t(ts[sr] + td[(d >> 16) & 255]);
    return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

void blit_alpha(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                int32_t sx, int32_t sy, uint8_t mode, uint32_t tint, uint8_t level, bool acc) {
    BlitRect r{x, y, w, h, sx, sy};
    if (!gfx_blit_setup(&r, picture, PIC_32)) return;
    if (mode == 0) {
        gfx_blit_rows<uint32_t>(frame, r, picture, [](uint32_t* d, const uint32_t* s, int32_t n) {
            std::memcpy(d, s, size_t(n) * 4);
        });
        return;
    }
    if (!ColtabTable) return;
    const BlendForms& forms = blend_forms();
    gfx_blit_rows<uint32_t>(frame, r, picture, [&](uint32_t* d, const uint32_t* s, int32_t n) {
        forms.alpha_row(d, s, n, tint, level, acc);
    });
}

// The model's rows: every weight read from the table.
void alpha_row(uint32_t* d, const uint32_t* s, int32_t n, uint32_t tint, uint32_t lv, bool acc) {
    // A tinted blend ignores lv and acc. A tint byte of 255 still darkens slightly, 255 * 255 >> 8
    // being 254, and a tint with only its top byte set turns the source black.
    if (tint != 0) {
        uint32_t tb = tint & 255, tg = (tint >> 8) & 255, tr = (tint >> 16) & 255;
        for (int32_t i = 0; i < n; ++i) {
            uint32_t p = s[i];
            d[i] = blend_rgb(int32_t(p >> 25), ((p & 255) * tb) >> 8, (((p >> 8) & 255) * tg) >> 8,
                             (((p >> 16) & 255) * tr) >> 8, d[i]);
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = s[i], a = p >> 24;
        // Level 255 is a case of its own because the product can lose a step: alpha 254 gives 127
        // here, but 254 * 255 >> 9 is 126.
        int32_t hh = lv == 255 ? int32_t(a >> 1) : int32_t((a * lv) >> 9);
        uint32_t out = blend_rgb(hh, p & 255, (p >> 8) & 255, (p >> 16) & 255, d[i]);
        if (acc) {
            // Alpha 200 at level 128 adds 100; onto a frame byte of 200 the sum 300 is held at
            // 255.
            uint32_t da = (d[i] >> 24) + ((a * lv) >> 8);
            out = (out & 0x00FFFFFFu) | ((da >= 255 ? 255u : da) << 24);
        }
        d[i] = out;
    }
}

void gray8_row(uint32_t* d, const uint8_t* s, int32_t n, int32_t h) {
    const uint8_t* ts = ColtabTable + h * 256;
    const uint8_t* td = ColtabTable + (127 - h) * 256;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = d[i], v = ts[s[i]];
        uint32_t b = uint8_t(v + td[p & 255]), g = uint8_t(v + td[(p >> 8) & 255]),
                 rr = uint8_t(v + td[(p >> 16) & 255]);
        d[i] = (p & 0xFF000000u) | (rr << 16) | (g << 8) | b;
    }
}

} // namespace

const BlendForms BLEND_SCALAR = {alpha_row, gray8_row};

const BlendForms& blend_forms() {
    // Chosen again for each blended blit, since the table can be replaced between two of them.
    return pixel_form() == FORM_AVX2 && gfx_coltab_is_standard(ColtabTable) ? BLEND_AVX2 : BLEND_SCALAR;
}

void gfx_blit_alpha(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                    int32_t sx, int32_t sy, uint8_t mode, uint32_t tint, uint8_t level) {
    blit_alpha(frame, x, y, w, h, picture, sx, sy, mode, tint, level, false);
}

void gfx_blit_alpha_acc(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture,
                        int32_t sx, int32_t sy, uint8_t mode, uint32_t tint, uint8_t level) {
    blit_alpha(frame, x, y, w, h, picture, sx, sy, mode, tint, level, true);
}

} // namespace tv
