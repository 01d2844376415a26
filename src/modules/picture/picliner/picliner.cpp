/*
 * Draws a picture as moving strips, columns, rows or both, blended over the channel frame at a
 * varying opacity. Positions, source offsets and opacity are worked out afresh from the show time
 * on each render, so the only thing carried from frame to frame is the image kept in the row's
 * scratch buffer. The pictures sit in one table that init loads; a state holds an index into it,
 * which the keys step and the parameter lines store as a name. Commands reach these functions
 * through the MODULE description.
 */
#include "modules/picture/picliner/picliner.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_module.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace picliner {
PicTable table{"picliner", PICLINER_MAX_PICTURES, 0, {}, 0, {}};
} // namespace picliner

using picliner::table;

namespace {

PiclinerState TEMPLATE{};

// Refills the shared template with the defaults. The scratch buffer is cleared too, or the first
// render with keep_bg on would start from what the row last left there.
void attach(int32_t row) {
    PiclinerState& st = TEMPLATE;
    st = PiclinerState{};
    st.start_time = SHOW_TIME_MS;
    st.v1 = 16;
    st.v2 = 1000;
    st.v3 = 1;
    st.v4 = 200;
    st.v8 = 1;
    st.v9_s = 1;
    st.v10 = 255;
    st.v11 = 1000;
    st.v12 = 128;
    st.keep_bg = 1;
    st.hor = 1;
    if (row >= 0 && row < CHANNEL_COUNT && CHANNEL_SCRATCH[row]) gfx_clear(CHANNEL_SCRATCH[row]);
}

// Frees the table before anything else, so a repeated call does not add to the old list, and a
// list name that cannot be resolved leaves the table freed.
void init() {
    pic_table_free(&table);
    const char* name = config_has("picliner_list") ? config_text("picliner_list") : "list.txt";
    const DatName list = file_dat_name(FileOrigin{"picliner_list"}, "picliner\\", name);
    if (!list.ok()) return;
    pic_table_load_list(
        &table, {list.c_str(), "picliner", 1, 1, "picliner error access %s", "picliner error load %s"});
}

void render(ModuleCall* call, PiclinerState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    uint32_t* frame = *slot;
    const int32_t row = call->layer;
    const Picture* pic = pic_table_at(&table, st->photo);
    // Without a usable 32-bit picture the frame goes black, but the kept image is not touched, so
    // it shows again once a picture can be drawn.
    if (!pic || pic->kind != PIC_32 || !pic->pixels) {
        gfx_clear(frame);
        return;
    }
    uint32_t* kept = row < CHANNEL_COUNT ? CHANNEL_SCRATCH[row] : nullptr;
    const size_t frame_bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    // Starts from the previous result, so strips pile up over time. With keep_bg off, they are
    // blended over whatever the channel frame already holds.
    if (st->keep_bg && kept) std::memcpy(frame, kept, frame_bytes);

    const int64_t t = SHOW_TIME_MS, W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t pw = pic->width, ph = pic->height;
    // The parameter keys admit 0, while v2 is a divisor and a modulus below.
    const int32_t v2 = pic_at_least_1(st->v2), v3 = pic_at_least_1(st->v3), v8 = pic_at_least_1(st->v8);
    const int32_t v9_s = pic_at_least_1(st->v9_s), v11 = pic_at_least_1(st->v11);
    // Extra time lag per strip, itself swinging. With v9_a 100 and a wave value of 0.5 it is 50 *
    // 1.5 = 75, so strip 3 lags by 225 on top of 3 * v9_m. The halving is an integer division, so
    // v9_a 1 gives none.
    const int64_t m = util_float_to_int((st->v9_a / 2) * (1.0 + pic_wave(t, v9_s)));
    // A picture exactly as wide as the frame takes its offset vertically, any other horizontally.
    const bool vertical = W == pw;
    // v9 is in 1/1024 of the size difference: a picture 1400 wide on a frame 1000 wide with v9 512
    // gives 400 * 512 / 1024 = 200.
    const double A =
        static_cast<double>(vertical ? int64_t{ph - H} * st->v9 : int64_t{pw - W} * st->v9) / 1024.0;
    // The index is 64-bit because products such as i * v7 can reach 100000 * 100000, beyond 32
    // bits.
    for (int64_t i = 0; i < st->v1; ++i) {
        const int32_t off = util_float_to_int(A + A * pic_wave(t - i * st->v9_m - i * m, v8));
        const int32_t ox = vertical ? 0 : off, oy = vertical ? off : 0;
        const double wobble = st->v4 / 2 + pic_wave(t - st->v5 * i, v3) * (st->v4 / 2);
        // With the defaults the middle is 255 + 64 = 319 and a wave value of -1 gives 255. The
        // clamp must come before the cast to a byte, which would otherwise wrap.
        const double opacity_wave = pic_wave(t - st->v13 * i, v11) * (st->v12 / 2) + (st->v10 + st->v12 / 2);
        const uint8_t opacity = static_cast<uint8_t>(util_clamp(util_float_to_int(opacity_wave), 0, 255));
        if (st->hor) {
            // The strip crosses the frame once every v2: at width 1000, v2 1000 and t % v2 = 250
            // the base is 250, and strip 3 with v7 10 adds 30. The wobble and v6 are added on top.
            const int64_t p =
                util_float_to_int(wobble + static_cast<double>(W * (t % v2) / v2 + st->v6 + i * st->v7));
            // dirh mirrors the place, so 280 on a width of 1000 becomes 719. The mirrored x also
            // picks the source column below, so the picture itself is not flipped.
            const int32_t x = st->dirh ? static_cast<int32_t>(W) - pic_wrap(p, W) - 1 : pic_wrap(p, W);
            gfx_blit_alpha(frame, x, 0, 1, static_cast<int32_t>(H), pic, pic_wrap(ox + x, pw),
                           pic_wrap(oy, ph), 1, 0, opacity);
        }
        // Not an alternative to hor: with both on, each pass blends its row strip over the column
        // just drawn.
        if (st->ver) {
            const int64_t p =
                util_float_to_int(wobble + static_cast<double>(H * (t % v2) / v2 + st->v6 + i * st->v7));
            const int32_t y = st->dirv ? static_cast<int32_t>(H) - pic_wrap(p, H) - 1 : pic_wrap(p, H);
            gfx_blit_alpha(frame, 0, y, static_cast<int32_t>(W), 11, pic, pic_wrap(ox, pw),
                           pic_wrap(oy + y, ph), 1, 0, opacity);
        }
    }
    // Must follow the drawing, as this copy is what the next render starts from.
    if (st->keep_bg && kept) std::memcpy(kept, frame, frame_bytes);
}

void input(ModuleCall* call, PiclinerState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    if (ev->key == 'Q') st->photo = pic_table_step(&table, st->photo, -1);
    if (ev->key == 'W') st->photo = pic_table_step(&table, st->photo, 1);
}

// The parameter keys in the order they are saved, with the "photo" line between the numbers and the
// switches.
constexpr PicKey<PiclinerState, int32_t> NUMBER_KEYS[] = {
    {"v1", &PiclinerState::v1, 0, 100000},     {"v2", &PiclinerState::v2, 0, 100000},
    {"v3", &PiclinerState::v3, 0, 100000},     {"v4", &PiclinerState::v4, 0, 100000},
    {"v5", &PiclinerState::v5, 0, 100000},     {"v6", &PiclinerState::v6, 0, 100000},
    {"v7", &PiclinerState::v7, 0, 100000},     {"v8", &PiclinerState::v8, 0, 100000},
    {"v9", &PiclinerState::v9, 0, 100000},     {"v9_m", &PiclinerState::v9_m, 0, 100000},
    {"v9_s", &PiclinerState::v9_s, 0, 100000}, {"v9_a", &PiclinerState::v9_a, 0, 100000},
    {"v10", &PiclinerState::v10, 0, 100000},   {"v11", &PiclinerState::v11, 0, 100000},
    {"v12", &PiclinerState::v12, 0, 100000},   {"v13", &PiclinerState::v13, 0, 100000},
};
// The line switches take 0..100000 into their byte.
constexpr PicKey<PiclinerState, uint8_t> SWITCH_KEYS[] = {
    {"hor", &PiclinerState::hor, 0, 100000},    {"ver", &PiclinerState::ver, 0, 100000},
    {"dirh", &PiclinerState::dirh, 0, 100000},  {"dirv", &PiclinerState::dirv, 0, 100000},
    {"keep_bg", &PiclinerState::keep_bg, 0, 1},
};

void save(ModuleCall* call, const PiclinerState* st) {
    pic_save_keys(call, st, NUMBER_KEYS);
    // Written by name, since an index would point elsewhere once the list changes.
    module_writef(call, "photo,%s", pic_table_name(&table, st->photo));
    pic_save_keys(call, st, SWITCH_KEYS);
}

void parse(ModuleCall* call, PiclinerState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    if (pic_parse_keys(call, st, key, value, NUMBER_KEYS) ||
        pic_parse_keys(call, st, key, value, SWITCH_KEYS))
        return;
    if (key != "photo")
        module_line_unknown(call);
    else if (!pic_table_parse(&table, value, &st->photo, true))
        module_line_no_name(call, value);
}

constexpr PicModule<PiclinerState> MODULE{.name = "picliner",
                                          .state = &TEMPLATE,
                                          .table = &table,
                                          .init = init,
                                          .reset = attach,
                                          .input = input,
                                          .render = render,
                                          .save = save,
                                          .parse = parse,
                                          .panel = picliner_panel};

} // namespace

void picliner_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
