/*
 * Draws a zooming feedback effect from one still picture. Each tick advances a row's zoom; when
 * render meets a new whole step, it shrinks the feedback picture, centres it on a black canvas and
 * blends that back into the feedback, so copies pile up towards the middle. At 128 the zoom
 * returns to 0 and the feedback to the base picture. The buffers are shared by all rows and
 * guarded by one mutex, while the zoom is kept per row. Init has to succeed before there is
 * anything to show.
 */
#include "modules/picture/tembrik/tembrik.h"

#include <cstring>
#include <mutex>

#include "base/fields.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/scale.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"

namespace tv {

// The -1 stands for no step blended yet, so the first render after init blends whatever its step
// is.
TembrikBuffers TEMBRIK{{}, {}, {}, {}, -1};

namespace {

TembrikState TEMPLATE{};
// Two rows rendering at once take turns over the buffers, so that each zoom step blends once.
std::mutex BUFFER_GUARD;

constexpr const char* PICTURE = "tembrik\\substr02.tga";

size_t frame_pixels() {
    return static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT;
}

void release() {
    // The mutex is not recursive: init calls this before it takes the lock itself.
    std::lock_guard<std::mutex> guard(BUFFER_GUARD);
    for (Picture* p : {&TEMBRIK.base, &TEMBRIK.feedback, &TEMBRIK.scaled, &TEMBRIK.canvas}) gfx_pic_free(p);
    TEMBRIK.last_step = -1;
}

void init(ModuleCall* call) {
    // Frees the buffers of an earlier init before new ones are allocated.
    release();
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    Picture loaded{};
    if (file_load_picture(file_dat_name(FileOrigin{"tembrik"}, PICTURE), &loaded) != 0 ||
        loaded.kind != PIC_32 || loaded.width < 2 || loaded.height < 2) {
        log("tembrik > %s is not a 32-bit picture", PICTURE);
        gfx_pic_free(&loaded);
        call->init_error = 1;
        return;
    }
    std::lock_guard<std::mutex> guard(BUFFER_GUARD);
    bool ok = gfx_pic_alloc(&TEMBRIK.feedback, W, H) && gfx_pic_alloc(&TEMBRIK.scaled, W, H) &&
              gfx_pic_alloc(&TEMBRIK.canvas, W, H);
    if (ok && loaded.width == W && loaded.height == H) {
        // The base takes over the loaded pixels, so only the other branch frees them.
        TEMBRIK.base = loaded;
    } else {
        // Fitted to the frame, whatever size the picture has.
        if (ok && gfx_pic_alloc(&TEMBRIK.base, W, H))
            gfx_scale(TEMBRIK.base.pixels32(), W, H, loaded.pixels32(), loaded.width, loaded.height,
                      loaded.width, 0);
        else
            ok = false;
        gfx_pic_free(&loaded);
    }
    if (!ok) {
        call->init_error = 1;
        return;
    }
    // The feedback starts as the plain picture; the base stays unchanged for later restarts.
    std::memcpy(TEMBRIK.feedback.pixels, TEMBRIK.base.pixels, frame_pixels() * 4);
}

void tick(TembrikState* st, int32_t time) {
    // At 20 ms a tick the zoom grows by 4, so a round of 128 takes 32 ticks, or 640 ms.
    st->zoom += static_cast<float>(time * 0.2);
    if (st->zoom < 128) return;
    st->zoom = 0;
    std::lock_guard<std::mutex> guard(BUFFER_GUARD);
    // The feedback is shared, so this restart shows in the other rows too.
    if (TEMBRIK.feedback.pixels && TEMBRIK.base.pixels)
        std::memcpy(TEMBRIK.feedback.pixels, TEMBRIK.base.pixels, frame_pixels() * 4);
}

// The feedback scaled down by the step, centred on the canvas, everything around it black.
void canvas_step(int32_t step) {
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    int32_t w, h;
    tembrik_step_size(step, W, H, &w, &h);
    Picture& s = TEMBRIK.scaled;
    // The buffer was allocated at frame size and the step only shrinks the picture, so changing
    // the record's size needs no new allocation.
    s.width = w;
    s.height = h;
    gfx_scale_bilinear(s.pixels32(), w, h, TEMBRIK.feedback.pixels32(), W, H, W);
    // For a 600 x 450 picture on a 640 x 480 frame the margins are k = 20 and m = 15.
    const int32_t m = (H - h) / 2, k = (W - w) / 2;
    uint32_t* canvas = TEMBRIK.canvas.pixels32();
    for (int32_t y = 0; y < H; ++y) {
        uint32_t* row = canvas + static_cast<size_t>(y) * W;
        // Only the margins are cleared, since the blit below covers the middle. Without this, the
        // edges of an earlier, larger step would stay on the canvas.
        if (y < m || y >= m + h) {
            std::memset(row, 0, static_cast<size_t>(W) * 4);
            continue;
        }
        std::memset(row, 0, static_cast<size_t>(k) * 4);
        std::memset(row + k + w, 0, static_cast<size_t>(W - k - w) * 4);
    }
    gfx_blit(canvas, k, m, w, h, &s, 0, 0);
}

void render(const ModuleCall* call, const TembrikState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    std::lock_guard<std::mutex> guard(BUFFER_GUARD);
    if (!TEMBRIK.feedback.pixels || !TEMBRIK.scaled.pixels || !TEMBRIK.canvas.pixels) {
        gfx_clear(frame);
        return;
    }
    // The clamp bounds the size canvas_step works with, whatever zoom the state holds.
    const int32_t a = util_clamp(util_float_to_int(st->zoom), 0, 127);
    uint32_t* fb = TEMBRIK.feedback.pixels32();
    // A second render at the same step, from this row or another, shows the result without
    // blending again.
    if (a == TEMBRIK.last_step) {
        std::memcpy(frame, fb, frame_pixels() * 4);
        return;
    }
    TEMBRIK.last_step = a;
    canvas_step(a);
    // The frame shows the buffer as it was before this step's blend.
    std::memcpy(frame, fb, frame_pixels() * 4);
    const int32_t W = FRAME_WIDTH;
    const uint32_t* canvas = TEMBRIK.canvas.pixels32();
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
        uint32_t* row = fb + static_cast<size_t>(y) * W;
        const uint32_t* over = canvas + static_cast<size_t>(y) * W;
        // The blends write into the feedback itself, so the next step shrinks a picture that
        // already holds this one. That is what builds the trail of copies.
        mmx_crossfade(row, over, 128, W);
        mmx_crossfade_keyed(0, row, over, 128, W);
    }
}

// The panel: the black background alone.
struct TembrikPanel {
    Panel panel;
    CustomWidget background;
};
TembrikPanel PANEL{};

} // namespace

void tembrik_panel(ModuleCall* call, TembrikState*) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    module_panel_finish(&PANEL.panel, call);
}

// Each step takes 1/1024 off both sides, rounded down: step 64 turns 640 x 480 into 600 x 450, and
// step 0 keeps the full size. The products are 64-bit so that they cannot overflow before the
// division.
void tembrik_step_size(int32_t step, int32_t width, int32_t height, int32_t* w, int32_t* h) {
    *w = static_cast<int32_t>((int64_t{width} * 1024 - int64_t{width} * step) / 1024);
    *h = static_cast<int32_t>((int64_t{height} * 1024 - int64_t{height} * step) / 1024);
}

// Tick and render need a row's state and are skipped without one; reset and the panel use the
// template.
void tembrik_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<TembrikState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(call); break;
    case MODCMD_RESET: TEMPLATE.zoom = 0; break;
    case MODCMD_TICK:
        if (row) tick(row, call->time_ms);
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_BUILD_PANEL: tembrik_panel(call, &TEMPLATE); break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_PARSE: module_line_unknown(call); break; // it reads no lines and no keys
    default: break;
    }
    // Set after each command, even an unknown one, so the caller can find the template and its
    // size.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
