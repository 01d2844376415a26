/*
 * Owns the viewer's module-wide tables and routes the host's commands to the code that parses,
 * draws, saves and edits a row. Init drops the old models, sets up the dot styles and sprite lists
 * and reads the models again, so it has to run before a render. Reset writes the defaults into one
 * shared template, which is handed back with its size after every command; parsing, input,
 * rendering and saving work on the row's own state instead. Models are reached through a checked
 * lookup that yields null for an empty slot.
 */
#include "modules/generative/vq_3d/vq3d.h"

#include <atomic>
#include <cstring>

#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/registry.h"
#include "gfx/tri_textured.h"
#include "mixer/mixer_state.h"
#include "modules/generative/vq_3d/vq3d_parts.h"

namespace tv {

int32_t VQ3D_MODEL_COUNT = 0;
int32_t VQ3D_MODEL_SEQ[VQ3D_MODELS_MAX];
Vq3dSequence VQ3D_SEQUENCES[VQ3D_SEQUENCES_MAX];
int32_t VQ3D_SEQUENCE_LAST = -1;
Scene3D VQ3D_MODEL_SETS[VQ3D_SETS][VQ3D_CHANNELS][VQ3D_MODELS_MAX];
Picture* VQ3D_PICTURES[VQ3D_PICTURES_MAX];
int32_t VQ3D_PICTURE_COUNT = 0;
Vq3dDotStyle VQ3D_DOT_STYLE[VQ3D_DOT_STYLES];
Vq3dAnim VQ3D_MORPH_STORE[VQ3D_CHANNELS][2];
Vq3dSpriteList VQ3D_SPRITE_LIST[VQ3D_CHANNELS];
Vq3dDrawContext VQ3D_DRAW_CONTEXT[VQ3D_CHANNELS];
void (*VQ3D_TRI_TEXTURED)(uint32_t* frame, int32_t slot, const Face3D* face) = gfx_tri_textured;

namespace {

Vq3dState TEMPLATE{};

void init() {
    vq3d_models_free();
    // Both waves get a period of 5000 ms but amplitude 0, and the dot size starts at 8.
    for (Vq3dDotStyle& d : VQ3D_DOT_STYLE) d = Vq3dDotStyle{0, 8, 0, 5000, 0, 0, 0, 5000, 0, 0};
    for (Vq3dSpriteList& list : VQ3D_SPRITE_LIST) {
        mem_alloc(&list.sprites, VQ3D_SPRITES_MAX * sizeof(Vq3dSprite));
        mem_alloc(&list.hash_slot, VQ3D_SPRITE_HASH * sizeof(uint32_t));
        mem_alloc(&list.hash_stamp, VQ3D_SPRITE_HASH * sizeof(uint32_t));
        list.count = 0;
        // The stamp starts at 1, so an index slot stamped 0 does not count as current.
        list.stamp = 1;
    }
    VQ3D_PICTURE_COUNT = 0;
    vq3d_models_read();
}

void reset(int32_t row) {
    vq3d_defaults(&TEMPLATE);
    // The template is reset for whatever row is given, but a scratch frame is cleared only for a
    // row that is a channel and has one. It holds 4 bytes per pixel.
    if (row >= 0 && row < CHANNEL_COUNT && CHANNEL_SCRATCH[row])
        std::memset(CHANNEL_SCRATCH[row], 0, static_cast<size_t>(int64_t{FRAME_WIDTH} * FRAME_HEIGHT * 4));
}

// The row no longer needs any other channel's frame.
void detach(int32_t row) {
    if (row < 0 || row >= CHANNEL_COUNT) return;
    // The request table keeps four entries per row, so row 2 starts at entry 8.
    for (int32_t k = 0; k < CHANNEL_COUNT; ++k) CHANNEL_REQUEST[row * 4 + k] = 0;
}

// Every 32-bit picture of the registry, in registration order, whoever published it.
void collect_pictures() {
    // The table is rebuilt from empty and stores the registry's own pointers. Models refer to
    // textures by position here, so the order matters; pictures past the table's 256 places are
    // left out.
    VQ3D_PICTURE_COUNT = 0;
    const int32_t n = picreg_count();
    for (int32_t i = 0; i < n && VQ3D_PICTURE_COUNT < VQ3D_PICTURES_MAX; ++i) {
        Picture* p = picreg_nth(i);
        if (p && p->kind == PIC_32) VQ3D_PICTURES[VQ3D_PICTURE_COUNT++] = p;
    }
}

} // namespace

Object3D* vq3d_object(int32_t set, int32_t channel, int32_t model) {
    if (set < 0 || set >= VQ3D_SETS || channel < 0 || channel >= VQ3D_CHANNELS || model < 0 ||
        model >= VQ3D_MODEL_COUNT)
        return nullptr;
    Scene3D& s = VQ3D_MODEL_SETS[set][channel][model];
    // A slot whose model was refused at init has no objects, so callers must expect null even for
    // a valid number.
    return s.object_count > 0 && s.objects ? &s.objects[0] : nullptr;
}

void vq3d_defaults(Vq3dState* st) {
    *st = Vq3dState{};
    st->attach_time = SHOW_TIME_MS;
    for (int o = 0; o < 2; ++o) {
        Vq3dObject& ob = st->obj[o];
        ob.model_line = 1;
        // Object 1 starts switched on and object 2 off.
        ob.model_on = o == 0 ? 1 : 0;
        ob.model_flat_level = 255;
        ob.model_alfa = 255;
        ob.model_dots_alfa = 16;
        ob.anim.scale = 2048;
        ob.anim.hor_e = 500;
        // With amplitude 0 the axes stand still; the period of 1 is a nonzero divisor for the
        // sine's remainder.
        for (Vq3dPosAxis& a : ob.anim.pos) a = {0, 1, 0};
        for (Vq3dRotAxis& a : ob.anim.rot) a = {0, 1, 0, 0};
        Vq3dDeform& d = st->deform[o];
        d.distort_level = 128;
        // 7 is 4 + 2 + 1, so all three axes are selected, while distort_dir stays 0, which means
        // direction -1 on each.
        d.distort_component = 7;
        d.obj_morph_level = 1000;
        d.obj_morph_speed = 2000;
        st->master_obj_on[o] = 1;
    }
    st->merge_line = 1;
    st->merge_alfa = 255;
    st->merge_dots_alfa = 16;
    st->clear_bg = 1;
    st->levels = 255;
    std::memset(st->colours, 255, sizeof st->colours);
    // -1 marks no morph, since 0 could be a real show time.
    st->master_morph_start = -1;
    st->master_on = 1;
}

void vq3d_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<Vq3dState*>(call->layer_state);
    const int32_t row = call->layer;
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(row); break;
    case MODCMD_INPUT:
        if (st) vq3d_input(st, call);
        break;
    case MODCMD_RENDER:
        // The upper bound on the row protects the tables that hold one entry per render channel.
        if (st && row < VQ3D_CHANNELS && call->frame) vq3d_render(st, row, call->frame);
        break;
    case MODCMD_SAVE:
        if (st && call->write_line) vq3d_save(st, call->write_line);
        break;
    case MODCMD_PARSE:
        if (st && call->line) vq3d_parse(call, st, row);
        break;
    case MODCMD_DETACH: detach(row); break;
    // The panel edits the template, not the state of the calling row.
    case MODCMD_BUILD_PANEL: vq3d_panel(&TEMPLATE, call); break;
    case MODCMD_AFTER_FX:
        // The render above takes the address of the frame pointer, while the bands take the frame
        // itself, so the pointer behind it is tested too.
        if (row < VQ3D_CHANNELS && call->frame && *call->frame) vq3d_bands(row, *call->frame);
        break;
    case MODCMD_COLLECT_PICTURES: collect_pictures(); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
