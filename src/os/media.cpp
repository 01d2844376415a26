/*
 * Keeps decoded sounds in a fixed table of players and plays them through streams of the sound
 * output. Opening decodes the file and fills a free slot; the stream follows at the first run. A
 * handle joins slot and generation, so one kept after closing finds no player. The lock guards the
 * table, and the helpers ending in _locked expect it to be held.
 */
#include "os/media.h"

#include <mutex>
#include <vector>

#include "os/audio.h"
#include "os/audio_decode.h"

namespace tv {

namespace {

constexpr int MEDIA_PLAYER_SLOTS = 72;

struct MediaPlayer {
    uint32_t gen = 0; // 0: slot free
    std::vector<int16_t> pcm;
    AudioHandle stream = 0; // made at the first run; a stream the output dropped is made again
};

std::mutex LOCK;
MediaPlayer PLAYERS[MEDIA_PLAYER_SLOTS];
uint32_t NEXT_GEN = 1;

// The low byte is the slot plus one, the upper 24 bits the generation: slot 0 at generation 1
// gives 0x101. A low byte of 0 wraps to a huge slot and fails the range check.
MediaPlayer* find_locked(MediaHandle h) {
    uint32_t slot = (h & 0xFF) - 1;
    if (h == 0 || slot >= MEDIA_PLAYER_SLOTS) return nullptr;
    MediaPlayer& p = PLAYERS[slot];
    return p.gen && p.gen == (h >> 8) ? &p : nullptr;
}

// The player's stream in the running output, made when it has none there.
AudioHandle stream_locked(MediaPlayer& p) {
    if (p.stream && audio_channel_get_length(p.stream) >= 0) return p.stream;
    p.stream = audio_stream_create_pcm(p.pcm.data(), p.pcm.size() / 2, 0);
    return p.stream;
}

} // namespace

MediaHandle media_player_open(const char* path, std::string* error) {
    std::vector<int16_t> pcm;
    std::string reason;
    // Decoding runs before the lock is taken, so a long file does not hold up the other players.
    if (!path || !audio_decode_file(path, &pcm, &reason)) {
        if (error) *error = path ? reason : "no path";
        return 0;
    }
    std::lock_guard<std::mutex> hold(LOCK);
    for (int slot = 0; slot < MEDIA_PLAYER_SLOTS; ++slot) {
        MediaPlayer& p = PLAYERS[slot];
        if (p.gen) continue;
        p.gen = NEXT_GEN;
        // Goes from 0xFFFFFF back to 1, skipping 0, which marks a free slot.
        NEXT_GEN = NEXT_GEN % 0xFFFFFF + 1;
        p.pcm = std::move(pcm);
        p.stream = 0;
        return (p.gen << 8) | uint32_t(slot + 1);
    }
    if (error) *error = "more than " + std::to_string(MEDIA_PLAYER_SLOTS) + " open media players";
    return 0;
}

bool media_player_run(MediaHandle player) {
    std::lock_guard<std::mutex> hold(LOCK);
    MediaPlayer* p = find_locked(player);
    AudioHandle stream = p ? stream_locked(*p) : 0;
    return stream && audio_channel_play(stream, false);
}

bool media_player_stop(MediaHandle player) {
    std::lock_guard<std::mutex> hold(LOCK);
    MediaPlayer* p = find_locked(player);
    if (!p) return false;
    if (p->stream) audio_channel_stop(p->stream);
    return true;
}

bool media_player_playing(MediaHandle player) {
    std::lock_guard<std::mutex> hold(LOCK);
    MediaPlayer* p = find_locked(player);
    return p && p->stream && audio_channel_is_playing(p->stream);
}

int64_t media_player_position(MediaHandle player) {
    std::lock_guard<std::mutex> hold(LOCK);
    MediaPlayer* p = find_locked(player);
    if (!p) return -1;
    const int64_t at = p->stream ? audio_channel_get_position(p->stream) : 0;
    // A negative position from the stream reads as 0, since -1 is kept for an unknown handle.
    return at < 0 ? 0 : at;
}

void media_player_close(MediaHandle player) {
    std::lock_guard<std::mutex> hold(LOCK);
    MediaPlayer* p = find_locked(player);
    if (!p) return;
    if (p->stream) audio_stream_free(p->stream);
    *p = MediaPlayer{};
}

} // namespace tv
