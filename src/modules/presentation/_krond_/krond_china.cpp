// The china plug: two tall text pictures in 32-pixel columns, one group scrolling down and one up,
// seams where neighbours show different pictures, orange traces of the columns' steps, and a logo that
// flickers in over the columns after Q or W.
#include <mutex>

#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "modules/module_pictures.h"
#include "modules/presentation/_krond_/krond.h"
#include "platform/input_devices.h"

namespace tv {

ChinaState KROND_CHINA{};
Picture CHINA_TEXT1{}, CHINA_TEXT2{}, CHINA_LOGO{};

namespace {

constexpr int32_t PERIOD = 2160; // rows of the text pictures
constexpr int32_t TEXT_COLUMNS = 40, TEXT_WIDTH = 32, STRIP = 16;
constexpr uint8_t GLITCH_TICKS = 200;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr Rgb BLACK{0, 0, 0}, ORANGE{255, 128, 0};

std::mutex LOCK;

// Gives 1.0 up to just under 2.0 rows per step: a remainder of 512 yields 1.5.
float draw_speed() {
    return static_cast<float>((rand_next() % 1024) / 1024.0 + 1);
}

// Start rows are random in 0..599 and each column draws its own speed, so the columns drift apart.
// The up group gets negative speeds, which lets tick() add the speed in both groups.
void reset() {
    ChinaState& s = KROND_CHINA;
    s = ChinaState{};
    for (ChinaColumn& c : s.down) {
        c.y = static_cast<float>(rand_next() % 600);
        c.v = draw_speed();
    }
    for (ChinaColumn& c : s.up) {
        c.y = static_cast<float>(rand_next() % 600);
        c.v = -draw_speed();
    }
    for (uint8_t& v : s.shows) v = static_cast<uint8_t>(rand_next() % 2);
    // A zeroed state has both multipliers at 0, which would hold the columns still, so they are
    // set after the clearing.
    s.speed_down = s.speed_up = 1;
}

void tick(int32_t steps) {
    ChinaState& s = KROND_CHINA;
    for (int32_t n = 0; n < steps; ++n) {
        // One wrap per step is enough, because a column moves less than 3 x 2 = 6 rows: going
        // down, 2158 + 4 = 2162 becomes 2; going up, 1 - 3 = -2 becomes 2158.
        for (int32_t k = 0; k < KROND_COLUMNS; ++k) {
            s.down[k].y += s.speed_down * s.down[k].v;
            if (s.down[k].y > PERIOD) s.down[k].y -= PERIOD;
            s.up[k].y += s.speed_up * s.up[k].v;
            if (s.up[k].y < 0) s.up[k].y += PERIOD;
        }
        // Every fourth step puts one random column on each picture. If both draws hit the same
        // column, the second assignment wins.
        if (s.phase == 0) {
            s.shows[rand_next() % KROND_COLUMNS] = 0;
            s.shows[rand_next() % KROND_COLUMNS] = 1;
        }
        if (s.glitch != 0) --s.glitch;
        s.phase = static_cast<uint8_t>((s.phase + 1) % 4);
    }
}

// A point lies an eighth of the gap between neighbouring columns away from the middle: rows 400
// and 240 differ by 160, which puts it 20 rows below. Each segment is drawn twice, one row apart,
// for thickness.
void trace(uint32_t* frame, const ChinaColumn* group) {
    const int32_t H = FRAME_HEIGHT;
    int32_t px = 0, py = H / 2;
    auto segment = [&](int32_t x, int32_t y) {
        gfx_line_aa(frame, px, py, x, y, &ORANGE, 255, 0);
        gfx_line_aa(frame, px, py + 1, x, y + 1, &ORANGE, 255, 0);
        px = x;
        py = y;
    };
    // Stops one column early because each point also reads column k + 1; the closing segment then
    // returns to the middle at the right edge.
    for (int32_t k = 0; k < KROND_COLUMNS - 1; ++k)
        segment(STRIP * k + STRIP, util_float_to_int(H / 2 + (group[k].y - group[k + 1].y) * 0.125));
    segment(1280, H / 2);
}

void render(uint32_t* frame) {
    ChinaState& s = KROND_CHINA;
    // Pending keys are consumed here, so repeated presses between two renders count once. With
    // both pending, both groups jump, but the second block decides the pictures and the logo.
    if (s.drop) {
        for (ChinaColumn& c : s.down) c.y = 0;
        for (uint8_t& v : s.shows) v = 0;
        s.glitch = GLITCH_TICKS;
        s.glitch_shows = 0;
        s.drop = 0;
    }
    if (s.flip) {
        for (ChinaColumn& c : s.up) c.y = 903;
        for (uint8_t& v : s.shows) v = 1;
        s.glitch = GLITCH_TICKS;
        s.glitch_shows = 1;
        s.flip = 0;
    }
    for (int32_t i = 0; i < TEXT_COLUMNS; ++i) {
        const int32_t x = TEXT_WIDTH * i;
        if (s.shows[i] == 0) {
            const float y = s.down[i].y;
            // Two copies one period apart fill the column: at y = 600 one starts at row 600 and
            // the other, starting at row -1560, covers the rows above it.
            gfx_blit(frame, x, util_float_to_int(y), TEXT_WIDTH, -1, &CHINA_TEXT1, x, 0);
            gfx_blit(frame, x, util_float_to_int(y - PERIOD), TEXT_WIDTH, -1, &CHINA_TEXT1, x, 0);
        } else {
            const float y = s.up[i].y;
            gfx_blit(frame, x, util_float_to_int(y - PERIOD), TEXT_WIDTH, -1, &CHINA_TEXT2, x, 0);
            gfx_blit(frame, x, util_float_to_int(y), TEXT_WIDTH, -1, &CHINA_TEXT2, x, 0);
        }
    }
    for (int32_t j = 1; j < KROND_COLUMNS; ++j)
        if (s.shows[j - 1] != s.shows[j]) gfx_line_aa(frame, STRIP * j, 0, STRIP * j, 719, &BLACK, 255, 0);
    trace(frame, s.down);
    trace(frame, s.up);
    if (s.glitch == 0) return;
    // A matching column shows the logo with a chance of glitch / 200, drawn anew at each render:
    // all of them at 200, about a quarter at 50. The logo thus thins out as tick() counts down.
    for (int32_t j = 0; j < KROND_COLUMNS; ++j)
        if (s.shows[j] == s.glitch_shows && rand_next() % 200 < s.glitch)
            gfx_blit_key(frame, STRIP * j, 0, STRIP, -1, &CHINA_LOGO, STRIP * j, 0, WHITE);
}

void input(const ModuleCall* call) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    ChinaState& s = KROND_CHINA;
    switch (ev->key) {
    case 'A': s.speed_down = 1; break;
    case 'S': s.speed_down = 2; break;
    case 'D': s.speed_down = 3; break;
    case 'Z': s.speed_up = 1; break;
    case 'X': s.speed_up = 2; break;
    case 'C': s.speed_up = 3; break;
    case 'Q': s.drop = 1; break;
    case 'W': s.flip = 1; break;
    default: break;
    }
}

} // namespace

void krond_china_dispatch(uint8_t command, ModuleCall* call) {
    // Held for the whole command, rendering included. The helpers rely on it and must not call
    // this dispatch again, since the mutex is not recursive.
    std::lock_guard<std::mutex> hold(LOCK);
    switch (command) {
    case MODCMD_INIT:
        module_pictures_load({{&CHINA_TEXT1, "krond\\china\\text1_.tga"},
                              {&CHINA_TEXT2, "krond\\china\\text2_.tga"},
                              {&CHINA_LOGO, "krond\\china\\morvax.tga"}});
        break;
    case MODCMD_RESET: reset(); break;
    // The value is used as a number of steps, not as milliseconds.
    case MODCMD_TICK: tick(call->time_ms); break;
    case MODCMD_INPUT: input(call); break;
    case MODCMD_RENDER:
        if (call->frame && *call->frame) render(*call->frame);
        break;
    case MODCMD_RELEASE:
        module_pictures_free({&CHINA_TEXT1, &CHINA_TEXT2, &CHINA_LOGO});
        KROND_CHINA = ChinaState{};
        break;
    default: break;
    }
}

} // namespace tv
