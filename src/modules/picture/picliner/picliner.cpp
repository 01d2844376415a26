#include "modules/picture/picliner/picliner.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "base/config.h"
#include "base/fields.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "modules/picture/pic_lines.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace picliner {
PicTable table{"picliner", PICLINER_MAX_PICTURES, 0, {}, 0, {}};
} // namespace picliner

using picliner::table;

namespace {

PiclinerState TEMPLATE{};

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

void init() {
    pic_table_free(&table);
    const std::string list =
        std::string("picliner\\") + (config_has("picliner_list") ? config_text("picliner_list") : "list.txt");
    pic_table_load_list(
        &table, {list.c_str(), "picliner", 1, 1, "picliner error access %s", "picliner error load %s"});
}

void render(ModuleCall* call, const PiclinerState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    uint32_t* frame = *slot;
    const int32_t row = call->layer;
    const Picture* pic = pic_table_at(&table, st->photo);
    if (!pic || pic->kind != PIC_32 || !pic->pixels) {
        gfx_clear(frame);
        return;
    }
    uint32_t* kept = row < CHANNEL_COUNT ? CHANNEL_SCRATCH[row] : nullptr;
    const size_t frame_bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    if (st->keep_bg && kept) std::memcpy(frame, kept, frame_bytes);

    const int64_t t = SHOW_TIME_MS, W = FRAME_WIDTH, H = FRAME_HEIGHT;
    const int32_t pw = pic->width, ph = pic->height;
    const int32_t v2 = pic_at_least_1(st->v2), v3 = pic_at_least_1(st->v3), v8 = pic_at_least_1(st->v8);
    const int32_t v9_s = pic_at_least_1(st->v9_s), v11 = pic_at_least_1(st->v11);
    const int64_t m = util_float_to_int((st->v9_a / 2) * (1.0 + pic_wave(t, v9_s)));
    // A picture exactly as wide as the frame takes its offset vertically, any other horizontally.
    const bool vertical = W == pw;
    const double A =
        static_cast<double>(vertical ? int64_t{ph - H} * st->v9 : int64_t{pw - W} * st->v9) / 1024.0;
    for (int64_t i = 0; i < st->v1; ++i) {
        const int32_t off = util_float_to_int(A + A * pic_wave(t - i * st->v9_m - i * m, v8));
        const int32_t ox = vertical ? 0 : off, oy = vertical ? off : 0;
        const double wobble = st->v4 / 2 + pic_wave(t - st->v5 * i, v3) * (st->v4 / 2);
        const double opacity_wave = pic_wave(t - st->v13 * i, v11) * (st->v12 / 2) + (st->v10 + st->v12 / 2);
        const uint8_t opacity = static_cast<uint8_t>(util_clamp(util_float_to_int(opacity_wave), 0, 255));
        if (st->hor) {
            const int64_t p =
                util_float_to_int(wobble + static_cast<double>(W * (t % v2) / v2 + st->v6 + i * st->v7));
            const int32_t x = st->dirh ? static_cast<int32_t>(W) - pic_wrap(p, W) - 1 : pic_wrap(p, W);
            gfx_blit_alpha(frame, x, 0, 1, static_cast<int32_t>(H), pic, pic_wrap(ox + x, pw),
                           pic_wrap(oy, ph), 1, 0, opacity);
        }
        if (st->ver) {
            const int64_t p =
                util_float_to_int(wobble + static_cast<double>(H * (t % v2) / v2 + st->v6 + i * st->v7));
            const int32_t y = st->dirv ? static_cast<int32_t>(H) - pic_wrap(p, H) - 1 : pic_wrap(p, H);
            gfx_blit_alpha(frame, 0, y, static_cast<int32_t>(W), 11, pic, pic_wrap(ox, pw),
                           pic_wrap(oy + y, ph), 1, 0, opacity);
        }
    }
    if (st->keep_bg && kept) std::memcpy(kept, frame, frame_bytes);
}

void input(ModuleCall* call, PiclinerState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    if (ev->key == 'Q') st->photo = pic_table_step(&table, st->photo, -1);
    if (ev->key == 'W') st->photo = pic_table_step(&table, st->photo, 1);
}

// The number keys in the order they are saved; each is read back clamped to 0..100000.
struct NumberKey {
    const char* key;
    int32_t PiclinerState::*field;
};
constexpr NumberKey NUMBER_KEYS[] = {
    {"v1", &PiclinerState::v1},     {"v2", &PiclinerState::v2},     {"v3", &PiclinerState::v3},
    {"v4", &PiclinerState::v4},     {"v5", &PiclinerState::v5},     {"v6", &PiclinerState::v6},
    {"v7", &PiclinerState::v7},     {"v8", &PiclinerState::v8},     {"v9", &PiclinerState::v9},
    {"v9_m", &PiclinerState::v9_m}, {"v9_s", &PiclinerState::v9_s}, {"v9_a", &PiclinerState::v9_a},
    {"v10", &PiclinerState::v10},   {"v11", &PiclinerState::v11},   {"v12", &PiclinerState::v12},
    {"v13", &PiclinerState::v13},
};
struct FlagKey {
    const char* key;
    uint8_t PiclinerState::*field;
};
constexpr FlagKey FLAG_KEYS[] = {{"hor", &PiclinerState::hor},
                                 {"ver", &PiclinerState::ver},
                                 {"dirh", &PiclinerState::dirh},
                                 {"dirv", &PiclinerState::dirv}};

void save(ModuleCall* call, const PiclinerState* st) {
    for (const NumberKey& k : NUMBER_KEYS) pic_writef(call, "%s,%d", k.key, st->*k.field);
    pic_writef(call, "photo,%s", pic_table_name(&table, st->photo));
    for (const FlagKey& k : FLAG_KEYS) pic_writef(call, "%s,%d", k.key, st->*k.field);
    pic_writef(call, "keep_bg,%d", st->keep_bg);
}

void parse(ModuleCall* call, PiclinerState* st) {
    if (!call->line) return;
    const std::string key = field_first(call->line), value = field_second(call->line);
    for (const NumberKey& k : NUMBER_KEYS)
        if (key == k.key) {
            st->*k.field = util_atoi_clamped(value, 0, 100000);
            return;
        }
    for (const FlagKey& k : FLAG_KEYS)
        if (key == k.key) {
            st->*k.field = static_cast<uint8_t>(util_atoi_clamped(value, 0, 100000));
            return;
        }
    if (key == "keep_bg") {
        st->keep_bg = static_cast<uint8_t>(util_atoi_clamped(value, 0, 1));
    } else if (key == "photo") {
        pic_table_parse(&table, value, &st->photo, true);
    }
}

std::atomic<bool> PANEL_TOLD{false};

} // namespace

void picliner_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<PiclinerState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: attach(call->layer); break;
    case MODCMD_INPUT:
        if (st) input(call, st);
        break;
    case MODCMD_RENDER:
        if (st) render(call, st);
        break;
    case MODCMD_SAVE:
        if (st) save(call, st);
        break;
    case MODCMD_PARSE:
        if (st) parse(call, st);
        break;
    case MODCMD_RELEASE: pic_table_free(&table); break;
    case MODCMD_BUILD_PANEL:
        if (!PANEL_TOLD.exchange(true)) log("> picliner < the panel is not built yet");
        break;
    case MODCMD_COLLECT_PICTURES: pic_table_collect(&table); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
