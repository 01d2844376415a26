/*
 * Encodes caller-drawn frames and a sine tone into an AVI file. avi_write_file opens the streams
 * first, since the muxer must know them before its header is written, then encodes the frames,
 * then the tone, and closes with the trailer. Both encoders push frames through write_packets,
 * which moves the finished packets into the muxer. A single Writer holds the libav objects for all
 * these steps, so a failure at any of them needs no cleanup of its own.
 */
#include "os/avi_write.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include "os/av_log.h"

namespace tv {

namespace {

// Owns the contexts and frames; the two streams belong to format and go with it. The free calls
// accept null, so a half-opened Writer can be destroyed. The output must be closed before the
// format context, which does not close it when freed.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* vstream = nullptr;
    AVStream* astream = nullptr;
    AVFrame* bgra = nullptr;
    AVFrame* coded = nullptr;
    SwsContext* sws = nullptr;
    ~Writer() {
        sws_freeContext(sws);
        av_frame_free(&bgra);
        av_frame_free(&coded);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Sends a frame (null drains the encoder) and writes every packet that comes out.
bool write_packets(Writer& w, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    bool ok = true;
    for (;;) {
        int r = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants another frame and EOF that it is fully drained; both are
        // normal ends.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        // The encoder counts in its own time base, while the stream's may have been changed by
        // avformat_write_header.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves it blank, so the loop can reuse it
        // without an unref.
        if (av_interleaved_write_frame(w.format, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

bool open_video(Writer& w, const AviWriteSpec& s, bool raw) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(s.encoder);
    if (!encoder) return false;
    w.vstream = avformat_new_stream(w.format, nullptr);
    w.video = avcodec_alloc_context3(encoder);
    if (!w.vstream || !w.video) return false;
    w.video->width = s.width;
    w.video->height = s.height;
    // One tick is one frame: 25 frames per second gives 1/25, so the frame number serves as the
    // timestamp.
    w.video->time_base = AVRational{s.scale, s.rate};
    w.video->framerate = AVRational{s.rate, s.scale};
    w.video->pix_fmt = raw ? AV_PIX_FMT_BGRA : s.full_chroma ? AV_PIX_FMT_YUVJ444P : AV_PIX_FMT_YUVJ420P;
    const int32_t q = std::clamp(s.quality, 1, 31);
    // Equal limits pin the quantiser to q. global_quality takes the same value in lambda units,
    // and the QSCALE flag makes the encoder use it.
    w.video->qmin = w.video->qmax = q;
    w.video->global_quality = FF_QP2LAMBDA * q;
    w.video->flags |= AV_CODEC_FLAG_QSCALE;
    w.video->thread_count = 1;
    if (avcodec_open2(w.video, encoder, nullptr) < 0) return false;
    avcodec_parameters_from_context(w.vstream->codecpar, w.video);
    w.vstream->time_base = w.video->time_base;
    w.vstream->avg_frame_rate = w.video->framerate;
    w.bgra = av_frame_alloc();
    w.coded = av_frame_alloc();
    if (!w.bgra || !w.coded) return false;
    w.bgra->format = AV_PIX_FMT_BGRA;
    w.bgra->width = s.width;
    w.bgra->height = s.height;
    w.coded->format = w.video->pix_fmt;
    w.coded->width = s.width;
    w.coded->height = s.height;
    // av_frame_get_buffer sizes the planes from the format, width and height, so these are set
    // first.
    if (av_frame_get_buffer(w.bgra, 0) < 0 || av_frame_get_buffer(w.coded, 0) < 0) return false;
    if (!raw) {
        w.sws = sws_getContext(s.width, s.height, AV_PIX_FMT_BGRA, s.width, s.height, w.video->pix_fmt,
                               SWS_POINT, nullptr, nullptr, nullptr);
        if (!w.sws) return false;
    }
    return true;
}

bool open_audio(Writer& w) {
    const AVCodec* encoder = avcodec_find_encoder_by_name("pcm_s16le");
    if (!encoder) return false;
    w.astream = avformat_new_stream(w.format, nullptr);
    w.audio = avcodec_alloc_context3(encoder);
    if (!w.astream || !w.audio) return false;
    AVCodecContext* c = w.audio;
    c->sample_rate = 44100;
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->time_base = AVRational{1, c->sample_rate};
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, encoder, nullptr) < 0) return false;
    avcodec_parameters_from_context(w.astream->codecpar, c);
    w.astream->time_base = c->time_base;
    return true;
}

bool encode_frames(Writer& w, const AviWriteSpec& s, bool raw) {
    std::vector<uint32_t> pixels(size_t(s.width) * size_t(s.height));
    for (int32_t n = 0; n < s.frames; ++n) {
        // Pixels that draw leaves alone come out black instead of showing the previous frame.
        std::fill(pixels.begin(), pixels.end(), 0u);
        s.draw(s.user, n, pixels.data());
        // The encoder may still hold a reference to the last frame; this gives the frame its own
        // buffer before the rows are overwritten.
        if (av_frame_make_writable(w.bgra) < 0) return false;
        // Frame rows are aligned, so each row takes whole 32-bit pixels.
        for (int32_t y = 0; y < s.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(w.bgra->data[0] + int64_t{y} * w.bgra->linesize[0]);
            const uint32_t* from = pixels.data() + size_t(y) * size_t(s.width);
            // Sets the alpha byte to opaque. On a little-endian machine 0xFFRRGGBB lies in memory
            // as blue, green, red, alpha, which is what BGRA asks for.
            for (int32_t x = 0; x < s.width; ++x) row[x] = from[x] | 0xFF000000u;
        }
        AVFrame* send = w.bgra;
        if (!raw) {
            if (av_frame_make_writable(w.coded) < 0) return false;
            sws_scale(w.sws, w.bgra->data, w.bgra->linesize, 0, s.height, w.coded->data, w.coded->linesize);
            send = w.coded;
        }
        send->pts = n;
        if (!write_packets(w, w.video, w.vstream, send)) return false;
    }
    return write_packets(w, w.video, w.vstream, nullptr);
}

bool encode_tone(Writer& w, double seconds) {
    AVCodecContext* c = w.audio;
    // PCM encoders report a frame size of 0, as they take any number of samples.
    const int32_t block = c->frame_size > 0 ? c->frame_size : 1024;
    // Half a second is 22050 samples: 21 blocks of 1024 and a last one of 546.
    const int64_t total = std::llround(seconds * c->sample_rate);
    AVFrame* frame = av_frame_alloc();
    if (!frame) return false;
    bool ok = true;
    for (int64_t at = 0; at < total && ok; at += block) {
        const int32_t n = int32_t(std::min<int64_t>(block, total - at));
        // av_frame_unref at the end of each pass resets these fields, so they are set again for
        // every block.
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        frame->nb_samples = n;
        if (av_frame_get_buffer(frame, 0) < 0) {
            ok = false;
            break;
        }
        auto* out = reinterpret_cast<int16_t*>(frame->data[0]);
        // The phase comes from the absolute sample number at + i, so the wave runs on without a
        // click between blocks. The peak of 16383 is half of full scale.
        for (int32_t i = 0; i < n; ++i)
            out[i] =
                int16_t(std::lround(16383.0 * std::sin(2 * M_PI * 440.0 * double(at + i) / c->sample_rate)));
        // The audio time base is 1/44100, so timestamps count samples.
        frame->pts = at;
        ok = write_packets(w, c, w.astream, frame);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    return ok && write_packets(w, c, w.astream, nullptr);
}

} // namespace

bool avi_write_file(const char* path, const AviWriteSpec& s, std::string* error) {
    av_log_quiet();
    const bool video = s.frames > 0 && s.draw;
    const bool raw = std::strcmp(s.encoder, "rawvideo") == 0;
    if (video && (s.width <= 0 || s.height <= 0 || s.rate <= 0 || s.scale <= 0))
        return fail(error, "impossible frame size or rate");
    // Declared before the first libav call, so each return below frees whatever has been opened by
    // then.
    Writer w;
    // The format is named outright, so the path's extension does not matter.
    if (avformat_alloc_output_context2(&w.format, nullptr, "avi", path) < 0)
        return fail(error, "no AVI muxer");
    if (video && !open_video(w, s, raw)) return fail(error, "the video encoder does not open");
    if (s.tone_seconds > 0 && !open_audio(w)) return fail(error, "the sound encoder does not open");
    if (avio_open(&w.format->pb, path, AVIO_FLAG_WRITE) < 0) return fail(error, "the file cannot be written");
    if (avformat_write_header(w.format, nullptr) < 0) return fail(error, "the header cannot be written");
    if (video && !encode_frames(w, s, raw)) return fail(error, "encoding a frame failed");
    if (s.tone_seconds > 0 && !encode_tone(w, s.tone_seconds))
        return fail(error, "encoding the sound failed");
    if (av_write_trailer(w.format) < 0) return fail(error, "the index cannot be written");
    return true;
}

} // namespace tv
