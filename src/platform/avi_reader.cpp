#include "platform/avi_reader.h"

#include <cstring>

#include "base/file_check.h"
#include "base/file_names.h"
#include "base/log.h"
#include "os/avi_riff.h"

namespace tv {

namespace {

// Releases what an open or half-opened clip holds.
void avi_release_handles(AviClip* clip) {
    if (clip->frames) avistream_frame_close(clip->frames);
    if (clip->stream) avistream_release(clip->stream);
    if (clip->file) avifile_release(clip->file);
    clip->frames = nullptr;
    clip->stream = nullptr;
    clip->file = nullptr;
}

} // namespace

void avi_init() {}

void avi_exit() {}

int avi_open_path(const char* path, AviClip* clip) {
    std::memset(clip, 0, sizeof *clip);
    // The clip's library opens the file itself: it must be a regular file of a sane size.
    int r = file_path_regular(path) ? avifile_open(path, &clip->file) : AVI_ERR_FILE;
    if (r != AVI_OK) {
        log("error AVIFileOpen");
        return r;
    }
    r = avifile_get_stream(clip->file, AVI_STREAM_VIDEO, 0, &clip->stream);
    if (r != AVI_OK) {
        log("error AVIFileGetStream");
        avi_release_handles(clip);
        return r;
    }
    AviStreamFacts facts;
    r = avistream_info(clip->stream, &facts);
    if (r != AVI_OK) {
        log("error AVIStreamInfo");
        avi_release_handles(clip);
        return r;
    }
    clip->fps = float(facts.rate) / float(facts.scale);
    clip->handler = facts.handler;
    clip->start = facts.start;
    clip->length = facts.length;
    clip->width = facts.right - facts.left;
    clip->height = facts.bottom - facts.top;
    clip->frames = avistream_frame_open(clip->stream, clip->width, clip->height);
    if (!clip->frames) {
        log("error AVIStreamGetFrameOpen");
        avi_release_handles(clip);
        return -1;
    }
    clip->open = 1;
    return 0;
}

int avi_open(const DatName& name, AviClip* clip) {
    // Clips are read only as loose files under dat/, never from the pack.
    return avi_open_path(name.ok() ? file_dat_path(name).c_str() : "", clip);
}

void avi_close(AviClip* clip) {
    if (!clip->open) return;
    avi_release_handles(clip);
    clip->open = 0;
}

const uint8_t* avi_frame(AviClip* clip, int32_t position) {
    if (!clip->open) return nullptr;
    return avistream_frame_get(clip->frames, position);
}

} // namespace tv
