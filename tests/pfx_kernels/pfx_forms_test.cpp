// The fast forms of the posteffect kernels against their plain models: every form this processor has
// gives the model's bytes, over noise and over soft gradients with a little noise (where the level- and
// range-driven kernels take every path), at odd frame sizes so that the vector loops leave tails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/pixel_forms_fixture.h"
#include "pfx_fixture.h"
#include "pfx_kernels/pfx_blur.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "pfx_kernels/pfx_colour.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_pixelate.h"
#include "pfx_kernels/pfx_vertical3d.h"

namespace tv::test {
namespace {

// KernelFrames sets scratch slots for this channel alone, so the kernels below have to be given
// this number.
constexpr int C = KernelFrames::CHANNEL;

// Hides the kernels' differing signatures behind one call. It takes the whole fixture because some
// kernels want the address of the frame slot and others just the pixels; the name goes into the
// failure trace.
struct Kernel {
    std::string name;
    std::function<void(KernelFrames&)> run;
};

// The lambdas capture their parameters by value, since the list is used after the loops here have
// ended.
std::vector<Kernel> kernels() {
    std::vector<Kernel> list;
    // 4000 is far wider than either test frame, so that run has a size no row or column can hold.
    for (int32_t size : {1, 2, 5, 16, 4000}) {
        list.push_back(
            {"blur_h " + std::to_string(size), [size](KernelFrames& f) { pfx_blur_h(&f.frame, size, C); }});
        list.push_back(
            {"blur_v " + std::to_string(size), [size](KernelFrames& f) { pfx_blur_v(&f.frame, size, C); }});
    }
    list.push_back({"blur_hv 8", [](KernelFrames& f) { pfx_blur_hv(&f.frame, 8, C); }});
    using Blur = void (*)(FrameSlot*, int32_t);
    // Labels follow the position in this array, so a failure in "blur size 2" means pfx_blur3. The
    // loop bound 6 has to match the array's length.
    const Blur blurs[] = {pfx_blur_size1, pfx_blur3,      pfx_blur_size3,
                          pfx_blur_size4, pfx_blur_size5, pfx_blur_size6};
    for (int k = 0; k < 6; ++k)
        list.push_back(
            {"blur size " + std::to_string(k + 1), [b = blurs[k]](KernelFrames& f) { b(&f.frame, C); }});
    for (int32_t step : {16, 40, 255})
        for (int32_t mode : {0, 1, 2})
            list.push_back({"countour_luma " + std::to_string(step) + " mode " + std::to_string(mode),
                            [step, mode](KernelFrames& f) { pfx_countour_luma(&f.frame, C, step, mode); }});
    for (int32_t threshold : {0, 8, 30, 64, 255})
        list.push_back({"pixelate_interpol " + std::to_string(threshold),
                        [threshold](KernelFrames& f) { pfx_pixelate_interpol(f.frame, threshold); }});
    for (int32_t level : {1, 60, 255})
        list.push_back({"vertical3d_alfa_luma " + std::to_string(level),
                        [level](KernelFrames& f) { pfx_vertical3d_alfa_luma(&f.frame, C, level); }});
    for (int32_t level : {1, 16, 255})
        for (int32_t dark : {0, 1}) {
            // The kernel takes dark before level, the opposite of the order in the label.
            list.push_back({"luma_blur_rgb " + std::to_string(level) + (dark ? " dark" : " light"),
                            [level, dark](KernelFrames& f) { pfx_luma_blur_rgb(&f.frame, C, dark, level); }});
            list.push_back({"luma_blur " + std::to_string(level) + (dark ? " dark" : " light"),
                            [level, dark](KernelFrames& f) { pfx_luma_blur(&f.frame, C, dark, level); }});
        }
    for (int32_t level : {0, 1, 128, 255})
        list.push_back({"emboss_blur " + std::to_string(level),
                        [level](KernelFrames& f) { pfx_emboss_blur(&f.frame, C, level); }});
    for (int32_t level : {0, 1, 5, 160, 255})
        list.push_back({"gray_avg " + std::to_string(level),
                        [level](KernelFrames& f) { pfx_gray_avg(&f.frame, C, level); }});
    return list;
}

// Pixel (x, y) of picture kind 0 (noise) or 1 (gradients, a little noise).
uint32_t picture(int kind, int32_t x, int32_t y, int32_t w, int32_t h, PixelNoise& noise) {
    // One value is drawn per pixel for either kind, before the branch.
    const uint32_t n = noise.next();
    if (kind == 0) return n;
    // At x = 101, y = 38 in a 203 x 77 frame this gives b = 126, g = 125, r = 177. The mask below
    // flips at most the low three bits of red and blue and the low two of green, so 126 stays
    // within 120..127 and the ramp survives. Red wraps at 256, which adds hard edges to the soft
    // picture.
    const uint32_t b = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h), r = uint32_t((x + 2 * y) & 255);
    return ((n & 0xFF000000u) | r << 16 | g << 8 | b) ^ (n & 0x00070307u);
}

TEST(PfxForms, EveryFormGivesTheModelsBytes) {
    install_coltab();
    for (const auto& [w, h] : {std::pair{203, 77}, std::pair{160, 120}}) {
        for (int kind = 0; kind < 2; ++kind) {
            for (const Kernel& kernel : kernels()) {
                SCOPED_TRACE(kernel.name + " at " + std::to_string(w) + " x " + std::to_string(h) +
                             (kind ? " on gradients" : " on noise"));
                // Fresh for each kernel, so the slots start in the same order. The noise seed
                // depends on size and kind alone, which gives the kernels of one round the same
                // input.
                KernelFrames frames(w, h);
                PixelNoise noise(uint32_t(w + 7 * kind));
                std::vector<uint32_t> input(size_t(w) * h);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        input[size_t(y) * w + x] = picture(kind, x, y, w, h, noise);
                // Writes and reads go through the slots, so it makes no difference if an earlier
                // run left the two buffers swapped.
                auto run = [&] {
                    // the same frame and scratch contents for every form; the second scratch compared too
                    std::copy(input.begin(), input.end(), frames.frame);
                    std::fill_n(frames.scratch(), frames.pixels(), 0x5A5A5A5Au);
                    std::fill_n(frames.scratch2(), frames.pixels(), 0xA5A5A5A5u);
                    kernel.run(frames);
                    std::vector<uint32_t> out = frames.copy();
                    // The result is twice the frame long: at 203 x 77, a mismatch index of 15631
                    // or more lies in the second scratch. The first scratch is refilled but not
                    // compared, so forms may leave different bytes there.
                    out.insert(out.end(), frames.scratch2(), frames.scratch2() + frames.pixels());
                    return out;
                };
                // The scalar form has to be chosen before the model is taken; otherwise the model
                // would come from whichever form was last in use.
                pixel_form_use(FORM_SCALAR);
                const std::vector<uint32_t> model = run();
                // The callback picks no form itself and relies on the loop having switched before
                // calling it.
                for_each_pixel_form([&](PixelForm) {
                    const std::vector<uint32_t> got = run();
                    // Stopping at the first mismatch gives one message per form instead of one per
                    // pixel. Both vectors come from run(), so their lengths agree.
                    size_t first = 0;
                    while (first < got.size() && got[first] == model[first]) ++first;
                    EXPECT_EQ(first, got.size()) << "first difference at pixel " << first;
                });
            }
        }
    }
}

} // namespace
} // namespace tv::test
