/*
 * Keeps the list of texture pictures with scroll, skip and blend settings for each, and routes the
 * module's commands to them. Loading fills the list from a text file; collection can later append
 * pictures owned elsewhere, so the loaded ones are also tracked apart for deletion. A layer's
 * state holds one settings record per list index: ticking moves the positions of all listed
 * pictures, while parsing and saving use the record of the current one. Loading has to come before
 * the reset, which writes defaults just for pictures already listed.
 */
#include "modules/picture/noise/noise.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/config.h"
#include "base/fields.h"
#include "base/file_names.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "gfx/scale.h"
#include "modules/module_lines.h"
#include "modules/module_picture_lists.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_table.h"

namespace tv {

std::vector<Picture*> NOISE_PICTURES;

namespace {

NoiseState TEMPLATE{};
std::vector<Picture*> OWN; // the pictures init loaded, released with the module

// Fewer rows leave no span to stream through.
constexpr int32_t MIN_ROWS = 9;

// The registry group goes first, so that it no longer lists pictures about to be deleted. Only OWN
// is deleted: NOISE_PICTURES may also hold pictures collected from other modules.
void release() {
    picreg_remove_group("noise");
    for (Picture* p : OWN) module_picture_delete(p);
    OWN.clear();
    NOISE_PICTURES.clear();
    TEMPLATE = NoiseState{};
}

// A picture listed as it is (at least the frame in both directions), or a smaller 32-bit one scaled to
// the frame width when that makes it at least as tall as the frame; null when it cannot be used.
Picture* listed_picture(Picture* loaded) {
    const int64_t W = FRAME_WIDTH, H = FRAME_HEIGHT;
    // Pictures that pass here keep their size and kind, so the list can hold pictures that are not
    // 32-bit.
    if (loaded->width >= W && loaded->height >= H) return module_picture_new(*loaded);
    if (loaded->kind != PIC_32 || loaded->width <= 0) return nullptr;
    // The height that keeps the proportions at frame width. For a 640 x 480 frame, 320 x 240 gives
    // 480 and is used, 320 x 200 gives 400 and is refused. A picture already as wide as the frame
    // but too short always ends in null here, so scaling only ever enlarges.
    const int64_t h = int64_t{loaded->height} * W / loaded->width;
    if (h < H || h * W * 4 > INT32_MAX) return nullptr;
    Picture scaled{};
    if (!gfx_pic_alloc(&scaled, FRAME_WIDTH, static_cast<int32_t>(h))) return nullptr;
    gfx_scale(scaled.pixels32(), FRAME_WIDTH, static_cast<int32_t>(h), loaded->pixels32(), loaded->width,
              loaded->height, loaded->width, 0);
    // The scaled copy replaces the loaded pixels, so they are freed here; on a null return they
    // remain for the caller to free.
    gfx_pic_free(loaded);
    return module_picture_new(scaled);
}

// A line of the list: its picture loaded and published when it fits; false once the list is full.
bool list_line(const char* line, const FileOrigin& at) {
    if (NOISE_PICTURES.size() >= NOISE_MAX_PICTURES) return false;
    if (line[0] == 0 || line[0] == '#' || line[0] == ';') return true;
    Picture loaded{};
    std::string path;
    // A line that fails to load or fit still returns true, so one bad entry does not end the list.
    if (!pic_list_picture(at, "noise\\", line, "noise error load %s", &loaded, &path)) return true;
    Picture* p = loaded.height >= MIN_ROWS ? listed_picture(&loaded) : nullptr;
    if (!p) {
        log("noise > %s does not fit the frame, skipped", path.c_str());
        gfx_pic_free(&loaded);
        return true;
    }
    OWN.push_back(p);
    NOISE_PICTURES.push_back(p);
    picreg_add(p, path.c_str(), "noise");
    return true;
}

void init(ModuleCall* call) {
    // Starting from an empty list keeps a repeated init from listing pictures twice.
    release();
    const char* name = config_has("noise_list") ? config_text("noise_list") : "list.txt";
    const DatName list = file_dat_name(FileOrigin{"noise_list"}, "noise\\", name);
    if (list.ok() && !pic_list_lines(list, 512, "#;", list_line)) log("noise error access %s", list.c_str());
    // Reported whenever nothing was listed, even if the list itself could be read.
    if (NOISE_PICTURES.empty()) {
        log("no noise pics");
        call->init_error = 1;
    }
}

// Accepts pictures lower than the frame, unlike the module's own list: the stream starts again
// when it runs out of rows, but it needs the full frame width.
bool collectable(const Picture* p) {
    return p->kind == PIC_32 && p->width >= FRAME_WIDTH && p->height >= MIN_ROWS;
}

void attach() {
    TEMPLATE.pic = 0;
    TEMPLATE.pic_rand = 0;
    TEMPLATE.pic_seq = 0;
    for (int32_t i = 0; i < 6; ++i) TEMPLATE.seq[i] = 0; // entries 6 and 7 stay
    TEMPLATE.seq_pos = 0;
    // The defaults move add rows of addw pixels for every 19 units of tick time, with blend row 63
    // and no skip.
    for (size_t i = 0; i < NOISE_PICTURES.size(); ++i)
        TEMPLATE.attrs[i] = NoiseAttr{0.0, FRAME_HEIGHT - 10, FRAME_WIDTH, 0, 0, 63, 0, 0};
}

void tick(NoiseState* st, int32_t n) {
    for (size_t i = 0; i < NOISE_PICTURES.size(); ++i) {
        NoiseAttr& a = st->attrs[i];
        // Multiplied in 64 bits before the division, which drops the fraction: add 2 and addw 1
        // move 2 pixels for n = 19, but none for n = 9.
        a.pos += static_cast<double>(int64_t{a.add} * a.addw * n / 19);
        // Into 0 .. the span, also after steps of many spans and from below 0.
        const double span = static_cast<double>(FRAME_WIDTH) * (NOISE_PICTURES[i]->height - 8);
        if (span <= 0) continue;
        a.pos = std::fmod(a.pos, span);
        if (a.pos < 0) a.pos += span;
        if (!std::isfinite(a.pos)) a.pos = 0;
    }
}

// The low byte is wrapped into the list: pic 300 becomes 44, and with 10 pictures that is record
// 4. An empty list gives record 0.
NoiseAttr& current(NoiseState* st) {
    return st->attrs[pic_wrap(st->pic & 0xFF, static_cast<int32_t>(NOISE_PICTURES.size()))];
}

// The attr_ lines go to the picture that is current when they are read, so the pic line has to
// come before them, as save writes it.
void parse(ModuleCall* call, NoiseState* st) {
    const ModuleLine l = module_line_split(call);
    // Called only in the integer branches, so a picture name is not read as a number.
    const auto n = [&] { return module_line_int(call, l.value); };
    NoiseAttr& a = current(st);
    if (l.name == "pic") {
        st->pic = module_pic_from_line(call, NOISE_PICTURES, l.value, st->pic);
    } else if (l.name == "pic_rand") {
        st->pic_rand =
            static_cast<uint8_t>(util_float_to_int(std::round(line_decimal(&call->fault, l.value, 1))));
    } else if (l.name == "pic_seq") {
        st->pic_seq = static_cast<uint8_t>(n());
    } else if (l.name == "seq") {
        // The line holds slot and picture: seq,3,12 puts 12 into slot 3. Slots outside 0..7 are
        // clamped to the nearest end.
        const int32_t i = util_clamp(n(), 0, 7);
        st->seq[i] = static_cast<uint8_t>(module_line_int(call, field_third(call->line), 2));
    } else if (l.name == "attr_pos") {
        a.pos = line_decimal(&call->fault, l.value, 1);
    } else if (l.name == "attr_add") {
        a.add = n();
    } else if (l.name == "attr_addw") {
        a.addw = n();
    } else if (l.name == "attr_hadd") {
        a.hadd = n();
    } else if (l.name == "attr_hadd_rand") {
        a.hadd_rand = static_cast<uint8_t>(n());
    } else if (l.name == "attr_blur") {
        a.blur = static_cast<uint8_t>(n());
    } else if (l.name == "attr_blur_type") {
        a.blur_type = static_cast<uint8_t>(n());
    } else {
        module_line_unknown(call);
    }
}

void save(ModuleCall* call, NoiseState* st) {
    // Wrapped the same way as in current, so the name written and the attributes below belong to
    // the same picture.
    const int32_t pic = pic_wrap(st->pic & 0xFF, static_cast<int32_t>(NOISE_PICTURES.size()));
    const NoiseAttr& a = current(st);
    module_writef(call, "pic,%s", module_pic_name(NOISE_PICTURES, pic));
    module_writef(call, "pic_rand,%d", st->pic_rand);
    module_writef(call, "pic_seq,%d", st->pic_seq);
    for (int32_t i = 0; i < 8; ++i) module_writef(call, "seq,%d,%d", i, st->seq[i]);
    module_writef(call, "attr_pos,%f", a.pos);
    module_writef(call, "attr_add,%d", a.add);
    module_writef(call, "attr_addw,%d", a.addw);
    module_writef(call, "attr_hadd,%d", a.hadd);
    module_writef(call, "attr_hadd_rand,%d", a.hadd_rand);
    module_writef(call, "attr_blur,%d", a.blur);
    module_writef(call, "attr_blur_type,%d", a.blur_type);
}

} // namespace

void noise_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<NoiseState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(call); break;
    case MODCMD_RESET: attach(); break;
    case MODCMD_TICK:
        if (row) tick(row, call->time_ms);
        break;
    case MODCMD_INPUT:
        if (row) noise_input(call, row);
        break;
    case MODCMD_RENDER:
        if (row) noise_render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) save(call, row);
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_COLLECT_PICTURES:
        module_collect_pictures(&NOISE_PICTURES, NOISE_MAX_PICTURES, "noise", collectable);
        break;
    case MODCMD_RELEASE: release(); break;
    default: break;
    }
    // Every command, even an unhandled one, answers with the template and its size.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
