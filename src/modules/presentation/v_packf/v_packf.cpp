/*
 * Owns the packets, their pictures and the flying particles of a diagram, and moves them over
 * time. Init makes the pictures and lays the packets out in a queue, ticks move that queue and the
 * particles, and rendering is handed to packf::render. Packets and particles are shared by the
 * rows under one mutex, while the six colour values live in a state block passed in with each
 * call. Those colours are saved, parsed and edited through the same fields.
 */
#include <algorithm>
#include <cstring>

#include "base/fields.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/presentation/v_packf/v_packf_parts.h"

namespace tv {

Picture PACKF_PICTURE[PACKF_PICTURES];
// Shares its index with PACKF_PICTURE and is set once in init, so drawing can ask about red
// without scanning pixels.
uint8_t PACKF_HAS_RED[PACKF_PICTURES];
PackfPacket PACKF_PACKET[PACKF_PACKETS];
PackfParticle* PACKF_PARTICLE = nullptr;

namespace packf {
std::mutex lock;
}

using namespace packf;

namespace {

constexpr uint32_t GREY = 0xC0C0C0, DARK_RED = 0xC00000;

PackfState TEMPLATE{};
struct PackfPanel {
    Panel panel;
    CustomWidget background;
    ColourWidget bg, pen;
};
PackfPanel PANEL{};

// The order must match field_of, since save and parse pair the two by index.
constexpr const char* LINE_NAMES[6] = {"col_bg_r",  "col_bg_g",  "col_bg_b",
                                       "col_pen_r", "col_pen_g", "col_pen_b"};

// i must be 0 to 5. The list runs red, green, blue, although the struct stores blue first.
int32_t* field_of(PackfState* st, int32_t i) {
    int32_t* const fields[6] = {&st->bg_r, &st->bg_g, &st->bg_b, &st->pen_r, &st->pen_g, &st->pen_b};
    return fields[i];
}

void init() {
    const int32_t W = FRAME_WIDTH;
    std::lock_guard<std::mutex> hold(lock);
    for (int32_t i = 0; i < PACKF_PICTURES; ++i) {
        // A picture that could not be allocated keeps its flag at 0, so its packets never light a
        // node or burst.
        if (gfx_pic_alloc(&PACKF_PICTURE[i], PACKF_PICTURE_SIDE, PACKF_PICTURE_SIDE))
            PACKF_HAS_RED[i] = packf_fill_picture(PACKF_PICTURE[i].pixels32()) ? 1 : 0;
    }
    // Lays out 64 columns of four lanes, 256 pixels apart, starting at the right edge of the
    // frame. The lanes are centred at y 118, 278, 438 and 598.
    for (int32_t m = 0; m < 64; ++m)
        for (int32_t lane = 0; lane < 4; ++lane) {
            PackfPacket& p = PACKF_PACKET[m * 4 + lane];
            p.active = 1;
            p.lane = static_cast<uint8_t>(lane);
            p.x = static_cast<float>(256 * m + W);
            p.y = static_cast<float>(160 * lane + 118);
            p.picture = rand_next() % PACKF_PICTURES;
        }
    mem_alloc(&PACKF_PARTICLE, uint32_t{PACKF_PARTICLES} * sizeof(PackfParticle));
}

void release() {
    std::lock_guard<std::mutex> hold(lock);
    for (Picture& p : PACKF_PICTURE) gfx_pic_free(&p);
    std::memset(PACKF_HAS_RED, 0, sizeof PACKF_HAS_RED);
    mem_release(&PACKF_PARTICLE);
    TEMPLATE = PackfState{};
}

void build_panel(ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    // The colour widgets are given the addresses of TEMPLATE's fields, not those of a row.
    PANEL.bg = module_colour(&TEMPLATE.bg_r, &TEMPLATE.bg_g, &TEMPLATE.bg_b);
    PANEL.pen = module_colour(&TEMPLATE.pen_r, &TEMPLATE.pen_g, &TEMPLATE.pen_b);
    panel_add_widget(&PANEL.panel, 1, 0, &PANEL.bg, WK_COLOUR);
    panel_add_widget(&PANEL.panel, 7, 0, &PANEL.pen, WK_COLOUR);
    module_panel_finish(&PANEL.panel, call);
}

void reset() {
    {
        // The inner block limits the lock to the particles; TEMPLATE is set outside it.
        std::lock_guard<std::mutex> hold(lock);
        if (PACKF_PARTICLE) std::memset(PACKF_PARTICLE, 0, size_t{PACKF_PARTICLES} * sizeof(PackfParticle));
    }
    // The values follow the struct's order, blue first. Both colours are neutral, a grey ground
    // and a black pen, so the order does not show here, but it would with a tinted default.
    TEMPLATE = PackfState{192, 192, 192, 0, 0, 0};
}

void save(ModuleCall* call, PackfState* st) {
    for (int32_t i = 0; i < 6; ++i) module_writef(call, "%s,%d", LINE_NAMES[i], *field_of(st, i));
}

void parse(ModuleCall* call, PackfState* st) {
    const ModuleLine l = module_line_split(call);
    for (int32_t i = 0; i < 6; ++i)
        if (l.name == LINE_NAMES[i]) {
            *field_of(st, i) = module_line_clamped(call, l.value, 0, 255);
            return;
        }
    module_line_unknown(call);
}

} // namespace

bool packf_fill_picture(uint32_t* pixels) {
    constexpr int32_t N = PACKF_PICTURE_SIDE * PACKF_PICTURE_SIDE;
    bool has_red = false;
    for (int32_t at = 0; at < N;) {
        // A plain run, 0 or grey, then a red run, red or grey.
        const int32_t plain = rand_next() % 2304;
        for (int32_t i = 0; i < plain && at < N; ++i) pixels[at++] = rand_next() % 2 ? GREY : 0;
        if (at >= N) break;
        const int32_t reds = rand_next() % 256 + 32;
        for (int32_t i = 0; i < reds && at < N; ++i) {
            pixels[at++] = rand_next() % 2 ? GREY : DARK_RED;
            has_red = true;
        }
    }
    return has_red;
}

// The caller must hold the lock; dispatch takes it for the tick.
void packf_move(int32_t t) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    for (PackfPacket& p : PACKF_PACKET) {
        p.x += -0.25f * t;
        if (p.x < -256) {
            // The jump equals 64 columns of 256 pixels, so a wrapped packet rejoins the queue at
            // the same spacing: -257 becomes 16127. A packet that burst earlier becomes active
            // again here.
            p.x += 16384;
            p.active = 1;
        }
    }
    if (!PACKF_PARTICLE) return;
    for (int32_t i = 0; i < PACKF_PARTICLES; ++i) {
        PackfParticle& q = PACKF_PARTICLE[i];
        if (!q.active) continue;
        q.x += 0.05f * t * q.vx;
        q.y += 0.05f * t * q.vy;
        // Dropping a particle outside the frame frees its record for a later burst.
        if (q.x < 0 || q.x >= W || q.y < 0 || q.y >= H) q.active = 0;
    }
}

void v_packf_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<PackfState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK: {
        std::lock_guard<std::mutex> hold(lock);
        packf_move(call->time_ms);
        break;
    }
    case MODCMD_RENDER:
        // render takes the lock itself, so it must not be held here.
        if (row && call->frame && *call->frame) render(*call->frame, call->layer, row);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: build_panel(call); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
