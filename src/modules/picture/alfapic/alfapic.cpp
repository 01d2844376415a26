/*
 * Draws two pictures from one table into a row's frame and reads, saves and changes by key the
 * settings that place them. Rendering draws picture 2 first and picture 1 second, either over it
 * or, with the blend mode, into the row's other frame, after which the two frames can be mixed.
 * Each picture takes either a plain blit or a turned and scaled one, both placed by offsets worked
 * out from the show time. The shared picture-module code reaches these functions through the
 * MODULE record.
 */
#include "modules/picture/alfapic/alfapic.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/picture_ops.h"
#include "gfx/rotate.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_blend.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_module.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace alfapic {
PicTable table{"alfapic", ALFAPIC_MAX_PICTURES, 0, {}, 0, {}};
} // namespace alfapic

using alfapic::table;

namespace {

AlfapicState TEMPLATE{};

// Zero suits the fields not named here: no pan, no swing, no turn. The scale of 102 gives 102 * 10
// / 1024 = 0.996, close to the picture's own size.
void defaults(AlfapicState* st) {
    *st = AlfapicState{};
    for (AlfapicPicture& p : st->p) {
        p.alfa = 255;
        p.roto_scale = 102;
    }
}

void init() {
    // Emptied before loading, so that a repeated init does not add the list to the pictures of the
    // earlier one.
    pic_table_free(&table);
    pic_table_load_list(&table,
                        {"alfapic\\list.txt", "alfapic", 0, 0, nullptr, "error loading alfapic picture %s"});
}

// Position along one axis: the base, plus the sine swing when its period is set.
int32_t swing(int32_t base, int32_t amplitude, int32_t period, int32_t t) {
    // A zero period means no swing and returns before the wave is asked for a period of 0.
    if (period == 0) return base;
    return base + util_float_to_int(std::round(pic_wave(t, period) * amplitude));
}

// Pan offset inside a picture at least as large as the frame, 0..1024 of the overhang.
int32_t pan(int32_t picture_size, int32_t frame_size, int32_t v) {
    if (picture_size < frame_size) return 0;
    // The product is taken in 64 bits because v comes unclamped from a parsed line. A picture 320
    // pixels wider than the frame with v = 512 gives 320 * 512 >> 10 = 160, half the overhang; a
    // negative v ends at 0.
    const int64_t o = (int64_t{picture_size - frame_size} * v) >> 10;
    return o < 0 ? 0 : static_cast<int32_t>(o > INT32_MAX ? INT32_MAX : o);
}

// Draws one picture at time t. The low byte of roto chooses the path: zero takes the plain blit
// with its level, anything else the rotozoom, which uses neither alfa nor the pan.
void draw(uint32_t* frame, int32_t row, const AlfapicPicture& f, int32_t t) {
    Picture* pic = pic_table_at(&table, f.pic);
    if (!pic || !pic->pixels) return;
    const int32_t px = swing(f.xx, f.xadd, f.xaddt, t), py = swing(f.yy, f.yadd, f.yaddt, t);
    if (!(f.roto & 0xFF)) {
        if (f.alfa == 0) return;
        // The clamp comes before the narrowing to a byte; without it a parsed 256 would turn into
        // level 0.
        const uint8_t level = static_cast<uint8_t>(util_clamp(f.alfa, 0, 255));
        if (pic->kind == PIC_8) {
            gfx_blit_gray8(frame, px, py, -1, -1, pic, 0, 0, level);
        } else {
            gfx_blit_alpha(frame, px, py, -1, -1, pic, pan(pic->width, FRAME_WIDTH, f.x),
                           pan(pic->height, FRAME_HEIGHT, f.y), 1, 0, level);
        }
        return;
    }
    // Only 32-bit pictures are turned; one of another kind is left out of the frame while roto is
    // on.
    if (pic->kind != PIC_32) return;
    constexpr double TURN = 2.0 * M_PI;
    // The angle is the sum of three parts: the fixed angle, the steady spin and the sine swing.
    double angle = f.roto_angle * TURN / 1024.0;
    // The remainder keeps the angle within one turn however long the show runs. With a period of
    // 4000 ms, t = 5000 leaves 1000, a quarter turn; a negative period spins the other way.
    if (f.roto_angle_add != 0)
        angle += static_cast<double>(int64_t{t} % f.roto_angle_add) * TURN / f.roto_angle_add;
    if (f.roto_time != 0) angle += pic_wave(t, f.roto_time) * f.roto_time_angle * TURN / 1024.0;
    const double scale = f.roto_scale * 10.0 / 1024.0;
    // Here x and y move the centre instead of panning: 512, the middle of their 0..1024 range,
    // puts it at the frame's centre, and 612 puts it 100 pixels further on. The sum is 64-bit so
    // that large parsed values do not overflow.
    const int64_t cx = int64_t{FRAME_WIDTH / 2} + f.x - 512 + px,
                  cy = int64_t{FRAME_HEIGHT / 2} + f.y - 512 + py;
    gfx_blit_rotozoom(frame, row, util_float_to_int(static_cast<double>(cx)),
                      util_float_to_int(static_cast<double>(cy)), static_cast<float>(scale),
                      static_cast<float>(angle), pic);
}

void render(ModuleCall* call, AlfapicState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    const int32_t row = call->layer;
    // With no pictures at all the frame is still cleared, whatever clear_bg says, so no old image
    // stays on the row.
    if (table.count == 0) {
        gfx_clear(*slot);
        return;
    }
    const int32_t t = SHOW_TIME_MS;
    if (st->clear_bg) gfx_clear(*slot);
    draw(*slot, row, st->p[1], t);
    // With the blend mode, picture 1 goes into the other frame of the row.
    const bool blend = st->blend_mode != 0 && row < CHANNEL_COUNT && CHANNEL_SCRATCH[row];
    // Swaps the pointers, not the pixels: the slot now names the other buffer, and
    // CHANNEL_SCRATCH[row] the one with picture 2. The next draw must therefore read *slot again.
    if (blend) mem_swap(slot, &CHANNEL_SCRATCH[row]);
    draw(*slot, row, st->p[0], t);
    if (blend && st->level > 0 && st->level < 255) pic_blend_select(st->blend, row, slot, st->level);
}

void input(ModuleCall* call, AlfapicState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    switch (ev->key) {
    case 'W': st->p[0].pic = pic_table_step(&table, st->p[0].pic, 1); break;
    case 'Q': st->p[0].pic = pic_table_step(&table, st->p[0].pic, -1); break;
    case 'S': st->p[1].pic = pic_table_step(&table, st->p[1].pic, 1); break;
    case 'A': st->p[1].pic = pic_table_step(&table, st->p[1].pic, -1); break;
    case 'X': st->blend = (st->blend + 1) % PIC_BLEND_COUNT; break;
    // Adding the count before subtracting keeps the remainder from going negative: with ten
    // kernels, 0 steps back to 9.
    case 'Z': st->blend = (st->blend + PIC_BLEND_COUNT - 1) % PIC_BLEND_COUNT; break;
    default: break;
    }
}

// The per-picture number keys, with k (1 or 2) in place of "%d". The place keys are saved after
// "pic%d", the turn keys (written with a trailing 's') at the end.
struct PictureKey {
    // The same format builds the key for saving and for comparing, so a new entry is both written
    // and read back without further code; alfa alone is written separately.
    const char* format;
    int32_t AlfapicPicture::*field;
    uint8_t turn;
};
// The order here is the order of the saved lines within each group.
constexpr PictureKey PICTURE_KEYS[] = {
    {"x%d", &AlfapicPicture::x, 0},
    {"y%d", &AlfapicPicture::y, 0},
    {"xx%d", &AlfapicPicture::xx, 0},
    {"yy%d", &AlfapicPicture::yy, 0},
    {"x%dadd", &AlfapicPicture::xadd, 0},
    {"x%daddt", &AlfapicPicture::xaddt, 0},
    {"y%dadd", &AlfapicPicture::yadd, 0},
    {"y%daddt", &AlfapicPicture::yaddt, 0},
    {"alfa%d", &AlfapicPicture::alfa, 0},
    {"roto%d_time", &AlfapicPicture::roto_time, 1},
    {"roto%d_angle", &AlfapicPicture::roto_angle, 1},
    {"roto%d_angle_add", &AlfapicPicture::roto_angle_add, 1},
    {"roto%d_time_angle", &AlfapicPicture::roto_time_angle, 1},
    {"roto%d_scale", &AlfapicPicture::roto_scale, 1},
};

void save(ModuleCall* call, const AlfapicState* st) {
    module_writef(call, "overlay,%d", st->overlay);
    module_writef(call, "clear_bg,%d", st->clear_bg);
    module_writef(call, "level,%d", st->level);
    module_writef(call, "blend,%d", st->blend);
    module_writef(call, "blend_mode,%d", st->blend_mode);
    module_writef(call, "roto1,%d", st->p[0].roto);
    module_writef(call, "roto2,%d", st->p[1].roto);
    for (int32_t k = 1; k <= 2; ++k) {
        const AlfapicPicture& p = st->p[k - 1];
        // The picture is saved by name, not by index, so the line still finds it when the list has
        // been reordered.
        module_writef(call, "pic%d,%s", k, pic_table_name(&table, p.pic));
        for (const PictureKey& key : PICTURE_KEYS)
            if (!key.turn && key.field != &AlfapicPicture::alfa)
                module_writef(call, "%s,%d", pic_key(key.format, k).c_str(), p.*key.field);
    }
    module_writef(call, "alfa1,%d", st->p[0].alfa);
    module_writef(call, "alfa2,%d", st->p[1].alfa);
    // The second pass writes the turn keys of both pictures with their trailing 's', for example
    // "roto1_scale,102s".
    for (int32_t k = 1; k <= 2; ++k)
        for (const PictureKey& key : PICTURE_KEYS)
            if (key.turn)
                module_writef(call, "%s,%ds", pic_key(key.format, k).c_str(), st->p[k - 1].*key.field);
}

// One per-picture key of either picture.
// False when the key is none of the two pictures'.
bool parse_picture_key(ModuleCall* call, AlfapicState* st, const std::string& key, const std::string& value) {
    // Builds each full key for picture 1, then 2, and compares it whole, so "xx1" is not taken for
    // "x1".
    for (int32_t k = 1; k <= 2; ++k) {
        AlfapicPicture& p = st->p[k - 1];
        if (key == pic_key("pic%d", k)) {
            // An unknown name is reported here, yet the function returns true: the key itself was
            // recognised, and false would make parse report the line as unknown as well.
            if (!pic_table_parse(&table, value, &p.pic, false)) module_line_no_name(call, value);
            return true;
        }
        if (key == pic_key("roto%d", k)) {
            p.roto = module_line_int(call, value) & 0xFF;
            return true;
        }
        for (const PictureKey& pk : PICTURE_KEYS)
            if (key == pic_key(pk.format, k)) {
                // The turn keys are saved as "%ds": one trailing 's' is their unit, not text after the
                // number, so the module reads its own lines without a notice.
                const bool unit = pk.turn && !value.empty() && value.back() == 's';
                // The value "102s" is passed on as "102"; a key without the turn mark keeps its
                // value whole.
                p.*pk.field = module_line_int(call, unit ? value.substr(0, value.size() - 1) : value);
                return true;
            }
    }
    return false;
}

void parse(ModuleCall* call, AlfapicState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    // Called only in the branch whose key matched, so a picture name is not read as a number.
    const auto n = [&] { return module_line_int(call, value); };
    if (key == "overlay")
        st->overlay = util_clamp(n(), 0, 255);
    else if (key == "clear_bg")
        st->clear_bg = util_clamp(n(), 0, 1);
    else if (key == "level")
        st->level = n();
    else if (key == "blend")
        st->blend = n();
    else if (key == "blend_mode")
        st->blend_mode = n() & 0xFF;
    else if (!parse_picture_key(call, st, key, value))
        module_line_unknown(call);
}

void reset(int32_t) {
    defaults(&TEMPLATE);
}

constexpr PicModule<AlfapicState> MODULE{.name = "alfapic",
                                         .state = &TEMPLATE,
                                         .table = &table,
                                         .init = init,
                                         .reset = reset,
                                         .input = input,
                                         .render = render,
                                         .save = save,
                                         .parse = parse,
                                         .panel = alfapic_panel};

} // namespace

void alfapic_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
