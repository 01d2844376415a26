// A row's clock: group cycling, rewinds, the speed's re-base, the position from the show clock, and the
// ends of the loop range (wrap, turn, next or previous clip, or the end of a clip that does not loop).
#include <cmath>
#include <mutex>

#include "base/log.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "modules/picture/aviplay/aviplay_parts.h"

namespace tv {

using namespace aviplay;

namespace {

void group_step(AviplayState* st, int32_t row) {
    int32_t n = 0;
    for (int32_t i = 0; i < bank.clip_count; ++i)
        if (st->group_name[0] && std::string_view(bank.clips[i].group) == st->group_name) ++n;
    if (n == 0) {
        st->group_timer = 0;
        return;
    }
    int32_t pick = rand_next() % n;
    for (int32_t i = 0; i < bank.clip_count; ++i) {
        if (std::string_view(bank.clips[i].group) != st->group_name) continue;
        if (pick-- == 0) {
            aviplay_select(st, row, i, st->keep_position);
            break;
        }
    }
    st->group_timer = st->group_interval;
}

// A next or previous clip the list names but the bank lacks: told once per clip.
void chain_missing(AviplayState* st, const ClipEntry* c, bool next) {
    if (st->chain_told) return;
    st->chain_told = 1;
    if (next)
        log("AVIPLAY: next file %s not found", c->next);
    else
        log("AVIPLAY: prev file %s not found for %s", c->prev, c->path);
}

void past_end(AviplayState* st, int32_t row, int32_t lo, int32_t hi, int32_t now) {
    ClipEntry* c = &bank.clips[st->clip];
    if (c->next[0]) {
        const int32_t next = aviplay_find_clip(c->next, st->clip);
        if (next >= 0)
            aviplay_select(st, row, next, st->keep_position);
        else
            chain_missing(st, c, true);
    } else if (c->loop && c->pingpong) {
        st->direction = 1;
        st->origin = st->position = hi;
        st->base_time = now;
    } else if (c->loop) {
        st->origin = lo;
        st->position = util_mod0(st->position - hi, hi - lo + 1) + lo - 1;
        st->base_time = now;
        if (st->rewind_forward == 0) st->direction = 0;
        aviplay_sound_restart(st);
    } else {
        aviplay_clip_end(st, row);
    }
}

void before_start(AviplayState* st, int32_t row, int32_t lo, int32_t hi, int32_t now) {
    ClipEntry* c = &bank.clips[st->clip];
    if (c->prev[0]) {
        const int32_t prev = aviplay_find_clip(c->prev, st->clip);
        if (prev >= 0) {
            aviplay_select(st, row, prev, false);
            if (st->clip >= 0) {
                // The previous clip plays backward from its own end.
                st->direction = 1;
                st->origin = st->position = aviplay_hi(st);
                st->base_time = now;
            }
        } else {
            chain_missing(st, c, false);
        }
    } else if (c->pingpong) {
        st->direction = 0;
        st->origin = st->position = lo + 1;
        st->base_time = now;
    } else if (c->loop) {
        st->position = st->origin = hi - util_mod0(lo - st->position, hi - lo + 1) + 1;
        st->base_time = now;
        if (st->rewind_backward == 0) st->direction = 1;
        aviplay_sound_restart(st);
    } else {
        aviplay_clip_end(st, row);
    }
}

} // namespace

void aviplay_clip_end(AviplayState* st, int32_t row) {
    aviplay_release_clip(st, row);
    st->paused = 0;
    st->rewind_forward = st->rewind_backward = 0;
    if (st->group_timer > 0) group_step(st, row);
}

void aviplay_tick(AviplayState* st, int32_t row, int32_t elapsed) {
    if (st->clip < 0 || st->clip >= bank.clip_count) return;
    const int32_t now = SHOW_TIME_MS.load();
    if (st->group_timer > 0) {
        st->group_timer -= elapsed;
        if (st->group_timer < 1) {
            group_step(st, row);
            if (st->clip < 0) return;
        }
    }
    // Rewinds move the clock's base: toward the past runs the position on, toward the future back.
    const int32_t forward_sign = st->direction == 0 ? 1 : -1;
    st->base_time -= forward_sign * st->rewind_forward;
    st->base_time += forward_sign * st->rewind_backward;
    // A new speed takes effect one tick later, from the position reached then.
    if (st->speed == st->speed_pending) {
        st->speed_pending = -1;
        st->speed_active = st->speed;
        aviplay_rebase(st);
    } else if (st->speed != st->speed_active) {
        st->speed_pending = st->speed;
    }
    const ClipEntry* c = &bank.clips[st->clip];
    const int32_t lo = aviplay_lo(st), hi = aviplay_hi(st);
    if (st->paused) {
        st->held_position += st->step;
        st->step = 0;
        // A held position stays inside the loop range.
        if (st->held_position + st->offset > hi) st->held_position = hi - st->offset;
        if (st->held_position + st->offset < lo) st->held_position = lo - st->offset;
        st->position = st->held_position + st->offset;
    } else {
        const double rate = c->fps * (st->speed_active + 128) / 128.0 / 1000.0;
        double elapsed_frames = static_cast<double>(now - st->base_time) * rate;
        if (st->direction == 1) elapsed_frames = -elapsed_frames;
        st->position_f = static_cast<float>(st->offset + st->origin + elapsed_frames);
        st->position =
            util_float_to_int(std::trunc(static_cast<double>(st->offset) + st->origin + elapsed_frames));
        if (st->rewind_forward || st->rewind_backward) aviplay_sound_restart(st);
        if (st->position > hi)
            past_end(st, row, lo, hi, now);
        else if (st->position < lo)
            before_start(st, row, lo, hi, now);
    }
    if (row == 1 && st->clip >= 0) {
        std::lock_guard<std::mutex> lock(share.lock);
        share.requested = 1;
        share.clip = st->clip;
        share.frame = st->position;
    }
}

} // namespace tv
