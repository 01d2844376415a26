/*
 * Reads the listed font files into a fixed table and works out for each font which glyph stands
 * for which brightness. For each list line the loader checks the name, the free place and the cell
 * size, reads the file, fills the next entry, ranks its glyphs and only then raises
 * PFX_FONT_COUNT. The table owns the file buffers until pfx_free_fonts. Loading starts with that
 * same release, so a pointer to a font's pixels doesn't survive a reload.
 */
#include "posteffects/pfx_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "posteffects/pfx_lists.h"

namespace tv {

PfxFont PFX_FONTS[PFX_FONTS_MAX] = {};

namespace {

constexpr const char* FONT_FOLDER = "tarvelin\\posteffects\\font\\";
constexpr int32_t FONT_NAME_LENGTH = 8;

struct CellSize {
    const char* word;
    int32_t width, height;
};
constexpr CellSize SIZES[] = {{"8x8", 8, 8}, {"16x16", 16, 16}, {"8x16", 8, 16}};

// The word must match exactly: "16X16" gives null and the caller skips the font.
const CellSize* cell_size(const char* word) {
    for (const CellSize& s : SIZES)
        if (std::strcmp(word, s.word) == 0) return &s;
    return nullptr;
}

} // namespace

void pfx_font_rank_glyphs(int32_t font, int32_t glyph_count, int32_t cell_width, int32_t cell_height) {
    if (font < 0 || font >= PFX_FONTS_MAX) return;
    PfxFont& f = PFX_FONTS[font];
    f.cell_width = cell_width;
    f.cell_height = cell_height;
    // One bit a pixel: an 8x16 glyph takes 1 * 16 = 16 bytes, a 16x16 glyph 2 * 16 = 32.
    const int32_t bytes = cell_width / 8 * cell_height;
    // The first glyph of each mean value takes its slot.
    uint8_t slot[256] = {};
    // If no glyph has a mean above 0, these starting values remain and the last loop reads slots
    // 255 down to 0, still inside the table.
    int32_t max = 0, min = 255;
    for (int32_t g = 0; f.pixels && bytes > 0 && g < glyph_count; ++g) {
        const uint8_t* glyph = f.pixels + int64_t{g} * bytes;
        int32_t sum = 0;
        for (int32_t i = 0; i < bytes; ++i) sum += glyph[i];
        const int32_t avg = sum / bytes;
        if (slot[avg] == 0) slot[avg] = static_cast<uint8_t>(g);
        if (avg > max) max = avg;
        // Blank glyphs are left out of the minimum, so brightness 0 maps to the lowest mean that
        // isn't 0.
        if (avg != 0 && avg < min) min = avg;
    }
    // Empty slots below the densest take the last glyph seen.
    uint8_t last = 0;
    for (int32_t k = 0; k < max; ++k) {
        if (slot[k] == 0)
            slot[k] = last;
        else
            last = slot[k];
    }
    // Stretches 0..255 over the means in use. With min 10 and max 200, brightness 0 reads slot 10,
    // 128 reads 10 + 95 = 105 and 255 reads 200.
    for (int32_t k = 0; k < 256; ++k) f.glyph_for_brightness[k] = slot[min + (max - min) * k / 255];
}

void pfx_load_fonts() {
    pfx_free_fonts();
    pfx_read_list(
        "POSTEFFECTS-FONT", FONT_FOLDER, "file", "size", 1,
        [](int32_t line, const char* file, const char* size, const PfxListFiles& files) {
            if (!file[0]) {
                log("WARNING (pfx_load_fonts) >> line %d names no font, skipped", line);
                return;
            }
            if (PFX_FONT_COUNT >= PFX_FONTS_MAX) {
                log("WARNING (pfx_load_fonts) >> more than %d fonts, %s skipped", PFX_FONTS_MAX, file);
                return;
            }
            const CellSize* cell = cell_size(size);
            if (!cell) {
                log("WARNING (pfx_load_fonts) >> %s: size '%s' is not 8x8, 16x16 or 8x16, skipped", file,
                    size);
                return;
            }
            uint8_t* bytes = nullptr;
            const int32_t length = file_read_all(files.first, &bytes);
            if (length < 0) return; // the file layer has said why
            // Rounds down, so bytes after the last whole glyph are ignored: 2050 bytes of 8x8 give
            // 256 glyphs.
            const int32_t glyphs = length / (cell->width / 8 * cell->height);
            if (glyphs < 1) {
                log("WARNING (pfx_load_fonts) >> %s holds no whole glyph, skipped", file);
                // The table doesn't hold the buffer yet, so pfx_free_fonts would never release it.
                std::free(bytes);
                return;
            }
            PfxFont& f = PFX_FONTS[PFX_FONT_COUNT];
            f = PfxFont{};
            f.pixels = bytes;
            const char* dot = std::strchr(file, '.');
            const size_t name =
                std::min<size_t>(dot ? size_t(dot - file) : std::strlen(file), FONT_NAME_LENGTH);
            // At most 8 characters go into the 16 bytes just cleared, which leaves the closing
            // zero in place.
            std::memcpy(f.name, file, name);
            pfx_font_rank_glyphs(PFX_FONT_COUNT, glyphs, cell->width, cell->height);
            ++PFX_FONT_COUNT;
        });
}

void pfx_free_fonts() {
    for (PfxFont& f : PFX_FONTS) {
        // Unused entries hold null, which free accepts, so the whole table can be walked whatever
        // the count.
        std::free(f.pixels);
        f = PfxFont{};
    }
    PFX_FONT_COUNT = 0;
}

} // namespace tv
