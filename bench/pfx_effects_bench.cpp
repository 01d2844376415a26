// Every posteffect through the channel chain on a 1280 x 720 frame, beside a memcpy of the frame, and
// the whole chain of the default show's heaviest channel. The maps are those of the
// default show (its offset maps come from the built show's pack).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/frames.h"
#include "base/pack.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "pfx_kernels/pfx_geometry.h"
#include "platform/input_context.h"
#include "posteffects/pfx_dispatch.h"
#include "posteffects/pfx_parse.h"
#include "posteffects/pfx_settings.h"

namespace {

constexpr int W = 1280, H = 720, PIXELS = W * H;

// The posteffects started once at the show's size, channel 0's frames and a picture of soft gradients.
struct Show {
    std::vector<uint32_t> picture;
    std::vector<uint8_t> coltab;
    tv::FrameSlot frame = nullptr;
    Show() : picture(PIXELS), coltab(tv::COLTAB_BYTES) {
        tv::FRAME_WIDTH = W;
        tv::FRAME_HEIGHT = H;
        if (::chdir((std::string(TV_BUILD_DIR) + "/show").c_str()) == 0) tv::pack_open_file("tarvelin.dat");
        tv::gfx_make_coltab(coltab.data());
        tv::gfx_coltab_mirror(coltab.data());
        tv::ColtabTable = coltab.data();
        tv::ModuleCall call{};
        tv::pfx_dispatch(tv::PFXCMD_INIT, &call);
        uint32_t s = 1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                s = s * 1664525u + 1013904223u;
                picture[y * W + x] = ((x * 255 / W) << 16 | (y * 255 / H) << 8 | ((x + y) & 255)) ^ (s >> 28);
            }
        frame = tv::frame_alloc();
        tv::CHANNEL_SCRATCH[0] = tv::frame_alloc();
        tv::CHANNEL_SCRATCH2[0] = tv::frame_alloc();
        tv::mixer_pointer()->x = W / 3;
        tv::mixer_pointer()->y = H / 2;
    }
    static Show& get() {
        static Show show;
        return show;
    }
};

// The chain of channel 0 with the lines over the picture, timed per render.
void chain(benchmark::State& state, const std::vector<std::string>& lines,
           void (*set)(tv::PfxSettings&) = nullptr) {
    Show& show = Show::get();
    tv::PfxSettings s;
    tv::pfx_settings_defaults(&s);
    for (const std::string& line : lines) tv::pfx_parse_line(&s, 0, line);
    if (set) set(s);
    tv::ModuleCall call{};
    call.layer = 0;
    call.layer_state = &s;
    call.frame = &show.frame;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(show.frame, show.picture.data(), PIXELS * 4);
        call.next_layer = -1;
        state.ResumeTiming();
        tv::pfx_dispatch(tv::PFXCMD_RENDER, &call);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
}

void BM_Memcpy(benchmark::State& state) {
    Show& show = Show::get();
    for (auto _ : state) {
        std::memcpy(tv::CHANNEL_SCRATCH[0], show.frame, PIXELS * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

#define CHAIN_BENCH(name, ...)                                                                               \
    void BM_##name(benchmark::State& st) {                                                                   \
        chain(st, {__VA_ARGS__});                                                                            \
    }                                                                                                        \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

// ROTATE 90 has no command line; the input handling switches it.
void BM_Rotate90(benchmark::State& st) {
    chain(st, {}, [](tv::PfxSettings& s) { s.rotate_90 = 1; });
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);
void BM_Rotate90Fit(benchmark::State& st) {
    chain(st, {}, [](tv::PfxSettings& s) { s.rotate_90 = s.rotate_90_fit = 1; });
}
BENCHMARK(BM_Rotate90Fit)->Unit(benchmark::kMillisecond);
CHAIN_BENCH(FlipBoth, "flip_hor,on", "flip_ver,on");
CHAIN_BENCH(MirrorBoth, "mirror_hor,on", "mirror_ver,on");
CHAIN_BENCH(MirrorSmoothBoth, "mirror_hor_cross,on", "mirror_ver_cross,on");
CHAIN_BENCH(Zoom2xDouble, "zoom2x,on");
CHAIN_BENCH(Zoom, "zoom,on", "zoom_size,200");
CHAIN_BENCH(Shift, "pos_x,301", "pos_y,77");
CHAIN_BENCH(Stretch, "stretch,180,skew_hor");
CHAIN_BENCH(Tile, "tile,on", "tile_size,128");
CHAIN_BENCH(Lens, "lens,128");
CHAIN_BENCH(Twirl, "twirl,32");
CHAIN_BENCH(Offset128, "offset,on", "offset_level,128");
CHAIN_BENCH(Offset255, "offset,on", "offset_level,255");
CHAIN_BENCH(Sphere3d, "3dsphere,on", "3dsphere_size,160");
CHAIN_BENCH(Plane3d, "3dplane,on", "3dplane_angle_x,300", "3dplane_angle_z,200", "3dplane_scale,80");
CHAIN_BENCH(KaleidoV1, "kaleido,160,v1", "kaleido_rot,10");
CHAIN_BENCH(KaleidoV2, "kaleido,160,v2", "kaleido_rot,10");
CHAIN_BENCH(HistoDist, "histodistort,on", "histodistort_level,200");
CHAIN_BENCH(Vertical3dLineLuma, "vertical3d,60,line_luma");
CHAIN_BENCH(Vertical3dLineRgb, "vertical3d,60,line_rgb");
CHAIN_BENCH(Vertical3dWireLuma, "vertical3d,60,wire_luma");
CHAIN_BENCH(Vertical3dWireRgb, "vertical3d,60,wire_rgb");
CHAIN_BENCH(Vertical3dAlfaLuma, "vertical3d,60,alfa_luma");

// The colour and tone effects.
CHAIN_BENCH(Gray, "gray,on");
CHAIN_BENCH(Nega, "nega,on");
CHAIN_BENCH(Strobo, "strobo,on", "strobo_delay,0");
CHAIN_BENCH(StroboFade, "strobo,on", "strobo_delay,4", "strobo_xfd,1");
CHAIN_BENCH(ThresholdLuma, "trashhold,128,luma");
CHAIN_BENCH(ThresholdRgb, "trashhold,128,rgb");
CHAIN_BENCH(Posterize, "posterize,6");
CHAIN_BENCH(DitherBayer, "dither,64,0");
CHAIN_BENCH(DitherRandom, "dither,64,4");
CHAIN_BENCH(Hue, "hue,100");
CHAIN_BENCH(Saturation, "saturation,100");
CHAIN_BENCH(Levels, "rgb_level,200");
CHAIN_BENCH(Gamma, "gamma,180");
CHAIN_BENCH(Anaglyph, "anaglyph,160,r-b");
CHAIN_BENCH(Modulo, "modulo,on");
CHAIN_BENCH(CopperLeft, "copper,200,left");
CHAIN_BENCH(CopperShade, "copper,200,left_right", "copper_shade,on");

// The blur, pixelation, relief and text effects.
CHAIN_BENCH(Mosaic, "mosaic,16");
void BM_Mosaic816(benchmark::State& st) {
    chain(st, {}, [](tv::PfxSettings& s) { s.mosaic_8_16 = 1, s.mosaic_8_16_type = 5; });
}
BENCHMARK(BM_Mosaic816)->Unit(benchmark::kMillisecond);
CHAIN_BENCH(Blur1, "blur,1");
CHAIN_BENCH(Blur6, "blur,6");
CHAIN_BENCH(Gausian0, "gausian,8", "gausian_type,0");
CHAIN_BENCH(Gausian2, "gausian,8", "gausian_type,2");
CHAIN_BENCH(Emboss, "emboss,normal", "emboss_level,64");
CHAIN_BENCH(Font, "font,on", "font_mix,rgb");
CHAIN_BENCH(LumaPixel, "luma_pixel,16,light_luma");
CHAIN_BENCH(LumaBlur, "luma_blur,16,light_rgb");
CHAIN_BENCH(LumaBlurLuma, "luma_blur,16,light_luma");
CHAIN_BENCH(EmbossBlur, "emboss_blur,128");
CHAIN_BENCH(PixelateInterpol, "pixelate_interpol,16");
CHAIN_BENCH(CountourLuma, "countour,32,cntr_luma");
CHAIN_BENCH(CountourRgb, "countour,32,cntr_rgb");

// The frame memory effects (one held frame each; the renders repeat on the same picture).
CHAIN_BENCH(FeedbackCross, "feedback,160,cross");
CHAIN_BENCH(FeedbackAdd, "feedback,160,add");
CHAIN_BENCH(MergeLumakey, "merge,128,lumakey");
CHAIN_BENCH(MergeOffset, "merge,128,offset");
CHAIN_BENCH(MergeSwap, "merge,128,cross", "merge_swap,on");
CHAIN_BENCH(Gapper, "gapper,4", "gapper_xfd,1");
CHAIN_BENCH(Difference, "difference,normal");
void BM_Screenshot(benchmark::State& st) {
    chain(st, {}, [](tv::PfxSettings& s) { s.screenshot_present = 1; });
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

// RASTER by type, and VECTORIZE at its lightest and heaviest.
CHAIN_BENCH(Raster0, "raster,on", "raster_type,0");
CHAIN_BENCH(Raster3, "raster,3");
CHAIN_BENCH(Raster6, "raster,6");
CHAIN_BENCH(Raster7, "raster,7");
CHAIN_BENCH(VectorizeWire200, "vectorize,200", "vectorize_type,wire_luma");
CHAIN_BENCH(VectorizeFlat1000, "vectorize,1000", "vectorize_type,flat_luma");

// A zoom step of ZOOM2X on its way in: the rectangle stretch alone.
void BM_Zoom2xStep(benchmark::State& state) {
    Show& show = Show::get();
    for (auto _ : state) {
        tv::pfx_stretch_rect(&show.frame, 0, 100, 60, 1000, 600);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BM_Zoom2xStep)->Unit(benchmark::kMillisecond);

// The heaviest channel of the default show's script: the kaleidoscope turning on "down" through the
// first half of the peak.
CHAIN_BENCH(DefaultShowHeaviestChain, "kaleido,160,v1", "kaleido_rot,10");

} // namespace
