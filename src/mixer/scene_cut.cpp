/*
 * Runs one timed cut at a time over the finished output. A request stores the table row, duration
 * and parameter in globals and sets the state. The snapshot step then saves the outgoing output,
 * and the cut step starts the clock, renders old and new pictures into the work frame and swaps
 * that with the output until the duration is over. The snapshot step has to come first in a frame,
 * because it also turns a pad request into CUT_START, the one start state the cut step acts on.
 */
#include "mixer/scene_cut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fields.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/line2d.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "mixer/fx_param_read.h"
#include "mixer/trans_pixels.h"

namespace tv {

namespace {
void cut_cross(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
               int32_t duration, int32_t);
void cut_adds(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
              int32_t duration, int32_t);
} // namespace

// The launch pad picks a row by its index, so the order of the rows matters as well as their
// names. A row without a parse function takes its parameter as a number. "motion" needs no
// snapshot because it stores a picture of its own.
const SceneCut SCENE_CUTS[SCENE_CUT_COUNT + 1] = {
    {"cross", nullptr, 1, cut_cross, nullptr},
    {"adds", nullptr, 1, cut_adds, nullptr},
    {"blow", mixer_cut_blow_start, 1, mixer_cut_blow, nullptr},
    {"stripe_shift", mixer_cut_stripe_shift_start, 1, mixer_cut_stripe_shift, mixer_cut_stripe_shift_parse},
    {"block_move", mixer_cut_block_move_start, 1, mixer_cut_block_move, nullptr},
    {"motion", mixer_cut_motion_start, 0, mixer_cut_motion, nullptr},
    {nullptr, nullptr, 0, nullptr, nullptr},
};
uint8_t SCENECUT_STATE = CUT_IDLE;
// Used as an index even while idle, so it has to stay a valid row; both request functions check
// the row before storing it.
uint8_t SCENECUT_INDEX = 0;
int32_t SCENECUT_PARAM = 0;
int32_t SCENECUT_DURATION = 0;
int32_t SCENECUT_START_TIME = 0;

namespace {
// One direction 0..7 per block, in 30 rows of 40, found at row * 40 + col.
uint8_t BLOCK_MOVES[1200];
// The x and y steps to the eight neighbours, clockwise from the upper left. A diagonal block moves
// the full distance on both axes.
constexpr int32_t COMPASS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
uint32_t* MOTION_STORE = nullptr;
// Counted from the start of the cut, like elapsed, and not a show time.
int32_t MOTION_STORE_TIME = 0;
// 0 while nothing is stored for the current cut, 1 afterwards.
int32_t MOTION_STORE_COUNT = 0;

size_t picture_bytes() {
    return static_cast<size_t>(trans_frame_pixels() * 4);
}
// The progress level 0..255 of a render (0 <= elapsed < duration).
int32_t progress(int32_t elapsed, int32_t duration) {
    // The product is 64 bits wide because elapsed * 255 leaves 32 bits after about 8.4 million ms.
    // As elapsed stays below duration the result ends at 254; 500 of 1000 ms gives 127.
    return static_cast<int32_t>(int64_t{elapsed} * 255 / duration);
}
// An engine-size picture over a frame's pixels, for the blits.
Picture frame_picture(const uint32_t* pixels) {
    // The picture is a view that owns nothing: writing through it, as the start functions do,
    // changes the frame itself.
    Picture p{};
    p.kind = PIC_32;
    p.width = FRAME_WIDTH;
    p.height = FRAME_HEIGHT;
    p.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(pixels));
    return p;
}

void cut_cross(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
               int32_t duration, int32_t) {
    // The old picture is the base, and the new one is mixed into it in place, so the two source
    // frames stay unchanged.
    std::memcpy(work, old_picture, picture_bytes());
    mmx_crossfade(work, new_picture, progress(elapsed, duration), -1);
}

void cut_adds(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture, int32_t elapsed,
              int32_t duration, int32_t) {
    std::memcpy(work, old_picture, picture_bytes());
    mmx_addsat_fade(work, new_picture, progress(elapsed, duration), -1);
}
} // namespace

int32_t mixer_cut_find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; SCENE_CUTS[i].name; ++i)
        if (std::strcmp(SCENE_CUTS[i].name, name) == 0) return i;
    return -1;
}

bool mixer_cut_request(const char* name, int32_t duration, const char* param_text, LineFault* fault) {
    // The row is looked up before any state changes, so an unknown name leaves a running cut
    // alone.
    const int32_t row = mixer_cut_find(name);
    if (row < 0) return false;
    // The readers compare the text with strcmp, so a null becomes the empty text.
    const char* text = param_text ? param_text : "";
    SCENECUT_STATE = CUT_START;
    SCENECUT_INDEX = static_cast<uint8_t>(row);
    SCENECUT_DURATION = duration;
    SCENECUT_PARAM =
        SCENE_CUTS[row].parse ? SCENE_CUTS[row].parse(text, fault) : mixer_param_number(text, fault);
    return true;
}

void mixer_cut_request_pad(int32_t index, int32_t duration) {
    // The upper bound also keeps out the terminating row, which has no render function.
    if (index < 0 || index >= SCENE_CUT_COUNT) return;
    // The cut step ignores this state, so a pad request that comes between the two steps waits for
    // the next frame and gets its snapshot first.
    SCENECUT_STATE = CUT_START_PAD;
    SCENECUT_INDEX = static_cast<uint8_t>(index);
    SCENECUT_DURATION = duration;
    SCENECUT_PARAM = 100;
}

void mixer_cut_mesh_init() {
    mem_alloc(&MOTION_STORE, static_cast<uint32_t>(picture_bytes()));
    MOTION_STORE_COUNT = 0;
}

void mixer_cut_mesh_release() {
    mem_release(&MOTION_STORE);
    MOTION_STORE_COUNT = 0;
    // Going idle keeps the cut step from rendering once the store is released.
    SCENECUT_STATE = CUT_IDLE;
}

void mixer_stage_cut_snapshot() {
    if (SCENECUT_STATE != CUT_START && SCENECUT_STATE != CUT_START_PAD) return;
    // At this point OUTPUT_FRAME still holds the last finished picture, the one the cut leaves
    // from.
    if (SCENE_CUTS[SCENECUT_INDEX].takes_snapshot)
        std::memcpy(CUT_SNAPSHOT_FRAME, OUTPUT_FRAME, picture_bytes());
    SCENECUT_STATE = CUT_START;
}

void mixer_stage_scene_cut() {
    const SceneCut& cut = SCENE_CUTS[SCENECUT_INDEX];
    const int32_t now = SHOW_TIME_MS.load();
    if (SCENECUT_STATE == CUT_START) {
        // The clock starts with the first render and not with the request, so that render gets
        // elapsed 0 in this same frame.
        SCENECUT_START_TIME = now;
        SCENECUT_STATE = CUT_RUN;
        if (cut.start) cut.start(CUT_SNAPSHOT_FRAME);
    }
    if (SCENECUT_STATE != CUT_RUN) return;
    // If the show time jumps back, elapsed is held at 0, which keeps the renders within their
    // range.
    const int64_t elapsed = std::max<int64_t>(0, int64_t{now} - SCENECUT_START_TIME);
    // A zero or negative duration ends here too, before the renders divide by it.
    if (elapsed >= SCENECUT_DURATION) {
        SCENECUT_STATE = CUT_IDLE;
        return;
    }
    cut.render(CUT_WORK_FRAME, CUT_SNAPSHOT_FRAME, OUTPUT_FRAME, static_cast<int32_t>(elapsed),
               SCENECUT_DURATION, SCENECUT_PARAM);
    // Exchanging the pointers makes the rendered picture the output without copying pixels.
    mem_swap(&CUT_WORK_FRAME, &OUTPUT_FRAME);
}

void mixer_cut_stripe_shift_start(uint32_t* old_picture) {
    // Done once at the start: the alpha bytes of the snapshot itself are set, so the renders need
    // not touch them again.
    Picture p = frame_picture(old_picture);
    gfx_pic_set_alpha(&p, 255);
}

int32_t mixer_cut_stripe_shift_parse(const char* text, LineFault* fault) {
    if (std::strcmp(text, "ver") == 0) return 1;
    if (std::strcmp(text, "hor") != 0) line_fault_name(fault, text, 0);
    return 0;
}

void mixer_cut_stripe_shift(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                            int32_t elapsed, int32_t duration, int32_t param) {
    std::memcpy(work, new_picture, picture_bytes());
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    // The swing grows from 0 towards the full frame height or width as the cut proceeds.
    const int64_t amp = param == 1 ? elapsed * h / duration : w * elapsed / duration;
    // Rises from 20 to 119; halfway through it is 70.
    const int64_t step = int64_t{elapsed} * 100 / duration + 20;
    const uint8_t level = static_cast<uint8_t>(255 - progress(elapsed, duration));
    const int64_t now = SHOW_TIME_MS.load();
    const Picture old = frame_picture(old_picture);
    const int64_t extent = param == 1 ? w : h;
    for (int64_t at = 0; at < extent; at += 16) {
        // Each stripe lags its neighbour by 16 * step ms, so at step 20 by 320 ms, which bends the
        // stripes into a wave. The remainder can be negative, which the sine takes without a jump.
        const int64_t phase = (now - step * at) % duration;
        const auto off = static_cast<int32_t>(amp * std::sin(phase * 6.283185306 / duration));
        const auto a = static_cast<int32_t>(at);
        // Mode 1 moves columns 16 pixels wide up and down; the other mode moves rows 16 pixels
        // high sideways.
        if (param == 1)
            gfx_blit_alpha(work, a, off, 16, FRAME_HEIGHT, &old, a, 0, 1, 0, level);
        else
            gfx_blit_alpha(work, off, a, FRAME_WIDTH, 16, &old, 0, a, 1, 0, level);
    }
}

void mixer_cut_block_move_start(uint32_t* old_picture) {
    // The low three bits give 0..7, a valid index into COMPASS.
    for (uint8_t& m : BLOCK_MOVES) m = static_cast<uint8_t>(rand_next() & 7);
    // The tint changes the snapshot in place, so it belongs in the start function; in the render
    // it would be applied again on every frame.
    mmx_tint(old_picture, 224 * 0x010101u);
    Picture p = frame_picture(old_picture);
    gfx_pic_set_alpha(&p, 255);
}

void mixer_cut_block_move(uint32_t* work, const uint32_t* old_picture, const uint32_t* new_picture,
                          int32_t elapsed, int32_t duration, int32_t param) {
    std::memcpy(work, new_picture, picture_bytes());
    const int32_t bw = FRAME_WIDTH / 40, bh = FRAME_HEIGHT / 30;
    // Blocks past twice the frame size are out of sight; the distance stops there.
    const int64_t far = 2 * int64_t{FRAME_WIDTH + FRAME_HEIGHT};
    // The parameter is the distance in pixels at the end of the cut: with 100, blocks are 50
    // pixels out at half time. A negative one reverses the directions.
    const auto d = static_cast<int32_t>(std::clamp<int64_t>(int64_t{elapsed} * param / duration, -far, far));
    const int32_t level = 255 - progress(elapsed, duration);
    const Picture old = frame_picture(old_picture);
    const Rgb black{0, 0, 0};
    for (int32_t row = 0; row < 30; ++row)
        for (int32_t col = 0; col < 40; ++col) {
            const int32_t* dir = COMPASS[BLOCK_MOVES[row * 40 + col]];
            const int32_t x = col * bw + dir[0] * d, y = row * bh + dir[1] * d;
            // Source and target positions are the same, so a block is a moving window on the old
            // picture and does not carry its own piece along.
            gfx_blit_alpha(work, x, y, bw, bh, &old, x, y, 1, 0, static_cast<uint8_t>(level));
            gfx_line_aa(work, x, y - 1, x + bw, y - 1, &black, static_cast<uint8_t>(level / 2), 0);
            gfx_line_aa(work, x - 1, y - 1, x - 1, y + bh + 1, &black, static_cast<uint8_t>(level / 2), 0);
        }
}

void mixer_cut_motion_start(uint32_t*) {
    // Forgetting the stored picture makes the first render of the new cut take a fresh one.
    MOTION_STORE_COUNT = 0;
}

void mixer_cut_motion(uint32_t* work, const uint32_t*, const uint32_t* new_picture, int32_t elapsed,
                      int32_t duration, int32_t) {
    // The first half shows the live output while one picture is stored; the second half adds the
    // live output onto that stored picture.
    const int32_t half = duration / 2;
    if (!MOTION_STORE) return;
    if (elapsed < half) {
        if (MOTION_STORE_COUNT == 0) {
            std::memcpy(MOTION_STORE, new_picture, picture_bytes());
            MOTION_STORE_TIME = elapsed;
            MOTION_STORE_COUNT = 1;
        }
        std::memcpy(work, new_picture, picture_bytes());
        return;
    }
    const int32_t a = elapsed - half;
    if (MOTION_STORE_COUNT == 0 || MOTION_STORE_TIME > a || half == 0) {
        log("full motion buffer");
        return;
    }
    std::memcpy(work, MOTION_STORE, picture_bytes());
    // With duration 1000 and elapsed 750, a is 250 of 500 and the level 127. An odd duration can
    // reach the full 255, as a may then equal half.
    mmx_addsat_fade(work, new_picture, static_cast<int32_t>(int64_t{a} * 255 / half), -1);
}

} // namespace tv
