/*
 * Loads and frees runs of numbered pictures, building each name from a printf format that must
 * take one int.
 */
#include "modules/presentation/vshow/vshow_pictures.h"

#include <cstdio>

#include "gfx/picture_ops.h"
#include "modules/module_pictures.h"

namespace tv {

void vshow_load_numbered(Picture* pictures, int32_t count, const char* format, int32_t first) {
    for (int32_t k = 0; k < count; ++k) {
        // A longer name is cut to 95 characters by snprintf.
        char name[96];
        std::snprintf(name, sizeof name, format, first + k);
        module_picture_load(&pictures[k], name);
    }
}

void vshow_load_pairs(Picture* a, const char* format_a, Picture* b, const char* format_b, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        // A count of 1 with k + 1 as the first number loads just picture k + 1 into slot k.
        vshow_load_numbered(a + k, 1, format_a, k + 1);
        vshow_load_numbered(b + k, 1, format_b, k + 1);
    }
}

void vshow_free(Picture* pictures, int32_t count) {
    for (int32_t k = 0; k < count; ++k) gfx_pic_free(&pictures[k]);
}

} // namespace tv
