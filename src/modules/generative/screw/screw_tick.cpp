// The patterns' motion, one 20-ms step at a time, and the emitters and particles it starts.
#include <cmath>

#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "modules/generative/screw/screw.h"

namespace tv {

namespace {

constexpr float PI = 3.14159265f;

bool drawn(const ScrewState* st, int32_t t) {
    return st->type == t || (st->type_paint >> (t - 1) & 1);
}

// x / d, and 0 for a divisor of 0.
float div0f(float x, int32_t d) {
    return d == 0 ? 0.0f : x / static_cast<float>(d);
}

// Looks only at slots with index from and above; null means that none of those is free.
ScrewParticle* free_particle(ScrewState* st, int32_t from) {
    for (int32_t i = from < 0 ? 0 : from; i < SCREW_PARTICLES; ++i)
        if (st->particles[i].radius < 0) return &st->particles[i];
    return nullptr;
}

void particles_step(ScrewState* st, int32_t k, int32_t now) {
    for (ScrewParticle& p : st->particles) {
        if (p.radius < 0) continue;
        p.angle += p.dangle;
        p.size += p.dsize;
        p.radius += p.dradius;
        // The bank ends at sprite 31, so a particle that outgrows it dies. At the default gain of
        // 10 / 200 a clicked one lasts about 620 steps.
        if (p.size > 31) {
            p.radius = -1.0f;
            continue;
        }
        if (--p.countdown > 0) continue;
        // A particle with a period of 10 or less no longer branches, which bounds the splitting;
        // otherwise seven of eight draw values give a branch.
        if (p.period > 10 && (rand_next() & 7) != 0) {
            // A child placed in a later slot is met again by this same pass and moves at once.
            if (ScrewParticle* c = free_particle(st, k)) {
                // The child's origin is the parent's present position on its spiral, so its own
                // radius can start from 0.
                const float tip_x = p.x + p.radius * std::sin(p.angle),
                            tip_y = p.y + p.radius * std::cos(p.angle);
                c->x = util_float_to_int(tip_x);
                c->y = util_float_to_int(tip_y);
                c->size = p.size + static_cast<float>(rand_next() & 3);
                c->dsize = p.dsize;
                c->angle = p.angle + static_cast<float>(util_mod0(rand_next(), st->_ar)) / 4096.0f;
                // Three of four draw values reverse the turn and slow it to about five sixths.
                c->dangle = (rand_next() & 3) == 0 ? p.dangle : p.dangle * -0.8333f;
                if ((rand_next() & 3) != 0) c->period = p.period * 3 / 4; // else the slot's old period
                c->countdown = c->period;
                c->radius = 0.0f;
                c->dradius = p.dradius;
                c->birth = now;
                // A fade of 0 shows the child at full level at once, unlike a clicked particle.
                c->fade = 0;
            }
        }
        // The countdown restarts whether or not a child was made.
        p.countdown = p.period;
    }
}

} // namespace

bool screw_start_emitter(ScrewState* st, int32_t x, int32_t y) {
    for (ScrewEmitter& e : st->emitters) {
        if (e.radius >= 0) continue;
        e.x = x;
        e.y = y;
        e.radius = 0.0f;
        // The division is on integers, so the start angle is a whole number of radians from 0 to
        // 7.
        e.angle = static_cast<float>((rand_next() & 16383) / 2048);
        return true;
    }
    return false;
}

void screw_spawn_particle(ScrewState* st, int32_t x, int32_t y, int32_t now) {
    ScrewParticle* p = free_particle(st, 0);
    // With no free slot the spawn is dropped without a sign to the caller.
    if (!p) return;
    p->x = x;
    p->y = y;
    p->size = 0.0f;
    p->dsize = div0f(10.0f, st->_dsa);
    // A sine with a period of one second of show time: 1 at 250 ms, -1 at 750 ms. _as sets how far
    // it swings the start direction.
    const float wave = std::sin(2 * PI * static_cast<float>(now % 1000) / 1000.0f);
    // _a counts thousandths of a full turn, so 250 adds a quarter turn.
    p->angle = 0.002f * PI * st->_a + 0.002f * PI * st->_as * wave +
               static_cast<float>(util_mod0(rand_next(), st->_ar)) / 4096.0f;
    const float sign = (rand_next() & 1) ? 0.001f : -0.001f;
    p->dangle = sign + static_cast<float>(util_mod0(rand_next(), st->_ar) / 8192);
    p->radius = 0.0f;
    p->dradius = div0f(100.0f, st->_sa);
    // Period and countdown start equal, so the first branch comes after one whole period; the
    // defaults give 96 to 127 steps for non-negative draws.
    p->period = p->countdown = util_mod0(rand_next(), st->_cr) + st->_c;
    p->birth = now;
    p->fade = st->_fd;
}

// The time is read once, so children born during this call share one birth time. The speed scales
// types 1 to 4; arms grow by grow and particles by their own rates.
void screw_tick(ScrewState* st, int32_t steps) {
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    const float v = st->speed;
    for (int32_t k = 0; k < steps; ++k) {
        if (drawn(st, 1)) {
            st->angle1 += v / 120;
            st->angle2 -= v * 7 / 600;
            st->angle3 += v / 60;
        }
        if (drawn(st, 2))
            for (ScrewCloudPoint& p : st->cloud) p.angle += 0.01f * v;
        if (drawn(st, 3)) st->spin3 += 0.01f * v;
        if (drawn(st, 4)) st->spin4 += 0.01f * v;
        if (drawn(st, 5)) {
            st->spawn_count += 1;
            // The test for 0 comes first and guards the modulo. An interval of 25 starts an
            // emitter every 25 steps, half a second.
            if (st->spawn_interval != 0 && st->spawn_count % st->spawn_interval == 0) {
                if (st->spawn_random) {
                    const int32_t x = rand_next() % 640, y = rand_next() % 480;
                    screw_start_emitter(st, x, y);
                } else {
                    screw_start_emitter(st, st->x, st->y);
                }
            }
            // Runs after the spawn, so a new emitter already grows in its first step.
            for (ScrewEmitter& e : st->emitters)
                if (e.radius >= 0) e.radius += st->grow;
        }
        if (drawn(st, 6)) particles_step(st, k, now);
    }
}

// Compares each record with the time base: a base of 1000 and an offset of 500 fire at the first
// render from 1500 on. The loop stops at the first record not yet due, so it relies on records in
// time order.
void screw_replay(ScrewState* st, int32_t now) {
    const int32_t n = st->record_count < SCREW_RECORDS ? st->record_count : SCREW_RECORDS;
    for (int32_t i = 0; i < n; ++i) {
        ScrewRecord& r = st->record[i];
        // Added in 64 bits so that a large saved offset cannot overflow the sum.
        if (int64_t{now} < int64_t{st->record_start} + r.time) break;
        if (r.fired) continue;
        screw_spawn_particle(st, r.x, r.y, now);
        // Marked even if no particle slot was free, so a dropped record is not tried again.
        r.fired = 1;
    }
}

} // namespace tv
