// Fuzz target: an AVI file. Its header list is read by our own RIFF reader; when that takes it, the
// clip is opened as the clip player opens it and its first frames are decoded.
#include <cstdint>
#include <vector>

#include "fuzz_target.h"
#include "os/avi_riff.h"
#include "platform/avi_reader.h"

namespace {

void avi_one(const uint8_t* data, size_t size) {
    tv::fuzz::MemFile mem(data, size);
    if (!mem.ok()) return;
    std::vector<tv::AviStreamHeader> streams;
    if (!tv::avi_riff_read(mem.path(), &streams)) return;
    tv::AviClip clip;
    if (tv::avi_open_path(mem.path(), &clip) != 0) return;
    tv::fuzz::fuzz_check(clip.width > 0 && clip.height > 0, "an open clip has a size");
    for (uint32_t k = 0; k < 3; ++k) {
        const uint8_t* frame = tv::avi_frame(&clip, static_cast<int32_t>(clip.start + k));
        if (frame)
            tv::fuzz::fuzz_touch(frame,
                                 tv::AVI_BITMAP_HEADER_SIZE + size_t(clip.width) * size_t(clip.height) * 4);
    }
    tv::avi_close(&clip);
}

} // namespace

TV_FUZZ_TARGET(avi, nullptr, avi_one);
