#include "os/avi.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "os/av_input.h"
#include "os/av_log.h"
#include "os/avi_riff.h"

namespace tv {

// The opened container; shared by the file, its streams and their frame readers.
struct AviDemux {
    AvInput input;
};

struct AviFileHandle {
    std::shared_ptr<AviDemux> demux;
    std::vector<AviStreamHeader> headers;
};

struct AviStreamHandle {
    std::shared_ptr<AviDemux> demux;
    AviStreamHeader header;
    int32_t av_index; // the stream in libavformat's list, -1 when libav does not see it
};

struct AviFrameReader {
    std::shared_ptr<AviDemux> demux;
    int32_t av_index = -1;
    uint32_t start = 0, length = 0;
    int32_t width = 0, height = 0;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* last = nullptr;  // the newest decoded frame at or before the asked index
    AVFrame* ahead = nullptr; // a decoded frame after it, kept for the next call
    bool have_last = false, have_ahead = false;
    bool drained = false;
    int64_t shown = -1; // the index whose pixels are in the buffer
    SwsContext* scale = nullptr;
    std::vector<uint8_t> buffer; // header + bottom-up rows
    ~AviFrameReader() {
        sws_freeContext(scale);
        av_frame_free(&last);
        av_frame_free(&ahead);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
};

namespace {

// How far ahead a fetch decodes on instead of seeking.
constexpr int64_t AVI_DECODE_AHEAD = 32;

bool avi_size_possible(int32_t w, int32_t h) {
    return w > 0 && h > 0 && w <= AVI_FRAME_SIZE_MAX && h <= AVI_FRAME_SIZE_MAX;
}

void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The next decoded frame of the stream into reader->ahead; false at the end or on an error.
bool avi_decode_next(AviFrameReader* r) {
    AVFormatContext* fmt = r->demux->input.format;
    for (;;) {
        int got = avcodec_receive_frame(r->codec, r->ahead);
        if (got == 0) {
            r->have_ahead = true;
            return true;
        }
        if (got != AVERROR(EAGAIN) || r->drained) return false;
        int read = av_read_frame(fmt, r->packet);
        if (read < 0) {
            avcodec_send_packet(r->codec, nullptr); // drain what the decoder holds
            r->drained = true;
            continue;
        }
        if (r->packet->stream_index == r->av_index) avcodec_send_packet(r->codec, r->packet);
        av_packet_unref(r->packet);
    }
}

int64_t avi_frame_index(const AVFrame* f) {
    return f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
}

void avi_seek(AviFrameReader* r, int64_t index) {
    av_seek_frame(r->demux->input.format, r->av_index, index, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(r->codec);
    av_frame_unref(r->last);
    av_frame_unref(r->ahead);
    r->have_last = r->have_ahead = r->drained = false;
}

// Converts reader->last into the buffer: 32 bits, rows bottom-up, the fourth byte 0.
bool avi_convert(AviFrameReader* r) {
    AVFrame* f = r->last;
    r->scale = sws_getCachedContext(r->scale, f->width, f->height, AVPixelFormat(f->format), r->width,
                                    r->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!r->scale) return false;
    size_t stride = size_t(r->width) * 4;
    uint8_t* pixels = r->buffer.data() + AVI_BITMAP_HEADER_SIZE;
    uint8_t* dst[4] = {pixels + stride * size_t(r->height - 1), nullptr, nullptr, nullptr};
    int dst_stride[4] = {-int(stride), 0, 0, 0};
    if (sws_scale(r->scale, f->data, f->linesize, 0, f->height, dst, dst_stride) != r->height) return false;
    for (size_t i = 3; i < stride * size_t(r->height); i += 4) pixels[i] = 0;
    return true;
}

} // namespace

int avifile_open(const char* path, AviFileHandle** file) {
    *file = nullptr;
    av_log_quiet();
    auto f = std::make_unique<AviFileHandle>();
    if (!path || !avi_riff_read(path, &f->headers)) return AVI_ERR_FILE;
    f->demux = std::make_shared<AviDemux>();
    if (av_input_open(&f->demux->input, path, "avi") != AvInputResult::OPENED) return AVI_ERR_FILE;
    if (avformat_find_stream_info(f->demux->input.format, nullptr) < 0) return AVI_ERR_FILE;
    *file = f.release();
    return AVI_OK;
}

void avifile_release(AviFileHandle* file) {
    delete file;
}

int avifile_get_stream(AviFileHandle* file, uint32_t type, int32_t index, AviStreamHandle** stream) {
    *stream = nullptr;
    if (!file || index < 0) return AVI_ERR_STREAM;
    // The n-th header of a type is the n-th libav stream of that kind (both keep the file's order).
    AVMediaType kind = type == AVI_STREAM_VIDEO ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_UNKNOWN;
    int32_t seen = 0;
    for (const AviStreamHeader& h : file->headers) {
        if (h.type != type) continue;
        if (seen++ != index) continue;
        int32_t av_index = -1, count = 0;
        AVFormatContext* fmt = file->demux->input.format;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (fmt->streams[i]->codecpar->codec_type != kind) continue;
            if (count++ == index) {
                av_index = int32_t(i);
                break;
            }
        }
        *stream = new AviStreamHandle{file->demux, h, av_index};
        return AVI_OK;
    }
    return AVI_ERR_STREAM;
}

void avistream_release(AviStreamHandle* stream) {
    delete stream;
}

int avistream_info(AviStreamHandle* stream, AviStreamFacts* facts) {
    std::memset(facts, 0, sizeof *facts);
    if (!stream) return AVI_ERR_INFO;
    const AviStreamHeader& h = stream->header;
    facts->type = h.type;
    facts->handler = h.handler;
    facts->scale = h.scale;
    facts->rate = h.rate;
    facts->start = h.start;
    facts->length = h.length;
    facts->left = h.left;
    facts->top = h.top;
    facts->right = h.right;
    facts->bottom = h.bottom;
    // A header without a frame rectangle takes the size of its bitmap format.
    if (facts->right <= facts->left || facts->bottom <= facts->top) {
        facts->left = facts->top = 0;
        facts->right = h.format_width;
        facts->bottom = h.format_height;
    }
    if (h.scale == 0) return AVI_ERR_INFO;
    if (h.type == AVI_STREAM_VIDEO &&
        !avi_size_possible(facts->right - facts->left, facts->bottom - facts->top))
        return AVI_ERR_INFO;
    return AVI_OK;
}

AviFrameReader* avistream_frame_open(AviStreamHandle* stream, int32_t width, int32_t height) {
    if (!stream || stream->av_index < 0 || !avi_size_possible(width, height)) return nullptr;
    AVStream* st = stream->demux->input.format->streams[stream->av_index];
    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (!decoder) return nullptr;
    auto r = std::make_unique<AviFrameReader>();
    r->demux = stream->demux;
    r->av_index = stream->av_index;
    r->start = stream->header.start;
    r->length = stream->header.length;
    r->width = width;
    r->height = height;
    r->codec = avcodec_alloc_context3(decoder);
    if (!r->codec || avcodec_parameters_to_context(r->codec, st->codecpar) < 0) return nullptr;
    r->codec->thread_count = 1;
    if (avcodec_open2(r->codec, decoder, nullptr) < 0) return nullptr;
    r->packet = av_packet_alloc();
    r->last = av_frame_alloc();
    r->ahead = av_frame_alloc();
    if (!r->packet || !r->last || !r->ahead) return nullptr;
    r->buffer.assign(AVI_BITMAP_HEADER_SIZE + size_t(width) * size_t(height) * 4, 0);
    uint8_t* b = r->buffer.data();
    put_le32(b, AVI_BITMAP_HEADER_SIZE);
    put_le32(b + 4, uint32_t(width));
    put_le32(b + 8, uint32_t(height));
    b[12] = 1;  // planes
    b[14] = 32; // bits a pixel; compression and image size stay 0
    // Start reading from the stream's first frame.
    avi_seek(r.get(), 0);
    return r.release();
}

const uint8_t* avistream_frame_get(AviFrameReader* r, int32_t position) {
    if (!r) return nullptr;
    int64_t index = int64_t(position) - r->start;
    if (index < 0 || index >= int64_t(r->length)) return nullptr;
    if (index == r->shown) return r->buffer.data();
    // Decode on from where the reader is when the frame lies a little ahead, else seek to the key
    // frame at or before it.
    bool forward = r->have_last && avi_frame_index(r->last) <= index &&
                   index - avi_frame_index(r->last) <= AVI_DECODE_AHEAD;
    if (!forward) avi_seek(r, index);
    for (;;) {
        if (!r->have_ahead && !avi_decode_next(r)) break;
        if (avi_frame_index(r->ahead) > index) break;
        av_frame_unref(r->last);
        av_frame_move_ref(r->last, r->ahead);
        r->have_last = true;
        r->have_ahead = false;
        if (avi_frame_index(r->last) == index) break;
    }
    // A frame the file leaves out shows the one before it.
    if (!r->have_last || avi_frame_index(r->last) > index) return nullptr;
    r->shown = -1;
    if (!avi_convert(r)) return nullptr;
    r->shown = index;
    return r->buffer.data();
}

void avistream_frame_close(AviFrameReader* reader) {
    delete reader;
}

} // namespace tv
