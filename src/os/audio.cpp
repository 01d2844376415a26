/*
 * Plays sounds through an SDL output device and records from an SDL capture device. A file is
 * decoded whole, or taken from a small store of decoded files, and becomes a stream in a fixed
 * slot; audio_render mixes the playing streams whenever the device asks for samples. Recorded
 * buffers go through audio_record_feed to the caller's function and into a ring that the spectrum
 * is computed from. Each side has a setup lock for opening and closing and a second lock for the
 * data its callback shares, and the setup lock is taken first. Both sides can also run without a
 * device.
 */
#include "os/audio.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.h"
#include "os/audio_decode.h"
#include "os/spectrum.h"

namespace tv {

namespace {

// The slot number plus 1 is stored in a handle's low byte, so this must stay at 255 or less.
constexpr int AUDIO_STREAM_SLOTS = 64;
// Set in recording handles and clear in stream handles, so the two kinds cannot be confused.
constexpr uint32_t AUDIO_RECORD_BIT = 0x80000000u;
// Generations have 23 bits: shifted left by 8 they fill bits 8..30 and leave the recording bit
// clear.
constexpr uint32_t AUDIO_GEN_MASK = 0x7FFFFFu;

using Samples = std::shared_ptr<const std::vector<int16_t>>;

// One slot of the output. The generation tells a reused slot from the stream that held it before,
// so an old handle stops matching.
struct AudioStream {
    uint32_t gen = 0;   // 0: slot free
    Samples pcm;        // interleaved stereo; shared with the decoded-file store
    uint64_t frame = 0; // next frame to play
    bool playing = false;
    uint32_t flags = 0;
    // Volume is a percentage 0..100; pan runs from -100, left only, to 100, right only.
    int32_t volume = 100;
    int32_t pan = 0;
};

struct AudioOutput {
    std::mutex lock; // guards everything below; the mixer takes it for each device buffer
    bool init = false;
    bool sdl = false;
    SDL_AudioDeviceID device = 0;
    int32_t master = 100;
    // Starts at 1 because 0 marks a free slot. audio_free leaves it alone, so handles from before
    // a restart do not match the new streams.
    uint32_t next_gen = 1;
    AudioStream streams[AUDIO_STREAM_SLOTS];
    std::vector<int32_t> mix;
};

struct AudioRecord {
    // Opening and closing state, under REC_SETUP.
    bool init = false;
    bool sdl = false;
    int32_t device_index = -1; // -1 default, -2 no device
    SDL_AudioDeviceID device = 0;
    std::mutex lock; // guards the callback's fields below
    // Atomic because the capture callback and the stop and playing queries read it without the
    // lock.
    std::atomic<AudioHandle> handle{0};
    uint32_t next_gen = 1;
    AudioRecordProc proc = nullptr;
    void* user = nullptr;
    int32_t channels = 1;
    std::atomic<bool> running{false};
    std::mutex callback_lock; // held while the callback runs, so a stop can wait for it
    // The newest samples as mono; ring_pos is the next place to write and so also the oldest
    // sample.
    int16_t ring[SPECTRUM_SAMPLES] = {};
    int32_t ring_pos = 0;
};

AudioOutput OUT;
AudioRecord REC;
// Serialise opening and closing; never taken by the SDL callbacks, so SDL may be called under them.
std::mutex OUT_SETUP;
std::mutex REC_SETUP;

// The caller must hold OUT.lock, also for as long as it uses the pointer. Handle 0x305 means slot
// 4 with generation 3; a low byte of 0 wraps to a huge slot number and is refused by the range
// check.
AudioStream* audio_find(AudioHandle h) {
    if (h == 0 || (h & AUDIO_RECORD_BIT)) return nullptr;
    uint32_t slot = (h & 0xFF) - 1;
    if (slot >= AUDIO_STREAM_SLOTS) return nullptr;
    AudioStream& s = OUT.streams[slot];
    return s.gen != 0 && s.gen == (h >> 8) ? &s : nullptr;
}

uint64_t stream_frames(const AudioStream& s) {
    return s.pcm ? s.pcm->size() / 2 : 0;
}

// Files decoded before, kept while the file stays as it was (same size and change time): a show
// that plays its music again (a "music" event, a jump back to its start) has it at once instead of
// decoding the whole file anew on the engine thread, which takes longer than several frames.
struct DecodedFile {
    std::string path;
    int64_t size;
    int64_t changed_ns;
    Samples pcm;
    uint64_t used; // for dropping the one used longest ago
};
constexpr size_t DECODED_KEEP = 4;                       // files at most
constexpr size_t DECODED_KEEP_BYTES = size_t{256} << 20; // samples kept in all at most
std::mutex DECODED_LOCK;
std::vector<DecodedFile> DECODED;
uint64_t DECODED_USES = 0;

// Returns null when decoding fails. The result is shared, so dropping a store entry does not take
// the samples from a stream that still plays them.
Samples decoded_file(const char* path, std::string* error) {
    struct stat st {};
    // What is not a regular file, or cannot be examined, is still handed to the decoder, but its
    // result is not stored.
    const bool known = ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
    const int64_t changed = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (known) {
        std::lock_guard<std::mutex> hold(DECODED_LOCK);
        for (DecodedFile& f : DECODED)
            if (f.path == path && f.size == st.st_size && f.changed_ns == changed) {
                f.used = ++DECODED_USES;
                return f.pcm;
            }
    }
    // Decoding runs without the lock, so other threads can use the store meanwhile.
    auto pcm = std::make_shared<std::vector<int16_t>>();
    if (!audio_decode_file(path, pcm.get(), error)) return nullptr;
    if (!known) return pcm;
    const size_t bytes = pcm->size() * sizeof(int16_t);
    std::lock_guard<std::mutex> hold(DECODED_LOCK);
    // Removes the entry of an older state of the file, or one another thread added during the
    // decoding, so a path has one entry at most.
    std::erase_if(DECODED, [path](const DecodedFile& f) { return f.path == path; });
    // A file larger than the whole allowance is returned but not kept; otherwise the loop below
    // would empty the store for nothing.
    if (bytes > DECODED_KEEP_BYTES) return pcm;
    auto kept_bytes = [] {
        size_t total = 0;
        for (const DecodedFile& f : DECODED) total += f.pcm->size() * sizeof(int16_t);
        return total;
    };
    // Drops the entry with the lowest use number until both the count and the bytes leave room for
    // the new one. An empty store ends the loop.
    while (!DECODED.empty() && (DECODED.size() >= DECODED_KEEP || kept_bytes() + bytes > DECODED_KEEP_BYTES))
        DECODED.erase(
            std::min_element(DECODED.begin(), DECODED.end(),
                             [](const DecodedFile& a, const DecodedFile& b) { return a.used < b.used; }));
    DECODED.push_back({path, int64_t{st.st_size}, changed, pcm, ++DECODED_USES});
    return pcm;
}

} // namespace

void audio_render(int16_t* out, int32_t frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> hold(OUT.lock);
    // The sums are 32-bit: 64 streams at full level reach about 2.1 million, far from overflow,
    // and are cut to 16 bits at the end.
    OUT.mix.assign(size_t(frames) * 2, 0);
    int32_t* acc = OUT.mix.data();
    for (AudioStream& s : OUT.streams) {
        if (!s.gen || !s.playing) continue;
        const int16_t* pcm = s.pcm ? s.pcm->data() : nullptr;
        uint64_t count = s.pcm ? s.pcm->size() / 2 : 0;
        // Stream volume and master volume multiply: 50 and 50 give a gain of 0.25.
        float gain = s.volume / 100.0f * (OUT.master / 100.0f);
        // Pan lowers the opposite side and leaves the other at full gain: pan 40 gives left 0.6
        // and right 1.0 of the gain.
        float left = s.pan > 0 ? gain * (100 - s.pan) / 100.0f : gain;
        float right = s.pan < 0 ? gain * (100 + s.pan) / 100.0f : gain;
        for (int i = 0; i < frames; ++i) {
            // Tested before each read, so a loop continues at frame 0 within the same buffer. The
            // count of 0 is checked as well, because a looping empty stream would otherwise read a
            // sample that is not there.
            if (s.frame >= count) {
                if (!(s.flags & AUDIO_SAMPLE_LOOP) || count == 0) {
                    // The position stays at the end, from where audio_channel_play starts over.
                    s.frame = count;
                    s.playing = false;
                    break;
                }
                s.frame = 0;
            }
            acc[2 * i] += static_cast<int32_t>(pcm[2 * s.frame] * left);
            acc[2 * i + 1] += static_cast<int32_t>(pcm[2 * s.frame + 1] * right);
            ++s.frame;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

namespace {

// SDL gives the length in bytes, the mixer wants frames.
void audio_output_callback(void*, Uint8* stream, int len) {
    audio_render(reinterpret_cast<int16_t*>(stream), len / AUDIO_FRAME_BYTES);
}

// Passes the current handle, which audio_record_feed checks again under its lock.
void audio_capture_callback(void*, Uint8* stream, int len) {
    AudioHandle h = REC.handle;
    audio_record_feed(h, stream, static_cast<uint32_t>(len));
}

// The device name for a list index, or null for the default device.
const char* audio_device_name(int32_t index, int capture) {
    if (index < 0) return nullptr;
    return SDL_GetAudioDeviceName(index, capture);
}

} // namespace

// Device 0 starts the output without SDL, so nothing plays by itself but streams can be made and
// audio_render can be called. Device 1 is the system's default, and from 2 on the number less 2 is
// SDL's list index: 3 opens index 1. Returns false when the output is already started.
bool audio_init(int32_t device) {
    std::lock_guard<std::mutex> setup(OUT_SETUP);
    // audio_is_init takes OUT.lock itself, so that lock must not be held here.
    if (audio_is_init()) return false;
    if (device == 0) {
        std::lock_guard<std::mutex> hold(OUT.lock);
        OUT.init = true;
        return true;
    }
    // SDL is called without OUT.lock held: SDL holds its device lock while the mix takes OUT.lock.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound output: %s", SDL_GetError());
        return false;
    }
    const char* name = nullptr;
    if (device > 1) {
        name = audio_device_name(device - 2, 0);
        if (!name) {
            log("sound output: no device %d", device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_output_callback;
    // The last 0 allows no change of format, so SDL converts where needed and the callback gets
    // the 16-bit stereo it was written for.
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (!opened) {
        log("sound output: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(OUT.lock);
        OUT.device = opened;
        OUT.sdl = true;
        OUT.init = true;
    }
    // SDL opens a device paused; this starts the callbacks, after the state above is in place.
    SDL_PauseAudioDevice(opened, 0);
    return true;
}

// Frees the streams and the decoded files as well, and puts the master volume back to 100. Calling
// it with the output not started is harmless.
void audio_free() {
    std::lock_guard<std::mutex> setup(OUT_SETUP);
    SDL_AudioDeviceID device;
    bool sdl;
    {
        // The device is taken out of the shared state under the lock, then closed without it.
        std::lock_guard<std::mutex> hold(OUT.lock);
        device = OUT.device;
        sdl = OUT.sdl;
        OUT.device = 0;
        OUT.sdl = false;
    }
    // Closing waits for a running mix, so it happens outside the lock the mix takes.
    if (device) SDL_CloseAudioDevice(device);
    // Balances the SDL_InitSubSystem call of audio_init; a start with device 0 made none.
    if (sdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> hold(OUT.lock);
    for (AudioStream& s : OUT.streams) s = AudioStream{};
    OUT.init = false;
    OUT.master = 100;
    std::lock_guard<std::mutex> files(DECODED_LOCK);
    DECODED.clear();
}

bool audio_is_init() {
    std::lock_guard<std::mutex> hold(OUT.lock);
    return OUT.init;
}

// A volume outside 0..100 is refused, not clamped.
bool audio_set_volume(int32_t volume) {
    if (volume < 0 || volume > 100) return false;
    std::lock_guard<std::mutex> hold(OUT.lock);
    if (!OUT.init) return false;
    OUT.master = volume;
    return true;
}

int32_t audio_get_volume() {
    std::lock_guard<std::mutex> hold(OUT.lock);
    return OUT.init ? OUT.master : -1;
}

namespace {
// A free slot holding the samples as a stopped stream, or 0 when every slot is taken.
AudioHandle audio_stream_add(Samples pcm, uint32_t flags, std::string& error) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    // Checked again under the lock, since the output may have been freed while a file was being
    // decoded.
    if (!OUT.init) return 0;
    for (int slot = 0; slot < AUDIO_STREAM_SLOTS; ++slot) {
        AudioStream& s = OUT.streams[slot];
        if (s.gen) continue;
        s = AudioStream{};
        s.gen = OUT.next_gen;
        // Counts 1..0x7FFFFF and then returns to 1, so the free mark 0 is not handed out.
        OUT.next_gen = OUT.next_gen % AUDIO_GEN_MASK + 1;
        s.pcm = std::move(pcm);
        s.flags = flags & AUDIO_SAMPLE_LOOP;
        // Generation 3 in slot 4 gives 0x300 | 5 = 0x305. The plus 1 keeps the low byte from being
        // 0.
        return (s.gen << 8) | uint32_t(slot + 1);
    }
    log("sound output: more than %d streams", AUDIO_STREAM_SLOTS);
    error = "too many streams";
    return 0;
}
} // namespace

// Decoding happens on the calling thread before OUT.lock is taken for the new stream, so the mix
// goes on meanwhile. The stream starts out stopped.
AudioHandle audio_stream_create_file(const char* path, uint32_t flags, std::string* why) {
    std::string ignored;
    std::string& error = why ? *why : ignored;
    if (!audio_is_init() || !path) {
        error = "the sound output is not started";
        return 0;
    }
    Samples pcm = decoded_file(path, &error);
    if (!pcm) return 0;
    return audio_stream_add(std::move(pcm), flags, error);
}

// The samples are copied, so the caller may release its buffer afterwards. They are interleaved
// stereo, two values per frame; a null pointer is accepted for 0 frames and gives an empty stream.
AudioHandle audio_stream_create_pcm(const int16_t* samples, uint64_t frames, uint32_t flags) {
    if (!samples && frames > 0) return 0;
    std::string ignored;
    return audio_stream_add(std::make_shared<const std::vector<int16_t>>(samples, samples + frames * 2),
                            flags, ignored);
}

// Clearing the slot also sets its generation to 0, which makes the handle invalid and the slot
// free for the next stream.
bool audio_stream_free(AudioHandle stream) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    *s = AudioStream{};
    return true;
}

bool audio_channel_play(AudioHandle stream, bool restart) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    // Without restart a stopped stream goes on where it was, but one at its end begins again.
    if (restart || s->frame >= stream_frames(*s)) s->frame = 0;
    s->playing = true;
    return true;
}

// A stopped stream keeps its position. For a recording this must not be called from inside the
// recording function, because audio_record_feed holds callback_lock during that call; returning
// false from the function ends the recording there.
bool audio_channel_stop(AudioHandle stream) {
    if (stream && stream == REC.handle) {
        // Cleared before the wait, so a buffer arriving later is dropped and no further call to
        // the function begins.
        REC.running = false;
        std::lock_guard<std::mutex> wait(REC.callback_lock); // a callback under way ends first
        return true;
    }
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    s->playing = false;
    return true;
}

bool audio_channel_is_playing(AudioHandle stream) {
    if (stream && stream == REC.handle) return REC.running;
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    return s && s->playing;
}

bool audio_channel_set_position(AudioHandle stream, uint64_t byte) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    // Rounds down to a whole frame, so left and right cannot be swapped. A position at or past the
    // end is refused, and an empty stream therefore accepts none.
    uint64_t frame = byte / AUDIO_FRAME_BYTES;
    if (frame >= stream_frames(*s)) return false;
    s->frame = frame;
    return true;
}

int64_t audio_channel_get_position(AudioHandle stream) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    return s ? int64_t(s->frame * AUDIO_FRAME_BYTES) : -1;
}

int64_t audio_channel_get_length(AudioHandle stream) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    return s ? int64_t(stream_frames(*s) * AUDIO_FRAME_BYTES) : -1;
}

// Returns the flags after the change, or -1 for an unknown handle. Only the loop flag can be
// changed; a mask of 0 just reads.
int64_t audio_channel_flags(AudioHandle stream, uint32_t flags, uint32_t mask) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return -1;
    mask &= AUDIO_SAMPLE_LOOP;
    s->flags = (s->flags & ~mask) | (flags & mask);
    return s->flags;
}

// The values are checked before anything is stored, so a refused call changes nothing. The KEEP
// constants leave a value as it is, and no real change of frequency is accepted.
bool audio_channel_set_attributes(AudioHandle stream, int32_t freq, int32_t volume, int32_t pan) {
    if (freq != AUDIO_KEEP_FREQ && freq != 0) return false;
    if (volume != AUDIO_KEEP_VOLUME && (volume < 0 || volume > 100)) return false;
    if (pan != AUDIO_KEEP_PAN && (pan < -100 || pan > 100)) return false;
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    if (volume != AUDIO_KEEP_VOLUME) s->volume = volume;
    if (pan != AUDIO_KEEP_PAN) s->pan = pan;
    return true;
}

bool audio_channel_get_attributes(AudioHandle stream, int32_t* volume, int32_t* pan) {
    std::lock_guard<std::mutex> hold(OUT.lock);
    AudioStream* s = audio_find(stream);
    if (!s) return false;
    if (volume) *volume = s->volume;
    if (pan) *pan = s->pan;
    return true;
}

// A negative device starts recording without SDL, with samples coming from callers of
// audio_record_feed. Device 0 is the system's default, and from 1 on the number less 1 is SDL's
// list index.
bool audio_record_init(int32_t device) {
    std::lock_guard<std::mutex> setup(REC_SETUP);
    if (REC.init) return false;
    if (device < 0) {
        REC.init = true;
        REC.device_index = -2;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound recording: %s", SDL_GetError());
        return false;
    }
    if (device > 0 && !audio_device_name(device - 1, 1)) {
        log("sound recording: no device %d", device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    REC.sdl = true;
    REC.init = true;
    REC.device_index = device > 0 ? device - 1 : -1;
    return true;
}

// Returns the recording's handle, or 0 on failure. One recording exists at a time. After a stop an
// opened device still counts as in use, so audio_record_free and audio_record_init must come
// before the next start; without a device a stop is enough.
AudioHandle audio_record_start(int32_t freq, int32_t channels, AudioRecordProc proc, void* user) {
    std::lock_guard<std::mutex> setup(REC_SETUP);
    if (!REC.init || REC.device || REC.running || !proc || freq <= 0 || channels < 1 || channels > 2)
        return 0;
    AudioHandle handle;
    {
        std::lock_guard<std::mutex> hold(REC.lock);
        REC.proc = proc;
        REC.user = user;
        REC.channels = channels;
        // Clears the samples of an earlier recording, so they do not show up in the new spectrum.
        std::memset(REC.ring, 0, sizeof REC.ring);
        REC.ring_pos = 0;
        handle = AUDIO_RECORD_BIT | REC.next_gen;
        REC.next_gen = REC.next_gen % AUDIO_GEN_MASK + 1;
        REC.handle = handle;
    }
    if (REC.device_index == -2) {
        REC.running = true;
        return handle;
    }
    // SDL is called without REC.lock held: SDL holds its device lock while the callback takes it.
    SDL_AudioSpec want{}, have{};
    want.freq = freq;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = audio_capture_callback;
    SDL_AudioDeviceID opened =
        SDL_OpenAudioDevice(audio_device_name(REC.device_index, 1), 1, &want, &have, 0);
    if (!opened) {
        log("sound recording: %s", SDL_GetError());
        // Takes back the handle set above, so it matches no recording.
        REC.handle = 0;
        return 0;
    }
    REC.device = opened;
    // Set before the device is let go, because audio_record_feed drops buffers while this is
    // false.
    REC.running = true;
    SDL_PauseAudioDevice(opened, 0);
    return handle;
}

// Stops the recording, closes the device and undoes audio_record_init. REC.lock is taken after the
// closing, since a callback still running may need it to finish.
void audio_record_free() {
    std::lock_guard<std::mutex> setup(REC_SETUP);
    REC.running = false;
    SDL_AudioDeviceID device = REC.device;
    REC.device = 0;
    // Closing waits for a running callback.
    if (device) SDL_CloseAudioDevice(device);
    if (REC.sdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    REC.sdl = false;
    REC.init = false;
    std::lock_guard<std::mutex> hold(REC.lock);
    REC.handle = 0;
    REC.proc = nullptr;
}

// Takes a buffer of 16-bit samples from the capture callback or, without a device, from a caller.
// callback_lock is held from start to end and taken before REC.lock. A buffer for another handle
// or a stopped recording is dropped.
void audio_record_feed(AudioHandle record, const void* buffer, uint32_t length) {
    std::lock_guard<std::mutex> in_callback(REC.callback_lock);
    AudioRecordProc proc;
    void* user;
    {
        std::lock_guard<std::mutex> hold(REC.lock);
        if (!REC.running || record == 0 || record != REC.handle) return;
        // Copied so that the function can be called after REC.lock is released; it may then ask
        // for the spectrum, which takes that lock.
        proc = REC.proc;
        user = REC.user;
        // Keep the newest 1024 samples (channels averaged) for the spectrum.
        int32_t frame_bytes = 2 * REC.channels;
        // An incomplete frame at the end is left out of the ring: 10 bytes of stereo give 2
        // frames. The function below still gets the full length.
        uint32_t frames = length / uint32_t(frame_bytes);
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        for (uint32_t i = 0; i < frames; ++i) {
            int32_t sum = 0;
            for (int32_t c = 0; c < REC.channels; ++c) {
                int16_t v;
                // memcpy reads the sample whatever the buffer's alignment.
                std::memcpy(&v, bytes + size_t(i) * frame_bytes + 2 * c, 2);
                sum += v;
            }
            REC.ring[REC.ring_pos] = static_cast<int16_t>(sum / REC.channels);
            REC.ring_pos = (REC.ring_pos + 1) % SPECTRUM_SAMPLES;
        }
    }
    // A false result ends the recording but leaves the device open until audio_record_free.
    if (!proc(record, buffer, length, user)) REC.running = false;
}

// Works for the running recording's handle; for others it returns false and leaves out untouched.
// Early in a recording the oldest part of the window is still zeros.
bool audio_channel_get_fft1024(AudioHandle channel, float* out) {
    int16_t linear[SPECTRUM_SAMPLES];
    {
        // The ring is copied out from its oldest sample to its newest, and the lock is released
        // before the spectrum is computed, so the callback waits no longer than the copy takes.
        std::lock_guard<std::mutex> hold(REC.lock);
        if (!REC.running || channel == 0 || channel != REC.handle) return false;
        for (int i = 0; i < SPECTRUM_SAMPLES; ++i)
            linear[i] = REC.ring[(REC.ring_pos + i) % SPECTRUM_SAMPLES];
    }
    spectrum_1024_s16(linear, out);
    return true;
}

} // namespace tv
