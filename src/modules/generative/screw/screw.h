// screw: dot sprites in six pattern types around a centre: three orbiting dots (1), a turning cloud of
// 16 points (2), a 32-dot spiral (3), four dots about a large sprite (4), branching spiral arms growing
// from emitter points (5), and branching particle trails started by pointer clicks, which can be
// recorded and replayed (6). One type is active; further types can be painted over it. The host ticks
// it in whole 20-ms steps.
#pragma once

#include <cstdint>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

constexpr int32_t SCREW_CLOUD = 16;
constexpr int32_t SCREW_EMITTERS = 32;
constexpr int32_t SCREW_PARTICLES = 1024;
constexpr int32_t SCREW_RECORDS = 128;
constexpr int32_t SCREW_BANK = 32;

struct ScrewCloudPoint {
    float x, y, z;
    float px, py; // projected at the last render
    float angle;
};

struct ScrewEmitter {
    int32_t x, y;
    float radius; // -1: free
    float angle;
};

struct ScrewParticle {
    int32_t x, y;
    float size, dsize, angle, dangle;
    float radius; // -1: free
    float dradius;
    int32_t countdown, period, birth, fade;
};

struct ScrewRecord {
    int32_t x, y;
    uint8_t fired;
    int32_t time; // after record_start
};

struct ScrewState {
    uint8_t type;       // active pattern 1..6
    uint8_t type_paint; // bit t - 1: type t is drawn and advanced too
    uint8_t rot;        // the tick advances the patterns only while set
    float angle1, angle2, angle3;
    ScrewCloudPoint cloud[SCREW_CLOUD];
    float spin3, spin4;
    ScrewEmitter emitters[SCREW_EMITTERS];
    int32_t arm_length;
    float arm_turn;
    uint8_t dot_mode; // 0 ping-pong, 1 saw, 2 once
    int32_t arms;
    float grow;
    int32_t spawn_interval, spawn_count;
    uint8_t spawn_random;
    uint8_t dot_offset;
    ScrewParticle particles[SCREW_PARTICLES];
    float size, speed;
    int32_t x, y; // pattern centre (the render reads the template's)
    int32_t _dsa, _a, _as, _ar, _sa, _c, _cr, _fd;
    int32_t record_start, record_count;
    ScrewRecord record[SCREW_RECORDS];
};

extern ScrewState SCREW_TEMPLATE;

// Command 11: the panel over the template, handed back in the call record.
void screw_panel(ScrewState* st, ModuleCall* call);

// The sprites: dot1..dot3 from "screw\1\", the type 2, 3 and 4 dots, the type 4 large sprite, and the
// bank of 32 sizes (sprite i about 64 - 2i pixels square) of types 5 and 6.
extern Picture SCREW_DOTS[3];
extern Picture SCREW_DOT2, SCREW_DOT3, SCREW_LARGE4, SCREW_DOT4;
extern Picture SCREW_BANK_SPRITES[SCREW_BANK];

void screw_dispatch(uint8_t command, ModuleCall* call);

// Loads the three dots and builds the other sprites as soft round discs; the release frees them all
// and lets go of the button latch.
void screw_sprites_init();
void screw_sprites_release();
void screw_button_release();

// One dot of an arm: its position and bank sprite.
struct ScrewDot {
    float x, y;
    int32_t sprite;
};
using ScrewDotSink = void (*)(void* context, const ScrewDot& dot);

// The recursive arm from (x, y) along angle a, reaching radius r; each branch that the radius crosses
// gives one dot. True when the radius lies beyond the arm's reach (no dot on the main branch).
bool screw_arm(const ScrewState* st, float x, float y, float r, int32_t pos, int32_t len, float a,
               ScrewDotSink sink, void* context);

void screw_tick(ScrewState* st, int32_t steps);
void screw_input(ModuleCall* call, ScrewState* st);
void screw_render(uint32_t* frame, ScrewState* st, int32_t now);
// A particle at (x, y) in the first free slot, from the type 6 parameters.
void screw_spawn_particle(ScrewState* st, int32_t x, int32_t y, int32_t now);
// The first free emitter at (x, y), radius 0; false when all are live.
bool screw_start_emitter(ScrewState* st, int32_t x, int32_t y);
// The replay: unfired records whose time has come spawn their particles, up to the first one still due.
void screw_replay(ScrewState* st, int32_t now);

} // namespace tv
