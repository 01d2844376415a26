// Choosing a clip for a row and letting it go again, and the module's one clip sound.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "base/show_time.h"
#include "mixer/mixer_state.h"
#include "modules/picture/aviplay/aviplay_parts.h"
#include "os/audio.h"
#include "platform/clip_sound.h"

namespace tv {

using namespace aviplay;

namespace {

// The clip sound: one stream for the module, numbered so that a row knows whether the sound that
// plays is the one it started.
std::atomic<AudioHandle> SOUND_STREAM{0};
// Zero means that no sound has been started yet; a row compares its own sound_owner with this
// number.
std::atomic<uint32_t> SOUND_NUMBER{0};
uint32_t SOUND_COUNTER = 0;
// The volume last set from row 0 and from the other rows; -1 sets it again at the next render.
std::atomic<int32_t> VOLUME_CACHE[2] = {-1, -1};

int32_t now_ms() {
    return SHOW_TIME_MS.load();
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

// An exact match on path or name, and the lowest index wins when several clips fit. An except of
// -1 rules no clip out.
int32_t aviplay_find_clip(std::string_view value, int32_t except) {
    if (value.empty()) return -1;
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (i != except && (value == bank.clips[i].path || value == bank.clips[i].name)) return i;
    return -1;
}

// Loop bounds are kept in frames, but a deinterlaced clip's position counts fields, two to a
// frame: loop_start 10 gives position 20.
int32_t aviplay_lo(const AviplayState* st) {
    const bool fields = st->clip >= 0 && bank.clips[st->clip].deinterlace;
    return st->loop_start * (fields ? 2 : 1);
}

int32_t aviplay_hi(const AviplayState* st) {
    const bool fields = st->clip >= 0 && bank.clips[st->clip].deinterlace;
    return st->loop_end * (fields ? 2 : 1);
}

// Another row that opens a sound stores a new number, so the earlier row stops being the owner
// without being told.
bool aviplay_sound_owner(const AviplayState* st) {
    return st->sound_owner != 0 && st->sound_owner == SOUND_NUMBER.load() && SOUND_STREAM.load() != 0;
}

uint32_t aviplay_sound_stream() {
    return SOUND_STREAM.load();
}

void aviplay_sound_free() {
    // The exchange hands the stream to one caller only, so it cannot be freed twice.
    const AudioHandle h = SOUND_STREAM.exchange(0);
    if (!h) return;
    audio_channel_stop(h);
    audio_stream_free(h);
}

void aviplay_sound_open(AviplayState* st, const ClipEntry* clip) {
    aviplay_sound_free(); // the stream it replaces stops first
    st->sound_owner = 0;
    std::string why;
    const AudioHandle h = clip_sound_open(clip->sound, &why);
    if (!h) {
        // Without a sound output (a frame renderer) a sound that is there is no fault of the clip's.
        if (!audio_is_init() && file_exists(clip->sound))
            log("AVIPLAY: %s is not played (the sound output is not started)", clip->sound_path);
        else
            log("!ERROR! Can't play %s sound file", clip->sound_path);
        return;
    }
    audio_channel_play(h, false);
    // Starts at volume 0; aviplay_sound_volume sets the fader's level at the next render.
    audio_channel_set_attributes(h, AUDIO_KEEP_FREQ, 0, AUDIO_KEEP_PAN);
    // Zero stands for "no sound", so a counter that wraps round to 0 is stepped on to 1.
    st->sound_owner = ++SOUND_COUNTER == 0 ? ++SOUND_COUNTER : SOUND_COUNTER;
    // The number goes in before the stream; the other way round, the previous owner would briefly
    // pass as owner of the new stream.
    SOUND_NUMBER.store(st->sound_owner);
    SOUND_STREAM.store(h);
}

void aviplay_sound_restart(const AviplayState* st) {
    if (!aviplay_sound_owner(st)) return;
    const AudioHandle h = SOUND_STREAM.load();
    const int64_t bytes = audio_channel_get_length(h);
    if (bytes <= 0 || st->length <= 1) return;
    // The sound follows the clip's frames (a deinterlaced clip's position counts fields).
    const int64_t frame = st->clip >= 0 && bank.clips[st->clip].deinterlace ? st->position / 2 : st->position;
    // With 1000000 bytes, a length of 101 and frame 50 this gives 1000000 * 50 / 100 = 500000. The
    // 64-bit product keeps long sounds from overflowing.
    int64_t at = bytes * frame / (st->length - 1);
    at = at < 0 ? 0 : at > bytes ? bytes : at;
    audio_channel_play(h, false);
    audio_channel_set_position(h, static_cast<uint64_t>(at));
}

void aviplay_sound_volume(const AviplayState* st, int32_t row) {
    if (!aviplay_sound_owner(st)) return;
    const int32_t fader = clamp(FADER_POS[0], 0, 255);
    // Row 0 fades out as the others fade in: fader 64 gives 75 for row 0 and 25 for the others.
    const int32_t volume = row == 0 ? 100 - fader * 100 / 255 : fader * 100 / 255;
    // The channel is touched only when the volume changes. The cached -1 matches no volume from 0
    // to 100, so it forces a set.
    if (VOLUME_CACHE[row == 0 ? 0 : 1].exchange(volume) != volume)
        audio_channel_set_attributes(SOUND_STREAM.load(), AUDIO_KEEP_FREQ, volume, AUDIO_KEEP_PAN);
}

void aviplay_rebase(AviplayState* st) {
    // At position 120 with offset 20 the origin becomes 100, so the offset is not counted twice
    // when it is added again.
    st->origin = st->position - st->offset;
    st->base_time = now_ms();
}

void aviplay_set_paused(AviplayState* st, bool paused) {
    // Taken only on the change to paused, so a repeated pause keeps the first held position.
    if (paused && !st->paused) st->held_position = st->position - st->offset;
    if (!paused && st->paused) aviplay_rebase(st);
    st->paused = paused ? 1 : 0;
}

void aviplay_seek(AviplayState* st, int32_t position) {
    st->position = st->origin = position;
    st->base_time = now_ms();
    aviplay_sound_restart(st);
}

void aviplay_random_seek(AviplayState* st) {
    if (st->clip < 0) return;
    const int32_t lo = aviplay_lo(st), hi = aviplay_hi(st);
    // Ranges under three positions go to lo, since the divisor would be 0 or less. With lo 0 and
    // hi 99 the result lies in 0 to 97.
    aviplay_seek(st, hi - lo + 1 < 3 ? lo : lo + rand_next() % (hi - lo - 1));
}

void aviplay_release_clip(AviplayState* st, int32_t row) {
    if (row == 1) {
        std::lock_guard<std::mutex> lock(share.lock);
        // Withdraws row 1's request, so that row 0 does not copy a frame for a clip that row 1 has
        // let go.
        share.requested = 0;
    }
    if (st->clip >= 0 && st->clip < bank.clip_count) {
        ClipEntry* c = &bank.clips[st->clip];
        // fetch_sub returns the count before the subtraction, so left is the number of rows still
        // using the clip; the last one out frees the buffers.
        const int32_t left = std::atomic_ref<int32_t>(c->users).fetch_sub(1) - 1;
        avi_close(&st->reader);
        c->opened = 0;
        if (left <= 0) clip_free_buffers(c);
        // Must come before sound_owner is cleared below, or the row would no longer be known as
        // the owner and its sound would play on.
        if (aviplay_sound_owner(st)) aviplay_sound_free();
    } else {
        avi_close(&st->reader);
    }
    st->sound_owner = 0;
    st->position = 0;
    st->clip = -1;
    st->last_shown = -1;
    st->frame = nullptr;
}

void aviplay_select(AviplayState* st, int32_t row, int32_t index, bool keep) {
    // A bad index or a clip marked failed leaves the row's present clip playing.
    if (index < 0 || index >= bank.clip_count || bank.clips[index].failed) return;
    ClipEntry* c = &bank.clips[index];
    // Read before the release, which closes the reader.
    const int32_t remembered = st->reader.last_requested;
    aviplay_release_clip(st, row);
    // The old clip is already gone here, so a failed open leaves the row empty, and the user count
    // is not raised.
    if (!clip_open(c, &st->reader) || !st->reader.open) {
        st->clip = -1;
        return;
    }
    // The first user allocates the buffers that the last release frees.
    if (std::atomic_ref<int32_t>(c->users).load() == 0) clip_buffers(c);
    const int32_t now = now_ms();
    st->clip = index;
    st->base_time = now;
    // The part of the file the clip plays, kept inside the file.
    st->start_offset = c->start_frame >= 0 ? clamp(c->start_frame, 0, c->frame_count - 1) : 0;
    st->length = c->frame_count - st->start_offset;
    // end_frame is exclusive: with 300 frames, start 50 and end 200 the length is 150, and a
    // loop_in of 80 becomes 30.
    if (c->end_frame >= 0) st->length = c->end_frame - st->start_offset;
    st->length = clamp(st->length, 1, c->frame_count - st->start_offset);
    st->loop_start = c->loop_in >= 0 ? clamp(c->loop_in - st->start_offset, 0, st->length - 1) : 0;
    st->loop_end = c->loop_out >= 0 ? clamp(c->loop_out - st->start_offset, st->loop_start, st->length - 1)
                                    : st->length - 1;
    st->direction = 0;
    // aviplay_lo reads the clip and loop_start, so both must be set by now.
    st->origin = st->position = keep ? remembered : aviplay_lo(st);
    st->position_f = static_cast<float>(st->position);
    st->sound_owner = 0;
    // A clip with sound takes the module's one stream from whichever row held it; a silent clip
    // leaves another row's sound running.
    if (c->has_sound) aviplay_sound_open(st, c);
    std::atomic_ref<int32_t>(c->users).fetch_add(1);
    st->direct_stream = c->direct_stream;
    st->rewind_forward = st->rewind_backward = 0;
    st->offset = 0;
    // Starts the fade in the render; last_shown at -1 makes it first copy the held picture as the
    // one to fade from.
    if (st->crossfade) st->switch_time = now;
    st->last_shown = -1;
    st->chain_told = 0;
    VOLUME_CACHE[row == 0 ? 0 : 1].store(-1);
}

} // namespace tv
