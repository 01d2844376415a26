// The posteffect kernels on a 1280 x 720 frame, in pixels per second, beside a memcpy of the same frame as
// the bandwidth reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/frames.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "pfx_kernels/pfx_blur.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "pfx_kernels/pfx_colour.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_difference.h"
#include "pfx_kernels/pfx_emboss.h"
#include "pfx_kernels/pfx_font.h"
#include "pfx_kernels/pfx_luma_pixel.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_pixelate.h"
#include "pfx_kernels/pfx_vectorize.h"

namespace {

// Measures posteffect kernels one at a time, each benchmark on a Setup of its own. Building a
// Setup also points global state (the colour table and channel 0's scratch frames) into its
// vectors, so it has to stay alive while a kernel runs. The shared run function restores the
// picture with the clock stopped, then times one call. The triangulation at the end has its own
// loop, because it keeps one triangulation across the iterations and loads the picture once.
constexpr int W = 1280, H = 720, PIXELS = W * H;

// The channel frame and the channel's two scratch frames (channel 0), a picture of soft gradients with
// noise, and the tables the kernels read.
struct Setup {
    // a must stay declared first: b, c and store are copy-constructed from it, and members are
    // initialised in declaration order. These four have one row more than the frame, 1280 * 721
    // pixels; picture is only copied from and has none.
    std::vector<uint32_t> a, b, c, store, picture;
    std::vector<uint8_t> coltab, weights, light, glyphs, map;
    // Many kernels take the address of this pointer and so can change it; reset and the calls
    // therefore go through frame, not a.data().
    tv::FrameSlot frame;
    Setup()
        : a(size_t(W) * (H + 1)), b(a), c(a), store(a), picture(PIXELS), coltab(tv::COLTAB_BYTES),
          weights(tv::PFX_WEIGHTS16_BYTES), light(tv::PFX_EMBOSS_TABLE_BYTES), glyphs(256 * 32), map(256) {
        tv::FRAME_WIDTH = W;
        tv::FRAME_HEIGHT = H;
        uint32_t s = 1;
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same data in every
        // Setup. The state is captured by reference, so the picture, light and glyphs draw on one
        // sequence and reordering their loops changes the contents.
        auto next = [&s] { return s = s * 1664525u + 1013904223u; };
        // Two ramps and a diagonal pattern, with noise in the lowest four bits. At x = 640, y =
        // 360 the parts are 127, 127 and 1000 & 255 = 232, which is 0x7F7FE8 before the noise.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                picture[y * W + x] =
                    ((x * 255 / W) << 16 | (y * 255 / H) << 8 | ((x + y) & 255)) ^ (next() >> 28);
        // The table is made first, then mirrored, and published through the global pointer once
        // complete.
        tv::gfx_make_coltab(coltab.data());
        tv::gfx_coltab_mirror(coltab.data());
        tv::ColtabTable = coltab.data();
        tv::pfx_mosaic_weights(weights.data());
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        for (uint8_t& v : light) v = uint8_t(next() >> 24);
        for (uint8_t& v : glyphs) v = uint8_t(next() >> 24);
        for (int k = 0; k < 256; ++k) map[k] = uint8_t(k);
        // The frame and both scratch pointers refer to three separate buffers of this object; a
        // copied Setup would still point into the original.
        frame = a.data();
        tv::CHANNEL_SCRATCH[0] = b.data();
        tv::CHANNEL_SCRATCH2[0] = c.data();
    }
    // Each run starts from the picture, so that the in-place kernels see the same pixels every time.
    void reset() { std::memcpy(frame, picture.data(), PIXELS * 4); }
};

template <class Op> void run(benchmark::State& state, Op op) {
    Setup s;
    for (auto _ : state) {
        // The copy of 3,686,400 bytes is kept off the clock, as it would swamp the fast kernels.
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        op(s);
        benchmark::ClobberMemory();
    }
    // Gives pixels per second: 2 ms an iteration is 921600 / 0.002, about 461 million.
    state.SetItemsProcessed(state.iterations() * PIXELS);
}

// The body may hold several statements separated by semicolons, as the blurs with a border fill
// do; both calls are then timed together.
#define PFX_BENCH(name, body)                                                                                \
    void BM_##name(benchmark::State& st) {                                                                   \
        run(st, [](Setup& s) { body; });                                                                     \
    }                                                                                                        \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

PFX_BENCH(Memcpy, std::memcpy(s.b.data(), s.frame, PIXELS * 4));
PFX_BENCH(BlurH32, tv::pfx_blur_h(&s.frame, 32, 0));
PFX_BENCH(BlurV32, tv::pfx_blur_v(&s.frame, 32, 0));
PFX_BENCH(BlurHV32, tv::pfx_blur_hv(&s.frame, 32, 0));
// The fill's last argument follows the blur: 1 here and for Blur3, 2 for sizes 3 and 4, 3 for size
// 5 and 4 for size 6.
PFX_BENCH(BlurSize1, tv::pfx_blur_size1(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 1));
PFX_BENCH(Blur3, tv::pfx_blur3(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 1));
PFX_BENCH(BlurSize3, tv::pfx_blur_size3(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 2));
PFX_BENCH(BlurSize4, tv::pfx_blur_size4(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 2));
PFX_BENCH(BlurSize5, tv::pfx_blur_size5(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 3));
PFX_BENCH(BlurSize6, tv::pfx_blur_size6(&s.frame, 0); tv::pfx_blur_fill_border(s.frame, 4));
PFX_BENCH(LumaBlur, tv::pfx_luma_blur(&s.frame, 0, 0, 64));
PFX_BENCH(LumaBlurRgb, tv::pfx_luma_blur_rgb(&s.frame, 0, 1, 64));
PFX_BENCH(EmbossBlur, tv::pfx_emboss_blur(&s.frame, 0, 128));
PFX_BENCH(MosaicCells8, tv::pfx_mosaic_cells(&s.frame, 8));
PFX_BENCH(Mosaic8, tv::pfx_mosaic8(&s.frame));
PFX_BENCH(Mosaic16, tv::pfx_mosaic16(&s.frame));
PFX_BENCH(Mosaic8Corners, tv::pfx_mosaic8_corners(&s.frame, 0, s.weights.data()));
PFX_BENCH(Mosaic16Corners, tv::pfx_mosaic16_corners(&s.frame, 0, s.weights.data()));
PFX_BENCH(Mosaic8Means, tv::pfx_mosaic8_means(&s.frame, 0, s.weights.data()));
PFX_BENCH(Mosaic16Means, tv::pfx_mosaic16_means(&s.frame, 0, s.weights.data()));
PFX_BENCH(LumaPixel, tv::pfx_luma_pixel(&s.frame, 0, 0, 32));
PFX_BENCH(LumaPixelRgb, tv::pfx_luma_pixel_rgb(&s.frame, 0, 0, 32));
PFX_BENCH(PixelateInterpol, tv::pfx_pixelate_interpol(s.frame, 40));
PFX_BENCH(Emboss, tv::pfx_emboss(&s.frame, 0, s.light.data(), 0, 100));
PFX_BENCH(CountourLuma, tv::pfx_countour_luma(&s.frame, 0, 16, 0));
PFX_BENCH(CountourRgb, tv::pfx_countour_rgb(&s.frame, 0, 16, 1));
PFX_BENCH(Hue, tv::pfx_hue_rotate(s.frame, 200, -1));
PFX_BENCH(Modulo, tv::pfx_modulo(s.frame));
PFX_BENCH(Nega, tv::pfx_nega(s.frame));
PFX_BENCH(Anaglyph, tv::pfx_gray_avg(&s.frame, 0, 160));
PFX_BENCH(Difference, tv::pfx_difference(s.store.data(), 1, s.frame));
PFX_BENCH(DifferenceGrey, tv::pfx_difference_grey(s.frame, s.store.data(), 1));
PFX_BENCH(Font16Luma, tv::pfx_font16_luma(s.frame, s.glyphs.data(), s.map.data()));
PFX_BENCH(Font16Rgb, tv::pfx_font16_rgb(s.frame, s.glyphs.data(), s.map.data()));
PFX_BENCH(Font8Luma, tv::pfx_font8_luma(s.frame, s.glyphs.data(), s.map.data()));
PFX_BENCH(Font8x16Rgb, tv::pfx_font8x16_rgb(s.frame, s.glyphs.data(), s.map.data()));

// The triangulation of 1000 samples with its colouring and splits (the drawing is not included).
void BM_Vectorize1000(benchmark::State& state) {
    Setup s;
    // Loads the picture once; without this the frame would still be all zeros.
    s.reset();
    tv::PfxTriangulation tri{};
    // Seeded ahead of the setup and the loop, so that random numbers drawn in either repeat from
    // run to run.
    tv::rand_seed(1);
    // The corners are inclusive, hence W - 1 and H - 1, and the count of 1000 matches the one
    // passed in the loop.
    tv::pfx_tri_init(&tri, 1000, 0, 0, W - 1, H - 1);
    for (auto _ : state) {
        tv::pfx_vectorize(&tri, s.frame, W, H, 1000);
        benchmark::DoNotOptimize(tri.triangle_count);
    }
    // Released after the loop, since each iteration reuses the same triangulation.
    tv::pfx_tri_release(&tri);
    state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BM_Vectorize1000)->Unit(benchmark::kMillisecond);

} // namespace
