// TrueType text through FreeType: glyphs rendered unhinted at 96 dpi in five grey levels into an 8-bit
// picture sized to the text, and a cache of 32 font faces opened from the pack or from dat/.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/file_names.h"
#include "gfx/picture.h"

struct FT_FaceRec_;

namespace tv {

using FontFace = FT_FaceRec_*;

constexpr int FONT_FACE_SLOTS = 32;
constexpr int FONT_FACE_KEY_LEN = 256;

// Text pictures of more pixels than this are refused like a failed allocation.
#ifdef TV_FUZZING
constexpr int64_t TEXT_MAX_PIXELS = int64_t{1} << 18;
#else
constexpr int64_t TEXT_MAX_PIXELS = int64_t{1} << 28;
#endif

struct FontFaceEntry {
    char path[FONT_FACE_KEY_LEN]; // the cache key: "dat\" followed by the font name
    FontFace face;
    uint8_t* data; // the font's bytes when the face was opened from the pack, else null
};

extern std::atomic<uint8_t> TEXT_READY; // 1 once the font engine started
extern FontFaceEntry FONT_FACES[FONT_FACE_SLOTS];
extern int32_t FONT_FACE_COUNT;
// FreeType is not thread-safe: rendering and the face cache run under this lock.
extern std::mutex TEXT_LOCK;

constexpr uint8_t TEXT_GREY_LEVELS[5] = {0, 64, 128, 192, 255};

void text_init();
// Closes every cached face and the font engine; text_init starts it again.
void text_release();
// The cached or newly opened face of the font, or null.
FontFace text_face_open(const DatName& name);
// Renders length bytes of text (-1: up to the first 0 byte; 16-bit little-endian characters when
// wide is set) into picture as an 8-bit picture sized to the text. With reuse the picture's own
// block is drawn into, and a text that does not fit it is refused. 0 when made; 1 on failure, the
// picture then left as it was.
int text_render(const char* text, uint8_t wide, int32_t length, const DatName& font, uint8_t size,
                float advance_factor, float line_factor, Picture* picture, int32_t margin_x, int32_t margin_y,
                uint8_t reuse);
// text_render's measure and draw passes on a face; the caller holds TEXT_LOCK.
int text_render_face(FontFace face, const char* text, uint8_t wide, int32_t length, uint8_t size,
                     float advance_factor, float line_factor, Picture* picture, int32_t margin_x,
                     int32_t margin_y, uint8_t reuse);

} // namespace tv
