#include "gfx/gfx_init.h"

#include <cstdlib>
#include <cstring>

#include "base/engine_settings.h"
#include "base/files.h"
#include "base/log.h"
#include "gfx/blend.h"
#include "gfx/dots.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/pixel_forms.h"
#include "gfx/scale.h"

namespace tv {

namespace {

// Checks the properties every blend relies on; a table that breaks them is kept but reported.
void coltab_check(const uint8_t* t) {
    for (int v = 0; v < 256; ++v)
        if (t[v] != 0 || t[127 * 256 + v] != v) {
            log("> gfxlib < coltab.dat: rows 0 and 127 are not the zero and identity weights");
            return;
        }
    for (int h = 0; h < 128; ++h)
        if (t[h * 256 + 255] + t[(127 - h) * 256 + 255] > 255) {
            log("> gfxlib < coltab.dat: weight rows %d and %d sum past 255", h, 127 - h);
            return;
        }
}

} // namespace

void gfx_init() {
    log("> gfxlib < init");
    pixel_forms_init();
    // A second start builds every table afresh from its own files.
    gfx_release();
    uint8_t* block = nullptr;
    int32_t got = file_read_all(file_dat_name(FileOrigin{"gfx_init"}, "tarvelin\\coltab.dat"), &block);
    // Rows the file did not supply are cleared.
    if (!gfx_coltab_install(got < 0 ? nullptr : block, got)) {
        std::free(block);
        log("> gfxlib < blend table could not be allocated");
        return;
    }
    std::free(block);
    if (got >= COLTAB_FILE_BYTES) coltab_check(ColtabTable);

    if (GUI_SHOWN) gfx_build_preview_map();
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    gfx_build_factorials();
    file_load_picture(file_dat_name(FileOrigin{"gfx_init"}, "tarvelin\\dotcol.tga"), &DOTCOL_PICTURE);
    gfx_build_dot_bank();
    gfx_build_bilinear(BILINEAR_WEIGHTS2);
}

void gfx_release() {
    gfx_dot_bank_release();
    gfx_pic_free(&DOTCOL_PICTURE);
    gfx_preview_map_release();
    gfx_coltab_release();
}

} // namespace tv
