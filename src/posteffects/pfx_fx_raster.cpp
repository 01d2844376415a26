#include "posteffects/pfx_fx_raster.h"

#include <cstring>

#include "base/random.h"
#include "pfx_kernels/pfx_pixels.h"
#include "posteffects/pfx_effect_call.h"

namespace tv {

namespace {

// Type 5's scramble, target cells row by row: the source cell of each as (column, row).
constexpr uint8_t SCRAMBLE[16][2] = {{2, 0}, {2, 3}, {0, 0}, {3, 2}, {0, 3}, {2, 2}, {1, 2}, {0, 2},
                                     {3, 1}, {2, 1}, {1, 1}, {3, 0}, {0, 1}, {3, 3}, {1, 0}, {1, 3}};

// A random permutation of the n cells: each target draws cells until it finds one not yet taken.
void random_cells(int32_t n, uint8_t* source) {
    bool taken[PFX_RASTER_CELLS_MAX] = {};
    for (int32_t k = 0; k < n; ++k) {
        int32_t r;
        do r = rand_next() % n;
        while (taken[r]);
        taken[r] = true;
        source[k] = static_cast<uint8_t>(r);
    }
}

} // namespace

int32_t pfx_raster_cells(int32_t type, uint8_t source[PFX_RASTER_CELLS_MAX]) {
    const int32_t side = type < 0 || type > 7 ? 0 : type < 3 ? 2 : type < 7 ? 4 : 8;
    for (int32_t k = 0; k < side * side; ++k) {
        const int32_t x = k % side, y = k / side;
        int32_t sx = x, sy = y;
        switch (type) {
        case 0:
            if (x == y) sx = sy = 1 - x;
            break;
        case 1: sy = y ^ 1; break;
        case 2: sx = x ^ 1; break;
        case 3: sx = x ^ 1, sy = y ^ 1; break;
        case 4: sx = x ^ 2, sy = y ^ 2; break;
        case 5: sx = SCRAMBLE[k][0], sy = SCRAMBLE[k][1]; break;
        default: break;
        }
        source[k] = static_cast<uint8_t>(sy * side + sx);
    }
    if (type >= 6) random_cells(side * side, source);
    return side;
}

// The blocks tile the frame from its top-left corner; the columns and rows left over keep the source's
// pixels.
void pfx_fx_raster(ModuleCall* call) {
    PfxEffectCall c;
    if (!pfx_effect_call(call, &c)) return;
    FrameSlot* scratch = pfx_scratch_slot(c.channel);
    uint8_t source[PFX_RASTER_CELLS_MAX];
    const int32_t side = pfx_raster_cells(c.s->raster_type, source);
    if (!scratch || side == 0) return;
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    const int64_t cols = w / side * side, rows = h / side * side;
    // Where each target cell's pixel lies, relative to the target.
    int64_t from[PFX_RASTER_CELLS_MAX];
    for (int32_t k = 0; k < side * side; ++k)
        from[k] = (source[k] / side - k / side) * w + (source[k] % side - k % side);
    const uint32_t* src = *c.slot;
    uint32_t* dst = *scratch;
    for (int64_t y = 0; y < rows; ++y) {
        const int64_t* cell = from + (y % side) * side;
        const uint32_t* in = src + y * w;
        uint32_t* out = dst + y * w;
        for (int64_t x = 0; x < cols; ++x) out[x] = in[x + cell[x % side]];
        if (cols < w) std::memcpy(out + cols, in + cols, static_cast<size_t>(w - cols) * 4);
    }
    if (rows < h) std::memcpy(dst + rows * w, src + rows * w, static_cast<size_t>((h - rows) * w) * 4);
    pfx_exchange(c.slot, scratch);
}

} // namespace tv
