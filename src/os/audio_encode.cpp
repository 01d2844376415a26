/*
 * Encodes a block of 16-bit samples into one audio file, start to finish in a single call. An
 * EncodeState carries the libav objects through every step and releases them on each way out, so a
 * failing step just sets the reason and returns false. The order is fixed: open the encoder,
 * create the file and write its header, send the samples frame by frame, flush the encoder with a
 * null frame, then write the trailer.
 */
#include "os/audio_encode.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "os/av_log.h"

namespace tv {

namespace {

// Owns everything it points to. Members start null and the free calls accept null, so it may be
// destroyed after a partly failed open.
struct EncodeState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~EncodeState() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // The format context does not close a file opened with avio_open, so this must come
            // before the context is freed.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Sends one frame (null: the end) and writes every packet the encoder gives back.
bool encode_send(EncodeState& s, const AVFrame* frame) {
    // One frame in may give no packet or several, so packets are drained until the encoder asks
    // for more input (EAGAIN) or, after the flush, reports its end.
    if (avcodec_send_frame(s.codec, frame) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(s.codec, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // Writing the header may change the stream's time base, so the encoder's 1/rate ticks are
        // converted for each packet.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0) return false;
    }
}

// The encoder's 16-bit sample format, planar or interleaved; none when it takes neither.
AVSampleFormat pick_format(const AVCodec* encoder) {
    if (!encoder->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P) return *f;
    return AV_SAMPLE_FMT_NONE;
}

bool open_encoder(EncodeState& s, const char* path, const AudioEncodeSpec& spec, std::string* error) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(spec.encoder);
    if (!encoder) return *error = std::string("no encoder ") + spec.encoder, false;
    AVSampleFormat format = pick_format(encoder);
    if (format == AV_SAMPLE_FMT_NONE) return *error = "the encoder takes no 16-bit samples", false;
    if (avformat_alloc_output_context2(&s.format, nullptr, nullptr, path) < 0)
        return *error = "no container for this file name", false;
    s.format->flags |= AVFMT_FLAG_BITEXACT;
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    if (!s.stream || !s.codec) return *error = "out of memory", false;
    s.codec->sample_rate = spec.rate;
    av_channel_layout_default(&s.codec->ch_layout, spec.channels);
    s.codec->sample_fmt = format;
    s.codec->bit_rate = spec.bit_rate;
    s.codec->time_base = AVRational{1, spec.rate};
    s.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (spec.effort >= 0) s.codec->compression_level = spec.effort;
    // Such containers keep codec setup data in their header, so the flag must be set before the
    // encoder opens.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s.codec, encoder, nullptr) < 0) return *error = "the encoder does not open", false;
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    s.stream->time_base = s.codec->time_base;
    if (avio_open(&s.format->pb, path, AVIO_FLAG_WRITE) < 0) return *error = "cannot create the file", false;
    if (avformat_write_header(s.format, nullptr) < 0) return *error = "cannot write the file header", false;
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.frame || !s.packet) return *error = "out of memory", false;
    return true;
}

// Fills the frame with count frames of samples from at (the rest of a fixed-size frame silent).
bool fill_frame(EncodeState& s, const int16_t* samples, int64_t at, int count, int size) {
    AVFrame* f = s.frame;
    // Drops the last buffer, which the encoder may still reference; a new one is allocated below
    // rather than overwriting it.
    av_frame_unref(f);
    f->format = s.codec->sample_fmt;
    f->sample_rate = s.codec->sample_rate;
    f->nb_samples = size;
    if (av_channel_layout_copy(&f->ch_layout, &s.codec->ch_layout) < 0) return false;
    if (av_frame_get_buffer(f, 0) < 0) return false;
    int ch = s.codec->ch_layout.nb_channels;
    bool planar = av_sample_fmt_is_planar(s.codec->sample_fmt);
    for (int i = 0; i < size; ++i) {
        for (int k = 0; k < ch; ++k) {
            int16_t v = i < count ? samples[(at + i) * ch + k] : 0;
            if (planar)
                reinterpret_cast<int16_t*>(f->data[k])[i] = v;
            else
                reinterpret_cast<int16_t*>(f->data[0])[i * ch + k] = v;
        }
    }
    // The time base is 1/rate, so the sample frame index is itself the timestamp.
    f->pts = at;
    return true;
}

} // namespace

bool audio_encode_file(const char* path, const AudioEncodeSpec& spec, const int16_t* samples, int64_t frames,
                       std::string* error) {
    av_log_quiet();
    if (spec.channels < 1 || spec.channels > 2 || spec.rate <= 0 || frames < 0)
        return *error = "bad sound format", false;
    EncodeState s;
    if (!open_encoder(s, path, spec, error)) return false;
    bool fixed =
        !(s.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && s.codec->frame_size > 0;
    // With a frame_size of 1152, 3000 frames go out as three full frames, the last holding 696 and
    // 456 silent ones; without a fixed size they go as 1024, 1024 and 952.
    int step = fixed ? s.codec->frame_size : 1024;
    for (int64_t at = 0; at < frames; at += step) {
        int count = int(std::min<int64_t>(step, frames - at));
        if (!fill_frame(s, samples, at, count, fixed ? step : count) || !encode_send(s, s.frame))
            return *error = "encoding failed", false;
    }
    // Encoders may hold samples back, so this must precede the trailer or the end of the sound is
    // lost.
    if (!encode_send(s, nullptr)) return *error = "encoding failed", false;
    if (av_write_trailer(s.format) < 0) return *error = "cannot finish the file", false;
    return true;
}

} // namespace tv
