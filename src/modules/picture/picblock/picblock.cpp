/*
 * Holds the buffers that picblock's rows draw with and ties the module's hooks together in MODULE,
 * which goes with each dispatched command. init must have allocated a row's block picture and
 * background before render can use them; the drawing of the newest block then sits between
 * restoring and saving that background. Borders are drawn in a separate hook, outside that pair of
 * copies, so they stay out of the collage.
 */
#include "modules/picture/picblock/picblock.h"

#include <cstdlib>
#include <cstring>

#include "base/mem.h"
#include "base/startup_state.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "modules/picture/pic_module.h"
#include "modules/picture/picblock/picblock_parts.h"

namespace tv {

namespace picblock {
PicTable photos{"picblock", PICBLOCK_MAX_PHOTOS, 0, {}, 0, {}};
Picture round_mask{};
Picture blocks[PICBLOCK_ROWS]{};
uint32_t* backgrounds[PICBLOCK_ROWS]{};
} // namespace picblock

using namespace picblock;

namespace {

PicblockState TEMPLATE{};

size_t background_bytes() {
    return size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
}

void release() {
    gfx_pic_free(&round_mask);
    for (int32_t r = 0; r < PICBLOCK_ROWS; ++r) {
        gfx_pic_free(&blocks[r]);
        std::free(backgrounds[r]);
        // Nulled because init and the release hook both come through here, and freeing the same
        // pointer twice is undefined.
        backgrounds[r] = nullptr;
    }
}

void init() {
    release(); // what an earlier initialisation left
    pic_table_free(&photos);
    // Without this mask round blocks still draw, with the flat or ramp alpha alone.
    file_load_picture(file_dat_name(FileOrigin{"picblock"}, "picblock\\round2.tga"), &round_mask);
    for (int32_t r = 0; r < PICBLOCK_ROWS; ++r) {
        mem_alloc(&backgrounds[r], static_cast<uint32_t>(background_bytes()));
        gfx_pic_alloc(&blocks[r], PICBLOCK_BLOCK_MAX, PICBLOCK_BLOCK_MAX);
    }
}

// The defaults; the photo stays what the template held.
void attach(int32_t row) {
    const int32_t photo = TEMPLATE.photo;
    TEMPLATE = PicblockState{};
    PicblockState& st = TEMPLATE;
    st.photo = photo;
    // No time slot counted from zero equals -1, so the first render builds a block; until then no
    // borders are drawn.
    st.last_slot = -1;
    // Block widths are 20 plus a remainder below 20, so 20 to 39; heights likewise run from 60 to
    // 119.
    st.v1 = 20;
    st.v2 = 60;
    st.v3 = 20;
    st.v4 = 60;
    st.v5 = 160;
    st.v6 = 120;
    st.v9 = 1;
    st.v10 = 255;
    st.v11 = 200;
    st.v12 = 32;
    st.keep_bg = 1;
    st.col_r = st.col_g = st.col_b = 255;
    if (row >= 0 && row < PICBLOCK_ROWS && backgrounds[row])
        std::memset(backgrounds[row], 0, background_bytes());
}

// Keeps the background around the block render: the row's kept frame under it, and what it drew
// kept for the next frame.
void render(ModuleCall* call, PicblockState* st) {
    const int32_t row = call->layer;
    if (!call->frame || !*call->frame || row >= PICBLOCK_ROWS) return;
    uint32_t* bg = backgrounds[row];
    if (st->keep_bg && bg) std::memcpy(*call->frame, bg, background_bytes());
    // With both switches on, the clear wipes the restored copy, so the earlier blocks are lost.
    if (st->clear_bg) gfx_clear(*call->frame);
    // May return without drawing while the slot is unchanged; the restored background then keeps
    // the block on screen.
    picblock_render(call, st);
    if (st->keep_bg && bg) std::memcpy(bg, *call->frame, background_bytes());
}

void borders(ModuleCall* call, PicblockState* st) {
    if (st->overlay) picblock_borders(call, st);
}

constexpr PicModule<PicblockState> MODULE{.name = "picblock",
                                          .state = &TEMPLATE,
                                          .table = &photos,
                                          .init = init,
                                          .reset = attach,
                                          .release = release,
                                          .render = render,
                                          .after_fx = borders,
                                          .save = picblock_save,
                                          .parse = picblock_parse,
                                          .panel = picblock_panel};

} // namespace

void picblock_dispatch(uint8_t command, ModuleCall* call) {
    pic_module_dispatch(MODULE, command, call);
}

} // namespace tv
