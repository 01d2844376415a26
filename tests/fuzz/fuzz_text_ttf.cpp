// Fuzz target: TrueType text. The first byte chooses what follows its 8 setting bytes:
// bit 0 clear: a text, rendered with a real font (bit 1: its length is -1);
// bit 0 set: a damaged copy of a real font, which renders a fixed text when FreeType opens it. The
// rest is patches of 4 bytes (a 24-bit offset into the font and a byte to write there); with bit 2
// the font is first cut to the length in the first patch's offset; with bit 3 the rest is the whole
// font file instead.
// One thread only, so TEXT_LOCK (and the face cache that holds it) is left out.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "fuzz_target.h"
#include "gfx/text_ttf.h"

namespace {

FT_Library LIB = nullptr;
FT_Face REAL_FACE = nullptr;
std::vector<uint8_t> FONT_BYTES;
const char* const FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void render(FT_Face face, const uint8_t* text, int32_t length, const uint8_t* s) {
    uint8_t size = s[0];
    uint8_t wide = s[1] & 1, reuse = s[1] & 2;
    float advance_factor = static_cast<int8_t>(s[2]) / 16.0f;
    float line_factor = static_cast<int8_t>(s[3]) / 16.0f;
    int32_t mx = static_cast<int8_t>(s[4]), my = static_cast<int8_t>(s[5]);
    size_t held = size_t{s[6]} * s[7];
    std::vector<uint8_t> block(held + 1);
    tv::Picture picture{};
    if (reuse) picture = tv::Picture{tv::PIC_8, s[6], s[7], block.data(), nullptr, nullptr, 0};
    int r = tv::text_render_face(face, reinterpret_cast<const char*>(text), wide, length, size,
                                 advance_factor, line_factor, &picture, mx, my, reuse);
    if (r == 0 && !reuse) std::free(picture.pixels);
}

void text_init() {
    FT_Init_FreeType(&LIB);
    FT_New_Face(LIB, FONT_PATH, 0, &REAL_FACE);
    if (FILE* f = std::fopen(FONT_PATH, "rb")) {
        uint8_t chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            FONT_BYTES.insert(FONT_BYTES.end(), chunk, chunk + n);
        std::fclose(f);
    }
}

void text_one(const uint8_t* data, size_t size) {
    if (size < 9 || !REAL_FACE) return;
    const uint8_t* settings = data + 1;
    if ((data[0] & 1) == 0) {
        // The text is copied so that it ends with a 0 byte (length -1 reads up to it).
        std::vector<uint8_t> text(data + 9, data + size);
        text.push_back(0);
        int32_t length = (data[0] & 2) ? -1 : static_cast<int32_t>(size - 9);
        render(REAL_FACE, text.data(), length, settings);
        return;
    }
    std::vector<uint8_t> font;
    if (data[0] & 8) {
        font.assign(data + 9, data + size);
    } else {
        font = FONT_BYTES;
        for (size_t i = 9; i + 4 <= size; i += 4) {
            size_t offset = data[i] | (data[i + 1] << 8) | (size_t{data[i + 2]} << 16);
            if (i == 9 && (data[0] & 4)) {
                font.resize(std::min(offset, font.size()));
                continue;
            }
            if (!font.empty()) font[offset % font.size()] = data[i + 3];
        }
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(LIB, font.data(), static_cast<FT_Long>(font.size()), 0, &face) == 0) {
        static const uint8_t TEXT[] = "Ab\n\xe9g\r0";
        render(face, TEXT, -1, settings);
        FT_Done_Face(face);
    }
}

} // namespace

TV_FUZZ_TARGET(text_ttf, text_init, text_one);
