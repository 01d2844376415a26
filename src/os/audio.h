// The sound layer: output through one SDL audio device, file streams decoded with libav, and recording
// from an SDL capture device with a callback. Streams that play at once are mixed into the output.
//
// Positions and lengths of streams count bytes of 16-bit stereo sound at 44100 Hz (4 bytes a frame),
// whatever the file's own format, because every stream is decoded into that format.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

using AudioHandle = uint32_t; // 0 is no handle

constexpr uint32_t AUDIO_SAMPLE_LOOP = 4; // stream flag: start again at the end
constexpr int32_t AUDIO_KEEP_FREQ = -1;   // attribute values that leave an attribute as it is
constexpr int32_t AUDIO_KEEP_VOLUME = -1;
constexpr int32_t AUDIO_KEEP_PAN = -101;

// Opens the output. Device 0: no output device (streams exist and do not move); 1: the default
// device; n > 1: entry n - 2 of the system's list of output devices. False when it does not open.
bool audio_init(int32_t device);
// Frees every stream and closes the output (a recording has its own audio_record_free).
void audio_free();
bool audio_is_init();
// Master volume 0..100 over every stream.
bool audio_set_volume(int32_t volume);
int32_t audio_get_volume();

// Decodes the whole file into memory; 0 when it does not open or the output is not initialised, with
// the reason in *why when given.
AudioHandle audio_stream_create_file(const char* path, uint32_t flags, std::string* why = nullptr);
// A stream of frames x 2 interleaved samples in the output format, copied; 0 when the output is not
// initialised or every stream slot is taken.
AudioHandle audio_stream_create_pcm(const int16_t* samples, uint64_t frames, uint32_t flags);
bool audio_stream_free(AudioHandle stream);
// Starts (or resumes) a stream; with restart from its beginning.
bool audio_channel_play(AudioHandle stream, bool restart);
// Stops a stream where it is, or a recording.
bool audio_channel_stop(AudioHandle stream);
bool audio_channel_is_playing(AudioHandle stream);
// Byte position, rounded down to a whole frame; false past the end.
bool audio_channel_set_position(AudioHandle stream, uint64_t byte);
int64_t audio_channel_get_position(AudioHandle stream); // -1 for no stream
int64_t audio_channel_get_length(AudioHandle stream);   // -1 for no stream
// Sets the flags in mask to the values in flags; returns the new flags, or -1 for no stream.
int64_t audio_channel_flags(AudioHandle stream, uint32_t flags, uint32_t mask);
// Volume 0..100, pan -100 (left) .. 100 (right); the AUDIO_KEEP_ values leave one alone. The
// playback frequency is always the stream's own: any frequency other than AUDIO_KEEP_FREQ or 0 is
// refused.
bool audio_channel_set_attributes(AudioHandle stream, int32_t freq, int32_t volume, int32_t pan);
bool audio_channel_get_attributes(AudioHandle stream, int32_t* volume, int32_t* pan);
// Mixes the next frames of every playing stream into out (frames x 2 samples) and moves them on:
// the output device's callback, also callable without a device (device 0, tools and tests).
void audio_render(int16_t* out, int32_t frames);

// The recording callback: every captured buffer of 16-bit samples; returns 1 to go on, 0 to stop.
using AudioRecordProc = int (*)(AudioHandle handle, const void* buffer, uint32_t length, void* user);

// Chooses the capture device: 0 the default one, n > 0 entry n - 1 of the system's list, -1 none
// (then only audio_record_feed delivers samples).
bool audio_record_init(int32_t device);
// Starts recording (16-bit, 1 or 2 channels, at freq Hz) into the callback; 0 on failure.
AudioHandle audio_record_start(int32_t freq, int32_t channels, AudioRecordProc proc, void* user);
// Stops the recording; when it returns, the callback runs no more.
void audio_record_free();
// Hands samples to a running recording as if they had been captured (for tools and tests).
void audio_record_feed(AudioHandle record, const void* buffer, uint32_t length);

// The spectrum (os/spectrum.h) of the last 1024 recorded samples, 512 values; false when the handle
// is not a running recording.
bool audio_channel_get_fft1024(AudioHandle channel, float* out);

} // namespace tv
