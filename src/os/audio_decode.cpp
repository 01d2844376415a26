#include "os/audio_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "os/av_input.h"
#include "os/av_log.h"

namespace tv {

namespace {

const double MONO_TO_STEREO[2] = {1.0, 1.0};

// The sound files a show is handed, each one file of its own (MPEG audio, WAV, Ogg, FLAC, AIFF). No
// container that may name other files (a playlist, a join list, a QuickTime or MP4 file) is read.
constexpr char SOUND_FORMATS[] = "mp3,wav,ogg,flac,aiff";

struct DecodeState {
    AvInput input; // closed last
    AVCodecContext* codec = nullptr;
    SwrContext* resample = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~DecodeState() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resample);
        avcodec_free_context(&codec);
    }
};

// Converts one decoded frame (or, with a null frame, what the resampler still holds) and appends it.
bool audio_decode_append(DecodeState& s, const AVFrame* frame, std::vector<int16_t>* out) {
    int in_count = frame ? frame->nb_samples : 0;
    int room = swr_get_out_samples(s.resample, in_count);
    if (room < 0) return false;
    if (room == 0) return true;
    size_t at = out->size();
    out->resize(at + size_t(room) * 2);
    uint8_t* dest = reinterpret_cast<uint8_t*>(out->data() + at);
    int got = swr_convert(s.resample, &dest, room,
                          frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in_count);
    if (got < 0) {
        out->resize(at);
        return false;
    }
    out->resize(at + size_t(got) * 2);
    return true;
}

bool audio_decode_receive(DecodeState& s, std::vector<int16_t>* out) {
    for (;;) {
        int r = avcodec_receive_frame(s.codec, s.frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        bool ok = audio_decode_append(s, s.frame, out);
        av_frame_unref(s.frame);
        if (!ok) return false;
    }
}

} // namespace

bool audio_decode_file(const char* path, std::vector<int16_t>* out, std::string* error) {
    av_log_quiet();
    out->clear();
    DecodeState s;
    // The decoder reads a checked regular file: a FIFO would hold its open for good, a device its
    // reads.
    const AvInputResult opened = av_input_open(&s.input, path, SOUND_FORMATS);
    if (opened != AvInputResult::OPENED) {
        *error = opened == AvInputResult::REFUSED ? "not a regular file" : "cannot open the file";
        return false;
    }
    if (avformat_find_stream_info(s.input.format, nullptr) < 0) {
        *error = "cannot read the file's streams";
        return false;
    }
    int index = av_find_best_stream(s.input.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        *error = "no sound stream";
        return false;
    }
    AVStream* stream = s.input.format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        *error = "no decoder for the sound";
        return false;
    }
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, stream->codecpar) < 0 ||
        avcodec_open2(s.codec, decoder, nullptr) < 0) {
        *error = "cannot open the sound decoder";
        return false;
    }
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&s.codec->ch_layout, s.codec->ch_layout.nb_channels);
    // A mono file plays at its full level on both sides.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (s.codec->sample_rate <= 0 ||
        swr_alloc_set_opts2(&s.resample, &stereo, AV_SAMPLE_FMT_S16, AUDIO_RATE, &s.codec->ch_layout,
                            s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr) < 0 ||
        (s.codec->ch_layout.nb_channels == 1 && swr_set_matrix(s.resample, MONO_TO_STEREO, 1) < 0) ||
        swr_init(s.resample) < 0) {
        *error = "unsupported sound format";
        return false;
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) {
        *error = "out of memory";
        return false;
    }
    const size_t max_samples = AUDIO_DECODE_MAX_BYTES / 2;
    while (av_read_frame(s.input.format, s.packet) >= 0) {
        bool ok = true;
        if (s.packet->stream_index == index && avcodec_send_packet(s.codec, s.packet) >= 0)
            ok = audio_decode_receive(s, out);
        av_packet_unref(s.packet);
        if (!ok) break; // a damaged tail: keep what decoded
        if (out->size() >= max_samples) break;
    }
    avcodec_send_packet(s.codec, nullptr);
    audio_decode_receive(s, out);
    audio_decode_append(s, nullptr, out);
    if (out->size() > max_samples) out->resize(max_samples);
    out->resize(out->size() & ~size_t{1}); // whole stereo frames
    if (out->empty()) {
        *error = "no sound decoded";
        return false;
    }
    return true;
}

} // namespace tv
