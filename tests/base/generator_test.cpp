/*
 * Pins the random sequence, the offsets a generator makes, and the clamped and guarded arithmetic
 * around them. gen_step sets out_x and out_y by jitter, centre or circular motion, and
 * util_clamp_offset adds out_y to a value. The random state belongs to the thread, so tests that
 * need known draws seed it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>

#include "base/generator.h"
#include "base/numeric.h"
#include "base/random.h"

namespace tv {
namespace {

TEST(Random, KnownSequencePerThread) {
    // state = state x 214013 + 2531011, draw = (state >> 16) & 0x7FFF, from state 1.
    const int32_t from_one[] = {41, 18467, 6334, 26500, 19169};
    auto check = [&] {
        rand_seed(1);
        for (int32_t want : from_one) EXPECT_EQ(rand_next(), want);
    };
    std::thread other([&] {
        for (int32_t want : from_one) EXPECT_EQ(rand_next(), want); // fresh thread starts at state 1
        rand_seed(99);
    });
    // Joined first, so the seed of 99 is already set when this thread checks its own sequence.
    other.join();
    check(); // the other thread's seed did not reach this one
    rand_seed(12345);
    int32_t a = rand_next();
    rand_seed(12345);
    EXPECT_EQ(rand_next(), a);
}

TEST(Generator, StepCases) {
    rand_seed(1);
    Generator g{};
    g.jitter = 1;
    // A jitter of 1 leaves one possible offset, so the result is the scale whatever is drawn.
    for (int scale : {1, 2}) {
        gen_step(&g, 20, scale);
        EXPECT_EQ(g.out_y, scale);
        EXPECT_EQ(g.out_x, scale);
    }

    gen_clear(&g);
    g.centre = 5;
    for (int i = 0; i < 3; ++i) {
        gen_step(&g, 20, 2);
        EXPECT_EQ(g.out_y, 5);
        EXPECT_EQ(g.out_x, 5);
    }

    gen_clear(&g);
    gen_step(&g, 100, 1); // speed 0: 0.001 rad per ms
    EXPECT_FLOAT_EQ(g.angle, 0.1f);

    gen_clear(&g);
    g.interval = 10;
    g.radius = 10;
    g.angle = 1.0f;
    gen_step(&g, 8, 2);
    // 8 and then 16 ms stay below the 20 that interval 10 and scale 2 require, so neither output
    // nor angle moves.
    gen_step(&g, 8, 2);
    EXPECT_EQ(g.out_y, 0);
    EXPECT_FLOAT_EQ(g.angle, 1.0f);
    gen_step(&g, 8, 2); // 24 ms collected, 20 used, 4 kept
    EXPECT_EQ(g.elapsed, 4);
    EXPECT_EQ(g.out_y, static_cast<int32_t>(std::sin(1.0f) * 20.0));
    EXPECT_EQ(g.out_x, static_cast<int32_t>(std::cos(1.0f) * 20.0));
    // The outputs used the angle before this advance, which covers only the last step's 8 ms at
    // 0.001 rad each.
    EXPECT_NEAR(g.angle, 1.0 + 0.008, 1e-6);

    gen_clear(&g);
    g.speed = 10000;
    gen_step(&g, 1000, 1); // more than one turn: one subtraction only
    EXPECT_GT(g.angle, 6.283185306f);
}

TEST(Generator, JitterRange) {
    rand_seed(3);
    Generator g{};
    g.jitter = 5;
    for (int i = 0; i < 200; ++i) {
        gen_step(&g, 20, 2);
        EXPECT_GE(g.out_y, 2 * (2 - 5));
        EXPECT_LE(g.out_y, 2 * 5);
        // Jitter 5 at scale 2 permits -6, -2, 2, 6 and 10.
        EXPECT_EQ((10 - g.out_y) % 4, 0); // steps of 2 x scale
    }
}

TEST(Generator, ClampOffset) {
    Generator g{};
    g.out_y = 100;
    EXPECT_EQ(util_clamp_offset(200, &g, 0, 255), 255);
    g.out_y = -50;
    EXPECT_EQ(util_clamp_offset(10, &g, 0, 255), 0);
    EXPECT_EQ(util_clamp_offset(100, &g, 0, 255), 50);
}

TEST(Numeric, GuardedConversions) {
    EXPECT_EQ(util_float_to_int(NAN), 0);
    EXPECT_EQ(util_float_to_int(1e20), INT_MAX);
    EXPECT_EQ(util_float_to_int(-1e20), INT_MIN);
    EXPECT_EQ(util_float_to_int(-2.9), -2);
    EXPECT_EQ(util_float_to_int(2.9), 2);
    EXPECT_EQ(util_div0(7, 0), 0);
    EXPECT_EQ(util_mod0(7, 0), 0);
    EXPECT_EQ(util_div0(-7, 2), -3);
    EXPECT_EQ(util_mod0(-7, 2), -1);
    // The true quotient 2147483648 does not fit an int, so it saturates; a plain INT_MIN / -1 is
    // undefined in C++.
    EXPECT_EQ(util_div0(INT_MIN, -1), INT_MAX);
    EXPECT_EQ(util_mod0(INT_MIN, -1), 0);
}

} // namespace
} // namespace tv
