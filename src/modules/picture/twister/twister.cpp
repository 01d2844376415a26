/*
 * Draws a twisting tunnel walled with one picture out of a list. Init loads the listed pictures
 * and a depth picture, allocates the two maps and has twister_tables_build fill them; ticks move
 * the orbit position, and a render turns that position, the maps and the row's picture into pixels
 * through twister_scan. Pictures, tables and orbit are shared by the rows, while a row carries its
 * own picture index and sound switch. Init has to come before a render that is to show anything:
 * without pictures or maps the frame is just cleared.
 */
#include "modules/picture/twister/twister.h"

#include <cmath>
#include <string>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/numeric.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/module_picture_lists.h"
#include "modules/module_spectrum.h"
#include "modules/picture/pic_lines.h"
#include "modules/picture/pic_table.h"

namespace tv {

TwisterTables TWISTER{};
std::vector<Picture*> TWISTER_PICTURES;
float TWISTER_ORBIT_F = 0;
int32_t TWISTER_ORBIT = 0;

namespace {

TwisterState TEMPLATE{};
// The pictures made by list_line, which release must delete. They are kept apart from
// TWISTER_PICTURES because MODCMD_COLLECT_PICTURES hands that list to module_collect_pictures to
// change.
std::vector<Picture*> OWN;

constexpr uint32_t MAP_BYTES = uint32_t{TWISTER_MAP} * TWISTER_MAP * sizeof(uint16_t);

// The render indexes a picture as row * 1024 + column without looking at its size, so this test is
// what keeps those reads inside the pixels.
bool texture(const Picture* p) {
    return p->kind == PIC_32 && p->width == TWISTER_TEXTURE && p->height == TWISTER_TEXTURE;
}

// Also the first step of init and its way out when a map is missing, so it has to work on a
// half-built module. The registry entries go before the pictures they point to are deleted.
void release() {
    picreg_remove_group("twister");
    for (Picture* p : OWN) module_picture_delete(p);
    OWN.clear();
    TWISTER_PICTURES.clear();
    mem_release(&TWISTER.angle_map);
    mem_release(&TWISTER.depth_map);
    TWISTER_ORBIT_F = 0;
    TWISTER_ORBIT = 0;
    TEMPLATE = TwisterState{};
}

// A line of the list: its picture loaded and published when it is a texture; false once the list is full.
bool list_line(const char* line, const FileOrigin& at) {
    if (TWISTER_PICTURES.size() >= TWISTER_MAX_PICTURES) return false;
    if (line[0] == 0) return true;
    Picture loaded{};
    std::string path;
    if (!pic_list_picture(at, "twister\\", line, "twister > cannot load %s", &loaded, &path)) return true;
    if (!texture(&loaded)) {
        log("twister > %s is not a 32-bit picture of 1024 x 1024, skipped", path.c_str());
        // A rejected picture never reaches OWN, so release would not find it: it is freed here.
        // Returning true lets the next line be tried.
        gfx_pic_free(&loaded);
        return true;
    }
    Picture* p = module_picture_new(loaded);
    OWN.push_back(p);
    TWISTER_PICTURES.push_back(p);
    picreg_add(p, path.c_str(), "twister");
    return true;
}

void load_list() {
    // The list has no comments: every line names a picture.
    pic_list_lines(file_dat_name(FileOrigin{"twister"}, "twister\\list.txt"), 512, "", list_line);
}

void init(ModuleCall* call) {
    release();
    load_list();
    Picture depth{};
    const bool loaded =
        file_load_picture(file_dat_name(FileOrigin{"twister"}, "twister\\d.tga"), &depth) == 0;
    // A depth picture that is missing or unfit is not an error: the tables are then built with
    // depth bytes of 0. Only missing map memory sets init_error.
    const bool fits =
        loaded && depth.kind == PIC_8 && depth.width == TWISTER_MAP && depth.height == TWISTER_MAP;
    if (loaded && !fits) log("twister > twister\\d.tga is not an 8-bit picture of 1536 x 1536: depths of 0");
    mem_alloc(&TWISTER.angle_map, MAP_BYTES);
    mem_alloc(&TWISTER.depth_map, MAP_BYTES);
    if (!TWISTER.angle_map || !TWISTER.depth_map) {
        gfx_pic_free(&depth);
        release();
        call->init_error = 1;
        return;
    }
    // The depth bytes are read here for the last time, so the picture can be freed only after this
    // call.
    twister_tables_build(fits ? depth.pixels : nullptr);
    gfx_pic_free(&depth);
}

void tick(int32_t time) {
    // The float keeps the fractions that TWISTER_ORBIT drops: a time of 16 adds 4.8. From 1020
    // that gives 1024.8, which the next line wraps to 1.8.
    TWISTER_ORBIT_F = static_cast<float>(TWISTER_ORBIT_F + time * 0.3);
    if (TWISTER_ORBIT_F > 1023) TWISTER_ORBIT_F -= 1023;
    TWISTER_ORBIT = static_cast<int32_t>(TWISTER_ORBIT_F);
}

void parse(ModuleCall* call, TwisterState* st) {
    const ModuleLine l = module_line_split(call);
    if (l.name == "pic") {
        st->pic = module_pic_from_line(call, TWISTER_PICTURES, l.value, st->pic);
    } else if (l.name == "fft") {
        // The word turns the sound on, whatever its value: a value given it is told.
        module_line_alone(call);
        st->fft = 1;
    } else {
        module_line_unknown(call);
    }
}

void render(const ModuleCall* call, const TwisterState* st) {
    if (!call->frame || !*call->frame) return;
    uint32_t* frame = *call->frame;
    const int32_t count = static_cast<int32_t>(TWISTER_PICTURES.size());
    // An empty list must be caught before pic_wrap and the indexing below, which need at least one
    // picture.
    if (count == 0 || !TWISTER.angle_map || !TWISTER.depth_map) {
        gfx_clear(frame);
        return;
    }
    const uint32_t* tex = TWISTER_PICTURES[static_cast<size_t>(pic_wrap(st->pic, count))]->pixels32();
    int32_t offset = 0;
    if (st->fft) {
        const int32_t s = util_float_to_int(25 * module_fft_sum_ahead(1024));
        // The remainder may be negative, so 256 is added and the remainder taken again, giving
        // 0..255: -10 becomes 246 and 300 becomes 44.
        offset = ((s % 256) + 256) % 256;
    }
    // Angle cells hold 0..1023 and twister_scan masks the column to 0..1023, so each texture read
    // stays in the picture.
    twister_scan(
        TWISTER, TWISTER_ORBIT, offset, FRAME_WIDTH, FRAME_HEIGHT,
        [&](int64_t i, const TwisterPixel& p) { frame[i] = tex[p.row * TWISTER_TEXTURE + p.column]; });
}

// The panel: the "hi" slider.
struct TwisterPanel {
    Panel panel;
    CustomWidget background;
    SliderWidget hi;
};
TwisterPanel PANEL{};

} // namespace

void twister_panel(ModuleCall* call, TwisterState* st) {
    module_panel_begin(&PANEL.panel, "BLACK", &PANEL.background);
    PANEL.hi = module_slider("hi", 0, 255, &st->hi, 2, 8);
    panel_add_widget(&PANEL.panel, 38, 0, &PANEL.hi, WK_SLIDER);
    module_panel_finish(&PANEL.panel, call);
}

void twister_dispatch(uint8_t command, ModuleCall* call) {
    // Null when the command comes without a row; the cases that use the row test it, the others
    // work on the shared data or the template.
    auto* row = static_cast<TwisterState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(call); break;
    case MODCMD_RESET:
        TEMPLATE.hi = 255;
        TEMPLATE.fft = 0;
        break;
    case MODCMD_TICK: tick(call->time_ms); break;
    case MODCMD_INPUT:
        if (row) module_pic_keys(call, &row->pic, static_cast<int32_t>(TWISTER_PICTURES.size()));
        break;
    case MODCMD_RENDER:
        if (row) render(call, row);
        break;
    case MODCMD_SAVE:
        if (row) module_writef(call, "pic,%s", module_pic_name(TWISTER_PICTURES, row->pic));
        break;
    case MODCMD_PARSE:
        if (row) parse(call, row);
        break;
    case MODCMD_BUILD_PANEL: twister_panel(call, &TEMPLATE); break;
    case MODCMD_COLLECT_PICTURES:
        module_collect_pictures(&TWISTER_PICTURES, TWISTER_MAX_PICTURES, "twister", texture);
        break;
    case MODCMD_RELEASE: release(); break;
    default: break;
    }
    // Set after the switch, so the caller gets the template whatever the command was, unknown ones
    // included.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
