/*
 * Draws either stars that fly outwards over a fading trail or, in mode 1, an unwinding spiral. The
 * stars and the vanishing point live in the template and the spiral in statics, so rows share
 * them, and the mode is the only field the renderer takes from the row. Reset, input and render
 * each hold one lock for that reason. A star is not moved step by step: its place follows from its
 * spawn point and its age, and it is spawned again once it leaves the frame.
 */
#include "modules/generative/starfield/starfield.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "base/numeric.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

StarfieldState STARFIELD_TEMPLATE{};

namespace {

// The stars, the vanishing point and the spiral are shared by every row: two rows render them in
// turn.
std::mutex STARFIELD_LOCK;
// Show time of the last star frame; the gap since then decides whether the old picture is faded or
// cleared.
int32_t LAST_RENDER = 0;
float SPIRAL_PHASE = 0.0f;
float SPIRAL_SCALE = 1000.0f;

// A star whose x² + 2y is 0 or less has no direction: it is placed again, a bounded number of times.
constexpr int32_t PLACE_TRIES = 1000;

// The position is stored relative to the vanishing point, which the renderer adds back. Callers
// inside the module already hold the lock, so it is not taken here.
void spawn_star(Star& s) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t vx = STARFIELD_TEMPLATE.vanish_x, vy = STARFIELD_TEMPLATE.vanish_y;
    float x = 0.0f, y = 0.0f, norm = 0.0f;
    for (int32_t tries = 0; tries < PLACE_TRIES && norm <= 0.0f; ++tries) {
        do x = static_cast<float>(rand_next() % (W - 16) - vx + 8);
        while (std::fabs(static_cast<float>(vx) - x) < 8.0f);
        do y = static_cast<float>(rand_next() % (H - 16) - vy + 8);
        while (std::fabs(static_cast<float>(vy) - y) < 8.0f);
        norm = x * x + 2.0f * y;
    }
    s.x = x;
    s.y = y;
    // The guard keeps the root real and the division away from 0. With x at 30 and y at 50 the
    // norm is 900 + 100 = 1000, giving dx of about 0.95 and dy of about 1.58. If no try succeeded,
    // the star goes straight down.
    if (norm > 0.0f) {
        const float r = std::sqrt(norm);
        s.dx = x / r;
        s.dy = y / r;
    } else {
        s.dx = 0.0f;
        s.dy = 1.0f;
    }
    // The age counts from here, so a new star first shows at its spawn point.
    s.birth = SHOW_TIME_MS.load(std::memory_order_relaxed);
    // This touches the template's mode only; the renderer goes by the row's.
    STARFIELD_TEMPLATE.mode = 0;
}

void reset() {
    std::lock_guard<std::mutex> lock(STARFIELD_LOCK);
    STARFIELD_TEMPLATE.vanish_x = FRAME_HEIGHT / 2;
    SPIRAL_PHASE = 0.0f;
    SPIRAL_SCALE = 1000.0f;
    // The stars come last because spawn_star measures from the vanishing point.
    for (Star& s : STARFIELD_TEMPLATE.stars) spawn_star(s);
}

void input(ModuleCall* call) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    std::lock_guard<std::mutex> lock(STARFIELD_LOCK);
    if (ev->type == INPUT_KEY_DOWN && !ev->ctrl && (ev->key == '1' || ev->key == '2')) {
        // The mode goes to the template and to the row that takes the key, so a showing row changes.
        const uint8_t mode = ev->key == '1' ? 0 : 1;
        STARFIELD_TEMPLATE.mode = mode;
        if (auto* row = static_cast<StarfieldState*>(call->layer_state)) row->mode = mode;
    } else if (ev->type == INPUT_POINTER) {
        const InputPointer* p = mixer_pointer();
        // Stars already in flight shift along with the point, since the renderer adds it to their
        // stored offsets.
        STARFIELD_TEMPLATE.vanish_x = p->x;
        STARFIELD_TEMPLATE.vanish_y = p->y;
    }
}

// Every colour byte x 220 / 256.
void fade(uint32_t* frame) {
    const int64_t n = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t p = frame[i];
        // The division rounds down, so every byte above 0 shrinks: 255 becomes 219 and 1 becomes
        // 0, and trails end in full black.
        const uint32_t b = ((p & 0xFF) * 220) >> 8, g = (((p >> 8) & 0xFF) * 220) >> 8,
                       r = (((p >> 16) & 0xFF) * 220) >> 8;
        frame[i] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}

void render_stars(uint32_t* frame, int32_t now) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // After more than a second without a star frame the picture is stale, so it is cleared instead
    // of fading as a trail.
    if (now - LAST_RENDER > 1000)
        gfx_clear(frame);
    else
        fade(frame);
    StarfieldState& st = STARFIELD_TEMPLATE;
    for (int32_t i = 0; i < STAR_COUNT; ++i) {
        Star& s = st.stars[i];
        const double age = static_cast<double>(now) - s.birth;
        // The distance grows with the square of the age, so stars speed up: 1000 ms give 10 and
        // 2000 ms give 40.
        const double t = 0.00001 * age * age;
        const int32_t sx = util_float_to_int(st.vanish_x + s.x + s.dx * t);
        const int32_t sy = util_float_to_int(H / 2 + st.vanish_y + s.y + s.dy * t);
        // The test also guards the pixel write below. A respawned star is first drawn in the next
        // frame.
        if (sx < 0 || sx >= W || sy < 0 || sy >= H) {
            spawn_star(s);
            continue;
        }
        // The multiplication copies the grey into all three colour bytes: 0x80 becomes 0x808080.
        frame[int64_t{sy} * W + sx] = starfield_grey(t) * 0x010101u;
    }
    LAST_RENDER = now;
}

// Each point is a step from the one before, with a length set by the phase. After a reset the
// phase is 0, so the first frame puts all points on (100, 100).
void render_spiral(uint32_t* frame) {
    gfx_clear(frame);
    float x = 100.0f, y = 100.0f;
    for (int32_t i = 0; i < 50000; ++i) {
        const float a = 0.1f * static_cast<float>(i);
        const float s = std::sin(a / SPIRAL_SCALE);
        x += std::cos(a * a) * s * SPIRAL_PHASE;
        y += std::sin(a * a) * s * SPIRAL_PHASE;
        // The limits are fixed numbers, independent of the frame size; a curve that reaches an
        // edge runs along it.
        x = x < 0.0f ? 0.0f : x > 639.0f ? 639.0f : x;
        y = y < 0.0f ? 0.0f : y > 479.0f ? 479.0f : y;
        gfx_pixel(frame, static_cast<int32_t>(x), static_cast<int32_t>(y), 0xFF8000u);
    }
    // The curve unwinds: the phase grows and the scale falls by one a frame down to 2.
    SPIRAL_PHASE += 0.1f;
    if (SPIRAL_SCALE > 2.0f) SPIRAL_SCALE -= 1.0f;
}

void render(ModuleCall* call) {
    auto* row = static_cast<StarfieldState*>(call->layer_state);
    if (!row || !call->frame || !*call->frame) return;
    std::lock_guard<std::mutex> lock(STARFIELD_LOCK);
    // Any mode other than 1 shows the stars.
    if (row->mode == 1)
        render_spiral(*call->frame);
    else
        render_stars(*call->frame, SHOW_TIME_MS.load(std::memory_order_relaxed));
}

} // namespace

void starfield_respawn(int32_t i) {
    // An index outside the array is ignored.
    if (i >= 0 && i < STAR_COUNT) spawn_star(STARFIELD_TEMPLATE.stars[i]);
}

uint8_t starfield_grey(double t) {
    // The brightness rises and falls in a cycle of 510 steps: 255 stays 255, 300 gives 209 and 509
    // gives 0. A cycle lasts until t reaches 100, for a star's first one about 3160 ms after its
    // birth.
    const int32_t v = util_float_to_int(0.01 * 510 * t) % 510;
    return static_cast<uint8_t>(v < 256 ? v : 509 - v);
}

void starfield_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_RESET: reset(); break;
    case MODCMD_INPUT: input(call); break;
    case MODCMD_RENDER: render(call); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines
    default: break;
    }
    call->state = &STARFIELD_TEMPLATE;
    call->state_size = sizeof STARFIELD_TEMPLATE;
}

} // namespace tv
