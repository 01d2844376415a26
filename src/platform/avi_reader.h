// Video clips: an AVI file's first video stream, opened for frames of 32-bit pixels.
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "os/avi.h"

namespace tv {

// The clip record of the clip player; avi_open fills the fields below and clears the record first.
struct AviClip {
    uint8_t open; // 1 once the clip is open for frame reading
    AviFileHandle* file;
    AviStreamHandle* stream;
    AviFrameReader* frames;
    float fps; // rate / scale
    uint32_t handler;
    uint32_t start;
    uint32_t length; // frames
    int32_t width, height;
    int32_t last_requested; // the frame the clip player last asked for (written by the caller)
};

void avi_init();
void avi_exit();
// The clip of the checked name, the loose file under dat/: 0 when open; otherwise the failing result,
// or -1 when no frame reader could be opened.
int avi_open(const DatName& name, AviClip* clip);
// The same on a path of the host, used as it is: the reader's own tests.
int avi_open_path(const char* path, AviClip* clip);
void avi_close(AviClip* clip);
// Frame position (index + start) of an open clip: the bitmap header, then bottom-up 32-bit rows;
// null when the frame is not there. One thread at a time per clip.
const uint8_t* avi_frame(AviClip* clip, int32_t position);

} // namespace tv
