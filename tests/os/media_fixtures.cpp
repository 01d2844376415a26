#include "os/media_fixtures.h"

#include "os/audio_encode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tv::test {

namespace {

struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* vstream = nullptr;
    AVStream* astream = nullptr;
    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

bool write_packets(Writer& w, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    for (;;) {
        int r = avcodec_receive_packet(codec, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(w.format, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

AVCodecContext* open_audio(Writer& w, const char* encoder_name, int32_t rate, int32_t channels) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoder_name);
    if (!encoder) return nullptr;
    w.astream = avformat_new_stream(w.format, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(encoder);
    c->sample_rate = rate;
    av_channel_layout_default(&c->ch_layout, channels);
    c->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = encoder->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_S16) c->sample_fmt = *f;
    c->bit_rate = 128000;
    c->time_base = AVRational{1, rate};
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, encoder, nullptr) < 0) {
        avcodec_free_context(&c);
        return nullptr;
    }
    avcodec_parameters_from_context(w.astream->codecpar, c);
    w.astream->time_base = c->time_base;
    return c;
}

// Encodes seconds of a sine tone into the audio stream.
bool encode_tone(Writer& w, double seconds, double tone_hz, double amplitude) {
    AVCodecContext* c = w.audio;
    int frame_size = c->frame_size > 0 ? c->frame_size : 1024;
    int64_t total = std::llround(seconds * c->sample_rate);
    AVFrame* frame = av_frame_alloc();
    frame->format = c->sample_fmt;
    frame->sample_rate = c->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    bool ok = true;
    for (int64_t at = 0; at < total && ok; at += frame_size) {
        int n = int(std::min<int64_t>(frame_size, total - at));
        frame->nb_samples = c->frame_size > 0 ? frame_size : n;
        av_frame_get_buffer(frame, 0);
        av_frame_make_writable(frame);
        bool planar = av_sample_fmt_is_planar(c->sample_fmt);
        int ch = c->ch_layout.nb_channels;
        for (int i = 0; i < frame->nb_samples; ++i) {
            double t = double(at + i) / c->sample_rate;
            int16_t v =
                i < n ? int16_t(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * tone_hz * t))) : 0;
            for (int k = 0; k < ch; ++k) {
                if (planar)
                    reinterpret_cast<int16_t*>(frame->data[k])[i] = v;
                else
                    reinterpret_cast<int16_t*>(frame->data[0])[i * ch + k] = v;
            }
        }
        frame->pts = at;
        ok = write_packets(w, c, w.astream, frame);
        av_frame_unref(frame);
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    }
    av_frame_free(&frame);
    return ok && write_packets(w, c, w.astream, nullptr);
}

bool open_output(Writer& w, const std::string& path, const char* format_name) {
    if (avformat_alloc_output_context2(&w.format, nullptr, format_name, path.c_str()) < 0) return false;
    return true;
}

bool finish(Writer& w, const std::string& path) {
    if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    return avformat_write_header(w.format, nullptr) >= 0;
}

} // namespace

bool write_tone_file(const std::string& path, const char* encoder, double seconds, int32_t rate,
                     int32_t channels, double tone_hz, double amplitude) {
    // Through the engine's own encoder, which the default show's music is written with.
    int64_t frames = std::llround(seconds * rate);
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int64_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        int16_t v = int16_t(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * tone_hz * t)));
        for (int32_t k = 0; k < channels; ++k) samples[size_t(i) * size_t(channels) + size_t(k)] = v;
    }
    AudioEncodeSpec spec{encoder, rate, channels, 128000, -1};
    std::string error;
    return audio_encode_file(path.c_str(), spec, samples.data(), frames, &error);
}

uint32_t avi_fixture_pixel(const AviFixture& f, int32_t frame, int32_t x, int32_t y) {
    uint32_t c = f.colours[size_t(frame)];
    if (std::string(f.encoder) == "rawvideo") c ^= uint32_t(x + 16 * y);
    return c & 0xFFFFFF;
}

bool write_avi(const std::string& path, const AviFixture& f) {
    av_log_set_level(AV_LOG_ERROR);
    Writer w;
    if (!open_output(w, path, "avi")) return false;
    bool raw = std::string(f.encoder) == "rawvideo";
    if (f.with_video) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(f.encoder);
        if (!encoder) return false;
        w.vstream = avformat_new_stream(w.format, nullptr);
        w.video = avcodec_alloc_context3(encoder);
        w.video->width = f.width;
        w.video->height = f.height;
        w.video->time_base = AVRational{f.scale, f.rate};
        w.video->framerate = AVRational{f.rate, f.scale};
        w.video->pix_fmt = raw ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUVJ444P;
        w.video->qmin = w.video->qmax = 1;
        w.video->global_quality = FF_QP2LAMBDA;
        w.video->flags |= AV_CODEC_FLAG_QSCALE;
        if (avcodec_open2(w.video, encoder, nullptr) < 0) return false;
        avcodec_parameters_from_context(w.vstream->codecpar, w.video);
        w.vstream->time_base = w.video->time_base;
        w.vstream->avg_frame_rate = w.video->framerate;
    }
    if (f.with_audio) {
        w.audio = open_audio(w, "pcm_s16le", 44100, 1);
        if (!w.audio) return false;
    }
    if (!finish(w, path)) return false;
    if (f.with_video) {
        AVFrame* bgra = av_frame_alloc();
        bgra->format = AV_PIX_FMT_BGRA;
        bgra->width = f.width;
        bgra->height = f.height;
        av_frame_get_buffer(bgra, 0);
        AVFrame* out = av_frame_alloc();
        out->format = w.video->pix_fmt;
        out->width = f.width;
        out->height = f.height;
        av_frame_get_buffer(out, 0);
        SwsContext* sws = sws_getContext(f.width, f.height, AV_PIX_FMT_BGRA, f.width, f.height,
                                         w.video->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
        for (size_t i = 0; i < f.colours.size(); ++i) {
            av_frame_make_writable(bgra);
            for (int32_t y = 0; y < f.height; ++y)
                for (int32_t x = 0; x < f.width; ++x) {
                    uint32_t p = avi_fixture_pixel(f, int32_t(i), x, y) | 0xFF000000u;
                    std::memcpy(bgra->data[0] + y * bgra->linesize[0] + 4 * x, &p, 4);
                }
            AVFrame* send = bgra;
            if (!raw) {
                av_frame_make_writable(out);
                sws_scale(sws, bgra->data, bgra->linesize, 0, f.height, out->data, out->linesize);
                send = out;
            }
            send->pts = int64_t(i);
            if (!write_packets(w, w.video, w.vstream, send)) return false;
        }
        sws_freeContext(sws);
        av_frame_free(&bgra);
        av_frame_free(&out);
        if (!write_packets(w, w.video, w.vstream, nullptr)) return false;
    }
    if (f.with_audio && !encode_tone(w, 0.2, 440, 0.5)) return false;
    return av_write_trailer(w.format) >= 0;
}

TempDir::TempDir() {
    char pattern[] = "/tmp/tv_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
}

} // namespace tv::test
