/*
 * Draws two endlessly tiled, turning and zooming pictures and blends them into a row's frame. For
 * each frame, render works out the alpha, tiles picture 1 into the row's scratch buffer and
 * picture 2 into the frame itself, then blends the two; at either end of the alpha range one
 * picture is enough and the other is not drawn. rotozoom_turn derives angle and zoom from the show
 * time alone, so no motion is accumulated between frames. Tables of key names and fields drive
 * both saving and parsing, which keeps the two in step.
 */
#include "modules/picture/rotozoom/rotozoom.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/fields.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/show_time.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/picture/pic_blend.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_module.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_rotozoom_tiled.h"

namespace tv {

namespace rotozoom {
PicTable table{"rotozoom", ROTOZOOM_MAX_PICTURES, 0, {}, 0, {}};
} // namespace rotozoom

using rotozoom::table;

// Adds the fixed angle and the spin, reverses that sum if asked, then adds the swing, which adir
// therefore does not affect. With ans 64, anp 4000 and t 1000 the two quarter turns make half a
// turn, or minus half a turn with adir set. Each period is tested for 0, which means no such
// motion.
void rotozoom_turn(const RotozoomPicture& p, int32_t t, double* angle, double* zoom) {
    constexpr double TURN = 2.0 * M_PI;
    double a = p.ans * TURN / 256.0;
    // The remainder is taken before the conversion to radians, so the spin stays within one turn
    // however long the show runs.
    if (p.anp != 0) a += static_cast<double>(int64_t{t} % p.anp) * TURN / p.anp;
    // Only the low byte counts, the same byte that parse_keys keeps.
    if (p.adir & 0xFF) a = -a;
    if (p.ant != 0) a += pic_wave(t, p.ant) * p.ana / 128.0;
    double z = p.zms / 128.0;
    // With zms 128 and zma 128 the zoom swings between 0.5 and 1.5.
    if (p.zmt != 0) z += pic_wave(t, p.zmt) * p.zma / 256.0;
    *angle = a;
    *zoom = z;
}

namespace {

RotozoomState TEMPLATE{};

// Everything is zero, so nothing moves, except the alpha of about one half and the zooms of 1; a
// zms left at 0 would mean a zoom of 0.
void defaults(RotozoomState* st) {
    *st = RotozoomState{};
    st->alfa = 128;
    for (RotozoomPicture& p : st->p) p.zms = 128;
}

void init() {
    // The table is emptied first, so a repeated init does not add the list to pictures already
    // loaded.
    pic_table_free(&table);
    pic_table_load_list(
        &table, {"rotozoom\\list.txt", "rotozoom", 0, 1, nullptr, "error loading rotozoom picture %s"});
}

// Tiles one picture into the frame; a frame whose picture is missing is cleared.
void tile(uint32_t* frame, const RotozoomPicture& p, int32_t t) {
    // An index without a picture gives null, and the tiler is given only 32-bit pictures with
    // pixels; otherwise the frame is cleared so that no old content shows.
    const Picture* pic = pic_table_at(&table, p.p);
    if (!pic || pic->kind != PIC_32 || !pic->pixels) {
        gfx_clear(frame);
        return;
    }
    double angle = 0, zoom = 1;
    rotozoom_turn(p, t, &angle, &zoom);
    // The offsets go to the tiler as (y, x).
    pfx_rotozoom_tiled(frame, pic, p.y, p.x, angle, zoom);
}

void render(ModuleCall* call, RotozoomState* st) {
    FrameSlot* slot = call->frame;
    if (!slot || !*slot) return;
    const int32_t row = call->layer;
    // Picture 1 needs the row's scratch buffer, so a row without one is cleared, as it is when the
    // table is empty.
    if (table.count == 0 || row >= CHANNEL_COUNT || !CHANNEL_SCRATCH[row]) {
        gfx_clear(*slot);
        return;
    }
    // The time is read once, so the alpha and both pictures belong to the same moment.
    const int32_t t = SHOW_TIME_MS;
    int32_t a = st->alfa;
    if (st->alfa_t != 0) a += util_float_to_int(std::round(pic_wave(t, st->alfa_t) * st->alfa_a));
    // The swing may pass both ends: alfa 200 with alfa_a 100 runs from 100 to 300, and everything
    // above 255 is held at 255.
    a = util_clamp(a, 0, 255);
    if (a > 0) {
        tile(CHANNEL_SCRATCH[row], st->p[0], t);
        if (a == 255) {
            // At full alpha picture 1 hides picture 2, so the buffers change places instead of
            // being copied. The slot then holds the former scratch buffer, so a frame pointer
            // taken earlier is no longer the row's frame.
            mem_swap(slot, &CHANNEL_SCRATCH[row]);
            return;
        }
    }
    // Picture 2 goes straight into the frame as the base. At alpha 0 it is the whole result,
    // whatever the blend kernel.
    tile(*slot, st->p[1], t);
    if (a > 0) pic_blend_select(st->blend, row, slot, a);
}

void input(ModuleCall* call, RotozoomState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev || ev->type != INPUT_KEY_DOWN || ev->ctrl) return;
    switch (ev->key) {
    // W and Q step picture 1 forward and back, S and A do the same for picture 2, and X and Z step
    // the blend kernel.
    case 'W': st->p[0].p = pic_table_step(&table, st->p[0].p, 1); break;
    case 'Q': st->p[0].p = pic_table_step(&table, st->p[0].p, -1); break;
    case 'S': st->p[1].p = pic_table_step(&table, st->p[1].p, 1); break;
    case 'A': st->p[1].p = pic_table_step(&table, st->p[1].p, -1); break;
    case 'X': st->blend = (st->blend + 1) % PIC_BLEND_COUNT; break;
    // Adding the count before subtracting keeps the remainder from going negative, so kernel 0
    // steps back to the last one.
    case 'Z': st->blend = (st->blend + PIC_BLEND_COUNT - 1) % PIC_BLEND_COUNT; break;
    default: break;
    }
}

// The per-picture keys in the order they are saved: the turn, then the zoom, then (after both
// pictures' turns and zooms) the offsets.
struct PictureKey {
    // The %d takes the picture number, 1 or 2, through pic_key.
    const char* format;
    int32_t RotozoomPicture::*field;
};
constexpr PictureKey TURN_KEYS[] = {{"ans%d", &RotozoomPicture::ans},
                                    {"adir%d", &RotozoomPicture::adir},
                                    {"anp%d", &RotozoomPicture::anp},
                                    {"ant%d", &RotozoomPicture::ant},
                                    {"ana%d", &RotozoomPicture::ana}};
constexpr PictureKey ZOOM_KEYS[] = {
    {"zms%d", &RotozoomPicture::zms}, {"zmt%d", &RotozoomPicture::zmt}, {"zma%d", &RotozoomPicture::zma}};
constexpr PictureKey OFFSET_KEYS[] = {{"x%d", &RotozoomPicture::x}, {"y%d", &RotozoomPicture::y}};

// Writes all keys of one group for picture 1, then for picture 2. Key numbers start at 1 and the
// array at 0, hence k - 1.
template <size_t N> void save_keys(ModuleCall* call, const RotozoomState* st, const PictureKey (&keys)[N]) {
    for (int32_t k = 1; k <= 2; ++k)
        for (const PictureKey& key : keys)
            module_writef(call, "%s,%d", pic_key(key.format, k).c_str(), st->p[k - 1].*key.field);
}

void save(ModuleCall* call, const RotozoomState* st) {
    module_writef(call, "blend,%d", st->blend);
    module_writef(call, "alfa,%d", st->alfa);
    module_writef(call, "alfa_t,%d", st->alfa_t);
    module_writef(call, "alfa_a,%d", st->alfa_a);
    // Pictures are saved by name because an index depends on what the table holds and in which
    // order.
    module_writef(call, "p1,%s", pic_table_name(&table, st->p[0].p));
    module_writef(call, "p2,%s", pic_table_name(&table, st->p[1].p));
    save_keys(call, st, TURN_KEYS);
    save_keys(call, st, ZOOM_KEYS);
    save_keys(call, st, OFFSET_KEYS);
}

// Looks for the key in one group for both pictures and stores its value. False means only that the
// key is not in this group, so parse can try the next one.
template <size_t N>
bool parse_keys(ModuleCall* call, RotozoomState* st, const std::string& key, const std::string& value,
                const PictureKey (&keys)[N]) {
    for (int32_t k = 1; k <= 2; ++k)
        for (const PictureKey& pk : keys)
            if (key == pic_key(pk.format, k)) {
                const int32_t n = module_line_int(call, value);
                // The direction is cut to a byte: 255 stays 255, but 256 becomes 0.
                st->p[k - 1].*pk.field = pk.field == &RotozoomPicture::adir ? n & 0xFF : n;
                return true;
            }
    return false;
}

void parse(ModuleCall* call, RotozoomState* st) {
    const ModuleLine split = module_line_split(call);
    const std::string &key = split.name, &value = split.value;
    const auto n = [&] { return module_line_int(call, value); };
    if (key == "blend") {
        st->blend = n();
    } else if (key == "alfa") {
        st->alfa = n();
    } else if (key == "alfa_t") {
        st->alfa_t = n();
    } else if (key == "alfa_a") {
        st->alfa_a = n();
    } else if (key == "p1" || key == "p2") {
        if (!pic_table_parse(&table, value, &st->p[key == "p1" ? 0 : 1].p, true))
            module_line_no_name(call, value);
    } else if (!parse_keys(call, st, key, value, TURN_KEYS) && !parse_keys(call, st, key, value, ZOOM_KEYS) &&
               !parse_keys(call, st, key, value, OFFSET_KEYS)) {
        module_line_unknown(call);
    }
}

void reset(int32_t) {
    // Changes the template only; the states of rows already running are not touched here.
    defaults(&TEMPLATE);
}

// Hands the handlers, the template and the picture table to pic_module_dispatch, which
// rotozoom_dispatch calls with every command.
constexpr PicModule<RotozoomState> MODULE{.name = "rotozoom",
                                          .state = &TEMPLATE,
                                          .table = &table,
                                          .init = init,
                                          .reset = reset,
                                          .input = input,
                                          .render = render,
                                          .save = save,
                                          .parse = parse,
                                          .panel = rotozoom_panel};

} // namespace

void rotozoom_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
