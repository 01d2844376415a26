/*
 * Draws a photo into the frame as vertical strips, horizontal strips or both, and handles the
 * keys, saving and loading of the settings that shape them. A render starts from the row's kept
 * frame if there is one, runs the vertical and then the horizontal pass, dims the result, stores
 * it back and lays the mesh on top. The two passes share a position, a source offset and a strip
 * count, so their order matters. Settings are read and written through key tables, and commands
 * reach these functions through the MODULE descriptor.
 */
#include "modules/picture/picslicer/picslicer.h"

#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/blit.h"
#include "gfx/packed_ops.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_module.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace picslicer {
PicTable photos{"picslicer", PICSLICER_MAX_PHOTOS, 0, {}, 0, {}};
MeshPoint corners[PICSLICER_ROWS][MESH_CORNERS_X * MESH_CORNERS_Y];
MeshPoint centres[PICSLICER_ROWS][MESH_CENTRES_X * MESH_CENTRES_Y];
} // namespace picslicer

using namespace picslicer;

namespace {

PicslicerState TEMPLATE{};

// With v3 left at 0 the size wave has no swing, so the strips are a constant 16 pixels wide, and
// skip 0 draws all of them.
void defaults(PicslicerState* st) {
    *st = PicslicerState{};
    st->photo_alfa = 255;
    st->dir_v = 1;
    st->levels = 255;
    st->v1 = 16;
    st->v2 = 1000;
    st->v4 = 200;
    st->v5 = 10000;
    st->v6 = 1;
    st->v7 = 6000;
    st->v8 = 2;
    st->v9 = 16;
    // Half of the 10 pixel grid spacing, which puts the centre points in the middle of the corner
    // cells.
    st->pos2_x = st->pos2_y = 5;
    // 128 / 256 is half a pixel per unit of brightness: the brightest pixel, 19, moves its point
    // by 19 * 128 / 256 = 9 pixels.
    st->level_x = st->level_y = st->level2_x = st->level2_y = 128;
    st->col_r = st->col_g = st->col_b = 255;
    st->overlay_alfa = 255;
}

// Null stands for an index without a picture, a picture that is not 32-bit, one without pixels or
// an empty one. The render can therefore use the size and pixels of what it gets without further
// tests.
const Picture* photo_of(const PicslicerState* st) {
    const Picture* p = pic_table_at(&photos, st->photo);
    return p && p->kind == PIC_32 && p->pixels && p->width > 0 && p->height > 0 ? p : nullptr;
}

// A rectangle of the photo into the frame: copied at level 255, else blended by the level's low byte.
void strip(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* p, int32_t sx,
           int32_t sy, int32_t level) {
    // The keys accept a photo_alfa above 255, and the cast then wraps it: 300 blends at 44.
    if (level == 255)
        gfx_blit(frame, x, y, w, h, p, sx, sy);
    else
        gfx_blit_alpha(frame, x, y, w, h, p, sx, sy, 1, 0, static_cast<uint8_t>(level));
}

// One fading edge line of shade mode, always blended, at level i of the v9 steps from photo_alfa down.
void edge(uint32_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* p, int32_t sx,
          int32_t sy, const PicslicerState* st, int32_t i) {
    const int64_t level = st->photo_alfa - int64_t{i} * st->photo_alfa / st->v9;
    gfx_blit_alpha(frame, x, y, w, h, p, sx, sy, 1, 0, static_cast<uint8_t>(level));
}

// The strip size at a position: base plus half the swing, swung by the size wave.
int32_t strip_size(const PicslicerState* st, int64_t t, int64_t position) {
    // With v1 16 and v3 20 the half is 10, so the size is 26 where the wave is 0. An odd v3 loses
    // its last unit, and a v3 of 1 gives no swing.
    const int32_t half = st->v3 / 2;
    const int32_t s =
        util_float_to_int(st->v1 + half + half * pic_wave(t - st->v4 * position, pic_at_least_1(st->v2)));
    // At least 1, because the passes advance by this size and would never end on 0.
    return s < 1 ? 1 : s;
}

// With skip 3 and skip_add 1 the strips 2, 5, 8 and so on are drawn, as (1 + 2) % 3 is 0. Testing
// for 0 first avoids a modulo by zero.
bool drawn(const PicslicerState* st, int32_t n) {
    return st->skip == 0 || (int64_t{st->skip_add} + n) % st->skip == 0;
}

void render(ModuleCall* call, PicslicerState* st) {
    FrameSlot* slot = call->frame;
    const int32_t row = call->layer;
    // Rows from PICSLICER_ROWS up have no mesh arrays of their own and are not drawn.
    if (!slot || !*slot || row >= PICSLICER_ROWS) return;
    uint32_t* frame = *slot;
    const Picture* P = photo_of(st);
    // Without a usable photo the frame is cleared, and the kept frame stays as it was for a later
    // render.
    if (!P) {
        gfx_clear(frame);
        return;
    }
    uint32_t* kept = CHANNEL_SCRATCH[row];
    const size_t frame_bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    // The old frame has to be back before any strip is drawn, so that it shows through where
    // strips are skipped or blended.
    if (st->keep_bg && kept) std::memcpy(frame, kept, frame_bytes);

    const int64_t t = SHOW_TIME_MS;
    const int32_t W = FRAME_WIDTH, H = FRAME_HEIGHT, pw = P->width, ph = P->height;
    const int32_t v5 = pic_at_least_1(st->v5), v7 = pic_at_least_1(st->v7);
    const int32_t level = st->photo_alfa;
    // The vertical pass's position, source row and strip count carry on into the horizontal pass.
    int32_t x = 0, y = 0, n = 0;
    if (st->dir_v) {
        // A quarter of the photo's excess height. With 480 rows of excess B is 120 and y is 240 +
        // 120 * (first wave + second wave), so it swings around the middle of the excess. A photo
        // lower than the frame makes B negative, hence the pic_wrap on the source row.
        const double B = ((ph - H) >> 1) / 2.0;
        for (; x < W; ++n) {
            const int32_t w = strip_size(st, t, x);
            y = util_float_to_int(util_float_to_int(B + pic_wave(t - int64_t{st->v6} * x, v5) * B) +
                                  (B + B * pic_wave(t - int64_t{st->v8} * x, v7)));
            if (drawn(st, n)) {
                if (!st->shade) {
                    strip(frame, x, 0, w, H, P, pic_wrap(x, pw), pic_wrap(y, ph), level);
                } else {
                    for (int32_t i = 0; i < st->v9; ++i) {
                        if (x - i >= 0)
                            edge(frame, x - i, 0, 1, H, P, pic_wrap(x - i, pw), pic_wrap(y, ph), st, i);
                        if (int64_t{x} + w + i < W)
                            edge(frame, x + w + i, 0, 1, H, P, pic_wrap(int64_t{x} + w + i, pw),
                                 pic_wrap(y, ph), st, i);
                    }
                }
            }
            // A skipped strip still takes its width, so skipping leaves gaps instead of closing
            // up.
            x += w;
        }
    }
    if (st->dir_h) {
        // After a vertical pass the first horizontal strip starts at the last source row y, not at
        // the top, and a y outside the frame leaves this pass without strips. n runs on too, so
        // the skip pattern continues across both passes.
        int32_t r = y, q = x;
        if (!st->dir_v) r = q = 0;
        const double u = ((pw - W) >> 1) / 2.0;
        for (; r >= 0 && r < H; ++n) {
            // The size and the first wave take the previous strip's q as their position, so each
            // strip depends on the one before it. Changing the order of these three lines changes
            // the picture.
            const int32_t h = strip_size(st, t, q);
            const int32_t s = util_float_to_int(u + pic_wave(t - int64_t{st->v6} * q, v5) * u);
            q = util_float_to_int(u + u * pic_wave(t - int64_t{st->v8} * s, v7) + s);
            if (drawn(st, n)) {
                strip(frame, 0, r, W, h, P, pic_wrap(q, pw), pic_wrap(r, ph), level);
                if (st->shade)
                    for (int32_t i = 0; i < st->v9; ++i) {
                        if (r - i >= 0) edge(frame, 0, r - i, W, 1, P, q, r - i, st, i);
                        if (int64_t{r} + h + i < H) edge(frame, 0, r + h + i, W, 1, P, q, r + h + i, st, i);
                    }
            }
            r += h;
        }
    }
    // The tint comes before the frame is kept, so kept pixels that no strip covers are dimmed
    // again on every render: at levels 128 a value of 200 goes to 100, then 50.
    if (st->levels < 255) mmx_tint(frame, static_cast<uint32_t>(st->levels) * 0x010101u);
    if (st->keep_bg && kept) std::memcpy(kept, frame, frame_bytes);
    // Drawn after the frame was kept, so that the mesh lines do not pile up in it from render to
    // render.
    if (st->overlay) pfx_luma_grid_lines(frame, st, row);
}

void input(ModuleCall* call, PicslicerState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    if (ev->key == 'Q') st->photo = pic_table_step(&photos, st->photo, -1);
    if (ev->key == 'W') st->photo = pic_table_step(&photos, st->photo, 1);
}

// The keys in the order they are saved.
constexpr PicKey<PicslicerState, int32_t> NUMBER_KEYS[] = {
    {"v1", &PicslicerState::v1, 0, 100000},
    {"v2", &PicslicerState::v2, 0, 100000},
    {"v3", &PicslicerState::v3, 0, 100000},
    {"v4", &PicslicerState::v4, 0, 100000},
    {"v5", &PicslicerState::v5, 0, 100000},
    {"v6", &PicslicerState::v6, 0, 100000},
    {"v7", &PicslicerState::v7, 0, 100000},
    {"v8", &PicslicerState::v8, 0, 100000},
    {"v9", &PicslicerState::v9, 0, 100000},
    {"photo", &PicslicerState::photo, 0, 100000},
    {"photo_alfa", &PicslicerState::photo_alfa, 0, 100000},
};
// The directions take 0..100000 into their byte.
constexpr PicKey<PicslicerState, uint8_t> DIR_KEYS[] = {{"dir_h", &PicslicerState::dir_h, 0, 100000},
                                                        {"dir_v", &PicslicerState::dir_v, 0, 100000}};
// The lower bound 0 keeps skip from being a negative divisor in drawn.
constexpr PicKey<PicslicerState, int32_t> SKIP_KEYS[] = {{"skip", &PicslicerState::skip, 0, 100000},
                                                         {"skip_add", &PicslicerState::skip_add, 0, 100000},
                                                         {"levels", &PicslicerState::levels, 0, 255}};
constexpr PicKey<PicslicerState, uint8_t> SWITCH_KEYS[] = {{"keep_bg", &PicslicerState::keep_bg, 0, 1},
                                                           {"shade", &PicslicerState::shade, 0, 1},
                                                           {"overlay", &PicslicerState::overlay, 0, 1}};
constexpr PicKey<PicslicerState, int32_t> MESH_KEYS[] = {
    {"overlay_alfa", &PicslicerState::overlay_alfa, 0, 255},
    {"pos_x", &PicslicerState::pos_x, -20000, 20000},
    {"pos_y", &PicslicerState::pos_y, -20000, 20000},
    {"level_x", &PicslicerState::level_x, -20000, 20000},
    {"level_y", &PicslicerState::level_y, -20000, 20000},
    {"pos2_x", &PicslicerState::pos2_x, -20000, 20000},
    {"pos2_y", &PicslicerState::pos2_y, -20000, 20000},
    {"level2_x", &PicslicerState::level2_x, -20000, 20000},
    {"level2_y", &PicslicerState::level2_y, -20000, 20000},
};
constexpr PicKey<PicslicerState, uint8_t> COLOUR_KEYS[] = {{"col_r", &PicslicerState::col_r, 0, 255},
                                                           {"col_g", &PicslicerState::col_g, 0, 255},
                                                           {"col_b", &PicslicerState::col_b, 0, 255}};

// The order of these calls is the order of the saved keys. "dir" is not written, since dir_h and
// dir_v carry the same information.
void save(ModuleCall* call, const PicslicerState* st) {
    pic_save_keys(call, st, NUMBER_KEYS);
    pic_save_keys(call, st, DIR_KEYS);
    pic_save_keys(call, st, SKIP_KEYS);
    pic_save_keys(call, st, SWITCH_KEYS);
    pic_save_keys(call, st, MESH_KEYS);
    pic_save_keys(call, st, COLOUR_KEYS);
}

void parse(ModuleCall* call, PicslicerState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    // A non-zero value means horizontal and zero means vertical. As dir_v is on by default, a
    // "dir" of 1 on a fresh state gives both passes.
    if (key == "dir") {
        // Adds a direction, never takes one away.
        if (module_line_int(call, value) != 0)
            st->dir_h = 1;
        else
            st->dir_v = 1;
        return;
    }
    // The tables are tried in turn until one takes the key; a key that none takes is reported as
    // unknown.
    if (pic_parse_keys(call, st, key, value, NUMBER_KEYS) || pic_parse_keys(call, st, key, value, DIR_KEYS) ||
        pic_parse_keys(call, st, key, value, SKIP_KEYS) ||
        pic_parse_keys(call, st, key, value, SWITCH_KEYS) ||
        pic_parse_keys(call, st, key, value, MESH_KEYS) || pic_parse_keys(call, st, key, value, COLOUR_KEYS))
        return;
    module_line_unknown(call);
}

void reset(int32_t) {
    defaults(&TEMPLATE);
}
// Runs after the effects and works out the points anew from the frame's brightness at that moment,
// so they can differ from those drawn at the end of render.
void mesh(ModuleCall* call, PicslicerState* st) {
    if (st->overlay && call->layer < PICSLICER_ROWS) pfx_luma_grid_lines(*call->frame, st, call->layer);
}

constexpr PicModule<PicslicerState> MODULE{.name = "picslicer",
                                           .state = &TEMPLATE,
                                           .table = &photos,
                                           .reset = reset,
                                           .input = input,
                                           .render = render,
                                           .after_fx = mesh,
                                           .save = save,
                                           .parse = parse,
                                           .panel = picslicer_panel};

} // namespace

void picslicer_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
