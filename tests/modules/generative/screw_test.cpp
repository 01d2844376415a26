// screw: the arms' dots, the sprite choice, the click records and their replay, the divisors that
// come from lines, and the patterns on a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "modules/generative/screw/screw.h"
#include "modules/harness_fixture.h"

namespace tv {
namespace {

using test::HarnessModule;

// Pi / 5 is 36 degrees, the default turn at a joint; the expected coordinates below are built from
// its sine and cosine.
constexpr float TURN = 3.14159265f / 5;

// Collects the dots of one arm rooted at (100, 100) in the order screw_arm reports them. Each call
// also checks the return value, which must be true exactly when no dot was given.
std::vector<ScrewDot> arm(const ScrewState* st, float r, float a = 0.0f) {
    std::vector<ScrewDot> dots;
    // The lambda captures nothing, so the vector reaches it through the context pointer and is
    // cast back there.
    const bool beyond = screw_arm(
        st, 100, 100, r, 0, st->arm_length, a,
        [](void* c, const ScrewDot& d) { static_cast<std::vector<ScrewDot>*>(c)->push_back(d); }, &dots);
    EXPECT_EQ(beyond, dots.empty()) << r;
    return dots;
}

// The branches split at each joint, one turning by -36 and one by +36 degrees. At radius 60 the
// first segment uses 50, and the remaining 10 run along both branches: about (94.12, 158.09) and
// (105.88, 158.09).
TEST(Screw, AnArmGivesADotWhereTheRadiusCrossesEachBranch) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    const ScrewState* st = m.state<ScrewState>(0);
    EXPECT_EQ(st->arm_length, 50);
    EXPECT_FLOAT_EQ(st->arm_turn, TURN);
    const float s = std::sin(TURN), c = std::cos(TURN), s2 = std::sin(2 * TURN), c2 = std::cos(2 * TURN);
    struct Case {
        float r;
        std::vector<std::array<float, 2>> dots; // in the order the branches are walked
    };
    // In the last case the two middle branches have turned once each way, so their turns cancel
    // and their final 13 units run straight down again. The outer two have turned twice the same
    // way, hence s2 and c2.
    const Case cases[] = {
        {20, {{100, 120}}},
        {60, {{100 - 10 * s, 150 + 10 * c}, {100 + 10 * s, 150 + 10 * c}}},
        // Joints at 50 and 87: four branches 13 past the second joints.
        {100,
         {{100 - 37 * s - 13 * s2, 150 + 37 * c + 13 * c2},
          {100 - 37 * s, 150 + 37 * c + 13},
          {100 + 37 * s, 150 + 37 * c + 13},
          {100 + 37 * s + 13 * s2, 150 + 37 * c + 13 * c2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        const std::vector<ScrewDot> dots = arm(st, k.r);
        ASSERT_EQ(dots.size(), k.dots.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_NEAR(dots[i].x, k.dots[i][0], 1e-3);
            EXPECT_NEAR(dots[i].y, k.dots[i][1], 1e-3);
            // The sprite depends on the radius alone here, so dots of one call share it: 20, 60
            // and 100 give 2, 7 and 12.
            EXPECT_EQ(dots[i].sprite, int32_t(k.r) / 8);
        }
    }
    // The segments 50, 37, 27, 20, 15 and 11 reach 160: just inside, every one of the 32 branches.
    EXPECT_EQ(arm(st, 159.5f).size(), 32u);
    // The reach itself is already outside: 50 + 37 + 27 + 20 + 15 + 11 = 160 gives no dot, and
    // arm() then requires the return value to be true.
    EXPECT_TRUE(arm(st, 160.0f).empty());
    EXPECT_TRUE(arm(st, 500.0f).empty());
}

// With 32 sprites, mode 0 runs up and back down, mode 1 starts again at 0, and mode 2 gives -1
// past the end. For offset 38, k is 40: mode 0 gives 63 - 40 = 23, mode 1 gives 40 - 32 = 8, mode
// 2 gives -1. Offset 65 makes k 67, which is 3 in the next period of 64.
TEST(Screw, TheDotModeChoosesTheSprite) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    ScrewState* st = m.state<ScrewState>(0);
    struct Case {
        uint8_t mode, offset;
        int32_t sprite; // of a dot at radius 20 (k = 2 + offset)
    };
    const Case cases[] = {{0, 0, 2},  {0, 29, 31}, {0, 30, 31}, {0, 38, 23}, {0, 65, 3},
                          {1, 38, 8}, {1, 30, 0},  {2, 29, 31}, {2, 30, -1}, {2, 38, -1}};
    for (const Case& c : cases) {
        st->dot_mode = c.mode;
        st->dot_offset = c.offset;
        // at(0) needs a dot to exist, so sprite -1 is still reported as a dot and not left out.
        EXPECT_EQ(arm(st, 20).at(0).sprite, c.sprite) << int(c.mode) << " " << int(c.offset);
    }
}

// A negative radius marks a free slot; a particle at radius 0 counts as live.
int32_t live_particles(const ScrewState* st) {
    int32_t n = 0;
    for (const ScrewParticle& p : st->particles) n += p.radius >= 0;
    return n;
}

// The offsets 0, 500 and 200 are out of time order. The third record is due at 1200, yet at 1300
// and 1499 it waits behind the second, which is due at 1500; then both fire in the same render.
TEST(Screw, TheReplayStopsAtTheFirstRecordStillToCome) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    harness_set_time(1000);
    for (const char* line : {"mouse,10,20,0", "mouse,30,40,500", "mouse,50,60,200"})
        harness_parse(&m.h, 0, line);
    ScrewState* st = m.state<ScrewState>(0);
    // The start is the show time at which the lines were parsed, and the offsets in the records
    // count from it.
    EXPECT_EQ(st->record_start, 1000);
    EXPECT_EQ(st->record_count, 3);
    struct Step {
        int32_t time;
        int32_t fired[3];
    };
    for (const Step s :
         {Step{1000, {1, 0, 0}}, Step{1300, {1, 0, 0}}, Step{1499, {1, 0, 0}}, Step{1500, {1, 1, 1}}}) {
        harness_set_time(s.time);
        harness_render(&m.h, 0);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(st->record[i].fired, s.fired[i]) << s.time << " " << i;
    }
    // One particle per fired record, although the four renders passed the first record repeatedly:
    // the fired mark prevents a second spawn. Slots fill in record order.
    EXPECT_EQ(live_particles(st), 3);
    EXPECT_EQ(st->particles[0].x, 10);
    EXPECT_EQ(st->particles[1].y, 40);
    EXPECT_EQ(harness_save(&m.h, 0).back(), "mouse,50,60,200");
}

// A click is the change from released to held, so every pass must end with a release or the next
// press would not count.
TEST(Screw, The129thClickSpawnsButIsNotRecordedNorIsThe129thLine) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    ScrewState* st = m.state<ScrewState>(0);
    for (int32_t n = 0; n < 129; ++n) {
        harness_set_time(2000 + 10 * n);
        InputPointer p{n, 2 * n, 0, 1, 0, 0};
        harness_input(&m.h, 0, test::pointer_event(0, p));
        harness_input(&m.h, 0, test::pointer_event(0, p)); // still held: no second click
        p.button = 0;
        harness_input(&m.h, 0, test::pointer_event(0, p));
    }
    EXPECT_EQ(st->record_count, SCREW_RECORDS);
    EXPECT_EQ(live_particles(st), 129);
    EXPECT_EQ(st->record_start, 2000);
    // Times are stored relative to the first click: the 128th comes at 2000 + 1270.
    EXPECT_EQ(st->record[127].time, 1270);
    // A live click has already spawned its particle, so its record is stored as fired and the
    // replay does not spawn it again.
    EXPECT_EQ(st->record[127].fired, 1);
    // The position still follows the 129th click, though that click has no record.
    EXPECT_EQ(st->x, 128);

    harness_attach(&m.h, 1);
    for (int32_t n = 0; n < 129; ++n) harness_parse(&m.h, 1, ("mouse,1,2," + std::to_string(n)).c_str());
    EXPECT_EQ(m.state<ScrewState>(1)->record_count, SCREW_RECORDS);
    EXPECT_EQ(m.state<ScrewState>(1)->record[127].time, 127);
    // The save holds 15 parameter lines followed by one line for each record kept.
    EXPECT_EQ(harness_save(&m.h, 1).size(), 15u + 128u);
}

TEST(Screw, DivisorsOfZeroFromLinesGiveZeroSteps) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    for (const char* line : {"_dsa,0", "_sa,0", "_ar,0", "_cr,0", "_c,0", "_fd,0", "_a,99999"})
        harness_parse(&m.h, 0, line);
    ScrewState* st = m.state<ScrewState>(0);
    // Values from lines are clamped: 99999 ends at the upper bound.
    EXPECT_EQ(st->_a, 10000);
    screw_spawn_particle(st, 50, 50, 0);
    const ScrewParticle& p = st->particles[0];
    // A zero divisor must give a zero step, not infinity or NaN.
    EXPECT_EQ(p.dsize, 0.0f);
    EXPECT_EQ(p.dradius, 0.0f);
    EXPECT_EQ(p.period, 0);
    for (int32_t n = 0; n < 5; ++n) harness_tick(&m.h, 0, 3);
    harness_render(&m.h, 0);
    // A NaN radius would fail the comparison in live_particles, so this also shows that ticking
    // left the radius a number.
    EXPECT_GE(live_particles(st), 1);
}

TEST(Screw, WithoutRotNothingMovesAndTheDefaultTypeShows) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    ModuleCall reset{};
    harness_send(&m.h, 0, MODCMD_RESET, &reset);
    EXPECT_EQ(reset.realtime, 1) << "ticked in whole 20-ms steps";
    ScrewState* st = m.state<ScrewState>(0);
    EXPECT_EQ(st->type, 6);
    harness_set_time(100);
    InputPointer p{160, 120, 0, 1, 0, 0};
    harness_input(&m.h, 0, test::pointer_event(0, p));
    harness_parse(&m.h, 0, "rot,0");
    // The copy is taken after "rot,0" is parsed, since parsing changes the state too. Comparing
    // all bytes covers every field, the clicked particle included.
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(st), reinterpret_cast<uint8_t*>(st) + sizeof *st);
    harness_tick(&m.h, 0, 10);
    EXPECT_EQ(std::memcmp(before.data(), st, sizeof *st), 0);
    harness_parse(&m.h, 0, "rot,1");
    harness_tick(&m.h, 0, 10);
    EXPECT_GT(st->particles[0].radius, 0.0f);
    harness_set_time(1000);
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), 0);
}

TEST(Screw, EachPatternTypeDrawsAroundTheCentre) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    struct Case {
        const char* type;
        const char* paint;
        bool lit;
    };
    // Type 1's dots come from files, missing here; the others are built at initialisation.
    const Case cases[] = {{"type,1", "type_paint,0", false}, {"type,2", "type_paint,0", true},
                          {"type,3", "type_paint,0", true},  {"type,4", "type_paint,0", true},
                          {"type,5", "type_paint,0", false}, {"type,1", "type_paint,4", true}};
    // Type n is bit n - 1 of type_paint, so the 4 in the last case adds type 3 and lights the
    // frame although type 1 has no dots. Type 5 has no emitter yet and must show nothing, even
    // right after type 4 was drawn.
    for (const Case& c : cases) {
        harness_parse(&m.h, 0, c.type);
        harness_parse(&m.h, 0, c.paint);
        harness_tick(&m.h, 0, 2);
        harness_render(&m.h, 0);
        EXPECT_EQ(m.count_lit(0) > 0, c.lit) << c.type << " " << c.paint;
    }
    // Type 5: a click starts an emitter; its arms grow with the ticks until they pass their reach.
    harness_parse(&m.h, 0, "type,5");
    // The last case left type 3 in the mask; without this line it would light the frame and hide a
    // missing emitter.
    harness_parse(&m.h, 0, "type_paint,0");
    InputPointer p{160, 120, 0, 0, 0, 0};
    harness_input(&m.h, 0, test::pointer_event(0, p)); // released first: the latch is shared
    p.button = 1;
    harness_input(&m.h, 0, test::pointer_event(0, p));
    ScrewState* st = m.state<ScrewState>(0);
    ASSERT_GE(st->emitters[0].radius, 0.0f);
    harness_tick(&m.h, 0, 40);
    harness_render(&m.h, 0);
    EXPECT_GT(m.count_lit(0), 0);
    harness_tick(&m.h, 0, 200);
    harness_render(&m.h, 0);
    EXPECT_LT(st->emitters[0].radius, 0.0f) << "freed past its reach";
}

TEST(Screw, KeysFollowTheActiveType) {
    HarnessModule m("screw", 320, 240);
    harness_attach(&m.h, 0);
    ScrewState* st = m.state<ScrewState>(0);
    harness_input(&m.h, 0, test::key_down('3'));
    harness_input(&m.h, 0, test::key_down('N'));
    harness_input(&m.h, 0, test::key_down('S'));
    EXPECT_EQ(st->type, 3);
    EXPECT_FLOAT_EQ(st->size, 2.5f);
    EXPECT_FLOAT_EQ(st->speed, 1.1f);
    harness_input(&m.h, 0, test::key_down('5'));
    // The same key acts on another field once type 5 is active: S changed the speed under type 3
    // and now changes the arms.
    harness_input(&m.h, 0, test::key_down('S'));
    harness_input(&m.h, 0, test::key_down('B'));
    harness_input(&m.h, 0, test::key_down('K'));
    EXPECT_EQ(st->arms, 3);
    EXPECT_EQ(st->spawn_interval, 75);
    EXPECT_EQ(st->dot_offset, 1);
    harness_input(&m.h, 0, test::knob_event(0, 0, -100));
    // The turn of -100 starts from the default length 50 and stops at the lower bound 10.
    EXPECT_EQ(st->arm_length, 10);
    harness_input(&m.h, 0, test::key_down('2', 1));
    harness_input(&m.h, 0, test::key_down('4', 1));
    harness_input(&m.h, 0, test::key_down('6', 0, 1)); // right Ctrl: nothing
    // With left Ctrl the digits 2 and 4 set bits 1 and 3 of the mask and leave the active type at
    // 5.
    EXPECT_EQ(st->type_paint, 0b1010);
    EXPECT_EQ(st->type, 5);
    harness_input(&m.h, 0, test::key_down('0', 1));
    EXPECT_EQ(st->type_paint, 0);
    // No click was made, so the lines are the parameters alone, at fixed places. The size set
    // under type 3 is saved although type 5 is active, and x is still the middle of the 320-pixel
    // frame.
    const std::vector<std::string> lines = harness_save(&m.h, 0);
    EXPECT_EQ(lines[0], "type,5");
    EXPECT_EQ(lines[3], "size,2.500000");
    EXPECT_EQ(lines[5], "x,160");
    EXPECT_EQ(lines[14], "_fd,500");
}

} // namespace
} // namespace tv
