// The font engine, its cache of opened faces and the entry point of text rendering.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/fd_io.h"
#include "base/files.h"
#include "base/log.h"
#include "gfx/text_ttf.h"

namespace tv {

std::atomic<uint8_t> TEXT_READY{0};
// The first FONT_FACE_COUNT entries are in use; an entry stays until text_release, as none is
// evicted.
FontFaceEntry FONT_FACES[FONT_FACE_SLOTS];
int32_t FONT_FACE_COUNT = 0;
std::mutex TEXT_LOCK;

namespace {

FT_Library TEXT_ENGINE = nullptr;

// The font file's bytes: a pack entry as it was packed, or the loose file under dat/ (size 0), whose
// checked open never waits on a FIFO in its place, as FreeType's own open of the name would.
uint8_t* text_file_bytes(const DatName& name, int32_t* size) {
    const int fd = file_open(name);
    if (fd < 0) return nullptr;
    // Size 0 marks a loose file, measured here; a length that is empty or does not fit an int32_t
    // stays 0 and ends in null.
    if (*size == 0) {
        const int64_t length = fd_size(fd);
        *size = length > 0 && length < INT32_MAX ? static_cast<int32_t>(length) : 0;
    }
    uint8_t* data = *size > 0 ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*size))) : nullptr;
    bool ok = data && fd_read_full(fd, data, static_cast<size_t>(*size));
    ::close(fd);
    if (ok) return data;
    std::free(data);
    return nullptr;
}

// The caller holds TEXT_LOCK. A failed open is not remembered, so the next call tries the file
// again.
FontFace text_face_open_locked(const DatName& name) {
    std::string key = std::string("dat\\") + name.c_str();
    // The key and its closing 0 must fit path: after the four characters of "dat\" a name may have
    // up to 251.
    if (!name.ok() || key.size() >= FONT_FACE_KEY_LEN) return nullptr;
    for (int32_t i = 0; i < FONT_FACE_COUNT; i++)
        if (key == FONT_FACES[i].path) return FONT_FACES[i].face;
    // Checked after the search, so a full cache still serves the faces it holds.
    if (FONT_FACE_COUNT >= FONT_FACE_SLOTS || !TEXT_ENGINE) return nullptr;

    FT_Face face = nullptr;
    const FileSpot spot = file_spot(name);
    int32_t size = spot.offset ? spot.size : 0;
    // A pack entry without a positive size stops here, since a 0 passed on would be taken for a
    // loose file.
    uint8_t* data = spot.offset && size <= 0 ? nullptr : text_file_bytes(name, &size);
    // FreeType reads from this block without copying it, so the block must outlive the face.
    if (!data || FT_New_Memory_Face(TEXT_ENGINE, data, size, 0, &face) != 0) face = nullptr;
    if (!face) {
        std::free(data);
        return nullptr;
    }
    FontFaceEntry& slot = FONT_FACES[FONT_FACE_COUNT++];
    std::memcpy(slot.path, key.c_str(), key.size() + 1);
    slot.face = face;
    // The entry now owns the block, for loose files as well as pack entries.
    slot.data = data;
    return face;
}

} // namespace

void text_init() {
    std::lock_guard<std::mutex> guard(TEXT_LOCK);
    if (TEXT_ENGINE) return;
    if (FT_Init_FreeType(&TEXT_ENGINE) != 0) {
        TEXT_ENGINE = nullptr;
        TEXT_READY.store(0);
        log("!! error freetype init !!");
        return;
    }
    TEXT_READY.store(1);
}

// Faces obtained earlier are dangling after this call.
void text_release() {
    std::lock_guard<std::mutex> guard(TEXT_LOCK);
    for (int32_t i = 0; i < FONT_FACE_COUNT; ++i) {
        FontFaceEntry& slot = FONT_FACES[i];
        // The face goes before its bytes, and all faces before the engine that made them.
        FT_Done_Face(slot.face);
        std::free(slot.data);
        slot = FontFaceEntry{};
    }
    FONT_FACE_COUNT = 0;
    if (TEXT_ENGINE) FT_Done_FreeType(TEXT_ENGINE);
    TEXT_ENGINE = nullptr;
    TEXT_READY.store(0);
}

// The lock ends with the return, so a caller must take TEXT_LOCK again to use the face.
FontFace text_face_open(const DatName& name) {
    std::lock_guard<std::mutex> guard(TEXT_LOCK);
    return text_face_open_locked(name);
}

int text_render(const char* text, uint8_t wide, int32_t length, const DatName& font, uint8_t size,
                float advance_factor, float line_factor, Picture* picture, int32_t margin_x, int32_t margin_y,
                uint8_t reuse) {
    // Held from the lookup to the last glyph, so text_release cannot close the face midway. The
    // mutex is not recursive, hence the _locked lookup below instead of text_face_open.
    std::lock_guard<std::mutex> guard(TEXT_LOCK);
    if (!TEXT_READY.load()) {
        log("!! freetype uninitialised !!");
        return 1;
    }
    FontFace face = text_face_open_locked(font);
    if (!face) {
        log("!! freetype: can't load %s font !!", font.c_str());
        return 1;
    }
    return text_render_face(face, text, wide, length, size, advance_factor, line_factor, picture, margin_x,
                            margin_y, reuse);
}

} // namespace tv
