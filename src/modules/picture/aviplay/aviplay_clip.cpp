// A clip's reader and buffers: opening a clip for a row, the stretch table that scales it into the
// frame keeping its aspect, the field buffer of deinterlaced clips, and the guarded frame fetch.
#include <cstring>
#include <mutex>

#include "base/log.h"
#include "base/mem.h"
#include "base/startup_state.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

using namespace aviplay;

int32_t clip_open(ClipEntry* clip, AviClip* reader) {
    if (clip->failed) return 0;
    if (avi_open(clip->file, reader) != 0) {
        log("AVI %s UNKNOWN CODEC", clip->path);
        clip->failed = 1;
        return 0;
    }
    clip->width = reader->width;
    clip->height = reader->height;
    clip->fps = static_cast<double>(reader->fps) * (clip->deinterlace ? 2.0 : 1.0);
    clip->frame_count = reader->length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(reader->length);
    if (clip->frame_count > 1) {
        clip->opened = 1;
        return 1;
    }
    log("AVI AT LEAST 2 FRAMES LONG :-) (%s)", clip->path);
    clip->failed = 1;
    avi_close(reader);
    return 0;
}

int32_t* clip_stretch_table(const ClipEntry* clip, int32_t* first, int32_t* rows) {
    const int64_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int64_t cw = clip->width, ch = clip->height;
    *first = *rows = 0;
    if (cw <= 0 || ch <= 0) return nullptr;
    const bool fits = cw <= W && ch <= H;
    if (clip->nostretch && fits) return nullptr;
    // A clip of the frame's width (not taller) or of half of it is shown unscaled unless zoom_all.
    if ((cw == W / 2 || (cw == W && ch <= H)) && !clip->zoom_all) return nullptr;
    int32_t* table = nullptr;
    mem_alloc(&table, static_cast<uint32_t>(W * H * 4));
    if (!table) return nullptr;
    int64_t n = ch * W / cw;
    if (n > H) n = H;
    if (n < 1) n = 1;
    const int64_t start = (H - n) / 2;
    // The clip's rows are bottom-up: the top output row reads its last row.
    const int64_t v_top = ch * 65536 - 65536, v_step = v_top / n, u_step = cw * 65536 / W;
    for (int64_t r = 0; r < n; ++r) {
        const int64_t source_row = (v_top - r * v_step) >> 16;
        int32_t* out = table + (start + r) * W;
        for (int64_t x = 0; x < W; ++x)
            out[x] = static_cast<int32_t>((source_row * cw + ((x * u_step) >> 16)) * 4);
    }
    *first = static_cast<int32_t>(start);
    *rows = static_cast<int32_t>(n);
    return table;
}

namespace {
void free_buffers_locked(ClipEntry* clip) {
    mem_release(&clip->stretch_table);
    mem_release(&clip->field_buffer);
    clip->stretch_first = clip->stretch_rows = 0;
}
} // namespace

void clip_free_buffers(ClipEntry* clip) {
    std::lock_guard<std::mutex> lock(bank.lock);
    free_buffers_locked(clip);
}

void clip_buffers(ClipEntry* clip) {
    std::lock_guard<std::mutex> lock(bank.lock);
    free_buffers_locked(clip);
    if (clip->deinterlace && clip->width > 0 && clip->height > 0)
        mem_alloc(&clip->field_buffer, static_cast<uint32_t>(int64_t{clip->width} * clip->height * 4));
    clip->stretch_table = clip_stretch_table(clip, &clip->stretch_first, &clip->stretch_rows);
}

const uint32_t* frame_fetch(AviClip* reader, int32_t index) {
    // Only frames of an open clip that lie inside its file.
    if (!reader->open || index < 0 || static_cast<uint32_t>(index) >= reader->length) return nullptr;
    std::lock_guard<std::mutex> lock(bank.lock);
    const uint8_t* frame = avi_frame(reader, index + static_cast<int32_t>(reader->start));
    reader->last_requested = index;
    if (!frame) return nullptr;
    uint32_t header = 0;
    std::memcpy(&header, frame, 4); // the bitmap header is skipped by its own size
    return reinterpret_cast<const uint32_t*>(frame + header);
}

} // namespace tv
