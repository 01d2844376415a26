// The cracks: walkers on one canvas shared by every row, so only one row steps them at a time.
#include <cmath>
#include <cstring>
#include <mutex>

#include "base/frames.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/presentation/v_net/v_net.h"
#include "pfx_kernels/pfx_blur_neighbour.h"

namespace tv {

// A record with active 0 is free for reuse. Records never move, so a reference to a walker stays
// valid while others are made.
VNetWalker VNETSP_WALKERS_TABLE[VNETSP_WALKERS];

namespace {

constexpr int32_t ROOTS = 64;
BlankModulePanel PANEL{};
constexpr int32_t TESTED_AFTER = 32; // steps before a walker's track is tested against the others

const Rgb TRAIL[8] = {{255, 128, 0}, {255, 0, 128}, {0, 255, 128},  {0, 128, 255},
                      {32, 64, 128}, {64, 128, 32}, {255, 32, 128}, {255, 32, 128}};

uint8_t ROW_BYTE = 0; // the state block: nothing reads it
// Guards CANVAS and the walker table. spawn, spawn_root and step expect the caller to hold it and
// must not lock it themselves, since a std::mutex cannot be locked twice by one thread.
std::mutex LOCK;
uint32_t* CANVAS = nullptr;

// Takes the first free record and makes nothing when the table is full. Start and current position
// are equal, so the track begins with no length.
void spawn(float x, float y, float angle, int32_t kind) {
    for (VNetWalker& w : VNETSP_WALKERS_TABLE)
        if (!w.active) {
            w = VNetWalker{1, uint8_t(kind & 7), x, y, x, y, angle, 0};
            return;
        }
}

// A negative argument asks for a random kind. The shortened range plus 128 keeps roots 128 pixels
// from the frame's edges, and the angle runs from 0 to 5.11 radians.
void spawn_root(int32_t kind_or_draw) {
    const float x = static_cast<float>(util_mod0(rand_next(), FRAME_WIDTH - 256) + 128);
    const float y = static_cast<float>(util_mod0(rand_next(), FRAME_HEIGHT - 256) + 128);
    const float angle = static_cast<float>(rand_next() % 512 * 0.01);
    spawn(x, y, angle, kind_or_draw < 0 ? rand_next() % 8 : kind_or_draw);
}

void init() {
    std::lock_guard<std::mutex> lock(LOCK);
    mem_alloc(&CANVAS, frame_bytes());
}

void release() {
    std::lock_guard<std::mutex> lock(LOCK);
    mem_release(&CANVAS);
}

void reset() {
    std::lock_guard<std::mutex> lock(LOCK);
    if (CANVAS) std::memset(CANVAS, 0, size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4);
    for (VNetWalker& w : VNETSP_WALKERS_TABLE) w.active = 0;
    // The table was just emptied, so the 64 roots fit, eight of each kind.
    for (int32_t i = 0; i < ROOTS; ++i) spawn_root(i % 8);
}

void step(VNetWalker& w, int32_t self, uint32_t* frame) {
    // Leaving the frame ends a walker before anything is drawn, so the pixel below is inside the
    // frame.
    if (w.x < 0 || w.y < 0 || w.x >= FRAME_WIDTH || w.y >= FRAME_HEIGHT) {
        w.active = 0;
        return;
    }
    bool crossed = false;
    // Children of one branching share a start point, and a shared end point counts as a crossing.
    // Without the wait they would stop one another within a few steps.
    if (w.steps > TESTED_AFTER)
        for (int32_t k = 0; k < VNETSP_WALKERS; ++k) {
            const VNetWalker& o = VNETSP_WALKERS_TABLE[k];
            if (k == self || !o.active) continue;
            if (v_netsp_tracks_cross(w.start_x, w.start_y, w.x, w.y, o.start_x, o.start_y, o.x, o.y)) {
                // Only this walker stops; the one it ran into goes on. It still draws its pixel
                // and may branch below.
                w.active = 0;
                crossed = true;
            }
        }
    const int32_t px = static_cast<int32_t>(w.x), py = static_cast<int32_t>(w.y);
    gfx_pixel(frame, px, py, rgb_pixel(TRAIL[w.kind & 7]));
    w.x += std::sin(w.angle);
    w.y += std::cos(w.angle);
    ++w.steps;
    if (crossed || rand_next() % 128 == 7) {
        const int32_t children = rand_next() % 4;
        // Copied before spawning: a walker that has just stopped has a free record, and spawn may
        // overwrite it with the first child.
        const float angle = w.angle;
        const int32_t kind = w.kind;
        for (int32_t c = 0; c < children; ++c)
            spawn(static_cast<float>(px), static_cast<float>(py),
                  angle + static_cast<float>(rand_next() % 512 * 0.01), kind);
    }
    // New roots come only from a walker's step, so a table with no active walker stays empty until
    // the next reset.
    if (rand_next() % 255 == 7) spawn_root(-1);
}

void render(ModuleCall* call) {
    std::lock_guard<std::mutex> lock(LOCK);
    uint32_t* frame = *call->frame;
    const size_t bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    // Without its canvas the module has nothing to draw on.
    if (!CANVAS) {
        gfx_clear(frame);
        return;
    }
    // The frame starts from the kept canvas, so each pass adds to the earlier trails and blurs
    // them once more.
    std::memcpy(frame, CANVAS, bytes);
    // A walker made during the pass at a later record takes its first step in the same pass.
    for (int32_t i = 0; i < VNETSP_WALKERS; ++i)
        if (VNETSP_WALKERS_TABLE[i].active) step(VNETSP_WALKERS_TABLE[i], i, frame);
    pfx_blur3(call->frame, call->layer);
    // The blur was given the address of the frame pointer, so the pointer is read again before
    // use.
    frame = *call->frame;
    pfx_blur_fill_border(frame, 1);
    // Saved before the white lines are drawn; otherwise they would stay on the canvas and smear
    // with the trails.
    std::memcpy(CANVAS, frame, bytes);
    const Rgb white{255, 255, 255};
    for (const VNetWalker& w : VNETSP_WALKERS_TABLE)
        if (w.active)
            gfx_line_aa(frame, static_cast<int32_t>(w.start_x), static_cast<int32_t>(w.start_y),
                        static_cast<int32_t>(w.x), static_cast<int32_t>(w.y), &white, 32, 0);
}

} // namespace

// u is the crossing's place along A-B and r its place along C-D, each from 0 to 1 when it lies on
// the track. For (0,0)-(4,0) and (1,-1)-(1,1), den is 8, u is 0.25 and r is 0.5, so they cross. A
// track without length also gives den 0.
bool v_netsp_tracks_cross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
    const double den = (double(bx) - ax) * (double(dy) - cy) - (double(by) - ay) * (double(dx) - cx);
    if (den == 0) return false;
    const double r = ((double(bx) - ax) * (double(ay) - cy) - (double(ax) - cx) * (double(by) - ay)) / den;
    const double u = ((double(ay) - cy) * (double(dx) - cx) - (double(ax) - cx) * (double(dy) - cy)) / den;
    return r >= 0 && r <= 1 && u >= 0 && u <= 1;
}

void v_netsp_dispatch(uint8_t command, ModuleCall* call) {
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_RENDER:
        if (call->frame && *call->frame && call->layer < CHANNEL_COUNT) render(call);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: module_panel_blank(&PANEL, "BLACK", call); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines and saves none
    default: break;
    }
    call->state = &ROW_BYTE;
    call->state_size = sizeof ROW_BYTE;
}

} // namespace tv
