/*
 * Moves a point round a circle, with optional random jitter and a centre offset, and leaves its
 * position in out_x and out_y. The angle and the leftover time stay in the Generator between
 * steps, so gen_clear restarts the motion. The clamp helper applies only the vertical output to a
 * value.
 */
#include "base/generator.h"

#include <cmath>

#include "base/numeric.h"
#include "base/random.h"

namespace tv {

namespace {
constexpr double TURN = 6.283185306;

int32_t gen_jitter(int32_t jitter, int32_t scale) {
    // With jitter 5 and scale 1, remainders 0 to 4 give 5, 3, 1, -1 and -3.
    int64_t j = int64_t{scale} * (int64_t{jitter} - 2 * int64_t{util_mod0(rand_next(), jitter)});
    return util_float_to_int(static_cast<double>(j));
}
} // namespace

void gen_clear(Generator* g) {
    *g = Generator{};
}

void gen_step(Generator* g, int32_t time_ms, int32_t scale) {
    if (g->interval > 0) {
        const int64_t hold = int64_t{scale} * g->interval;
        int64_t elapsed = int64_t{g->elapsed} + time_ms;
        if (elapsed < hold) {
            g->elapsed = static_cast<int32_t>(elapsed);
            return;
        }
        // The surplus counts toward the next step: with a hold of 40, 30 elapsed and 25 more leave
        // 15.
        g->elapsed = static_cast<int32_t>(elapsed - hold);
    }
    int32_t j1 = 0, j2 = 0;
    if (g->jitter != 0) {
        j1 = gen_jitter(g->jitter, scale);
        j2 = gen_jitter(g->jitter, scale);
    }
    if (g->radius != 0) {
        const double r = static_cast<double>(g->radius) * scale;
        g->out_y = util_float_to_int(std::sin(g->angle) * r + j1);
        g->out_x = util_float_to_int(std::cos(g->angle) * r + j2);
    } else {
        g->out_y = j1;
        g->out_x = j2;
    }
    if (g->centre != 0) {
        g->out_y = util_float_to_int(static_cast<double>(g->out_y) + g->centre);
        g->out_x = util_float_to_int(static_cast<double>(g->out_x) + g->centre);
    }
    // The outputs above used the old angle. The + 1 keeps it turning at speed 0, by 0.02 radians
    // in 20 ms.
    double angle = g->angle + (static_cast<double>(scale) * g->speed + 1) * 0.001 * time_ms;
    if (angle > TURN) angle -= TURN;
    g->angle = static_cast<float>(angle);
}

int32_t util_clamp_offset(int32_t value, const Generator* g, int32_t lo, int32_t hi) {
    // The sum is made in 64 bits so that it cannot wrap before the limits are applied.
    int64_t v = int64_t{value} + g->out_y;
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

} // namespace tv
