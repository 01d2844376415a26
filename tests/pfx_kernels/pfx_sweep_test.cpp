// Every kernel over frames of exact size (no spare row) at the smallest frame, odd heights and the show's
// size, with every variant: run under AddressSanitizer, a read or write past a frame fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "gfx/gfx_fixture.h"
#include "pfx_fixture.h"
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

namespace tv::test {
namespace {

constexpr int C = KernelFrames::CHANNEL;

// Tables of exact size: noise weights, light table and font.
struct Tables {
    // glyphs8 holds 16 bytes for each of 256 entries and glyphs16 holds 32; the font8x16 kernels
    // read glyphs16 as well. The vectors have no slack, so a read past a table's end is a heap
    // overflow that AddressSanitizer reports.
    std::vector<uint8_t> weights, light, glyphs8, glyphs16, map;
    Tables()
        : weights(PFX_WEIGHTS16_BYTES), light(PFX_EMBOSS_TABLE_BYTES), glyphs8(256 * 16), glyphs16(256 * 32),
          map(256) {
        // The seed is fixed, so the tables are the same in each test and a failure can be repeated
        // with the same bytes.
        PixelNoise n(77);
        for (auto* t : {&weights, &light, &glyphs8, &glyphs16, &map})
            for (uint8_t& v : *t) v = uint8_t(n.next() >> 24);
        // A byte shifted right by two is at most 63, and 4 * 63 = 252.
        for (size_t i = 0; i < weights.size(); ++i) weights[i] >>= 2; // four weights stay below 256 together
    }
};

using Kernel = std::function<void(KernelFrames&, const Tables&)>;

// The kernels of one family, each under its name with its variants; the first variant of a name is the
// one the show's size takes.
std::vector<std::pair<std::string, Kernel>> family(const std::string& name) {
    // An unknown name matches no branch and gives an empty list, which the sweep test rejects. The
    // lambdas capture their settings by value because they run after the loops here have ended.
    std::vector<std::pair<std::string, Kernel>> k;
    auto add = [&k](std::string n, Kernel f) { k.emplace_back(std::move(n), std::move(f)); };
    if (name == "blur") {
        // 255 comes first because the show-size test stops at the first entry called box h; 1 and
        // 7 run only in the sweep over small frames.
        for (int s : {255, 1, 7}) {
            add("box h", [s](KernelFrames& f, const Tables&) { pfx_blur_h(&f.frame, s, C); });
            add("box v", [s](KernelFrames& f, const Tables&) { pfx_blur_v(&f.frame, s, C); });
            add("box hv", [s](KernelFrames& f, const Tables&) { pfx_blur_hv(&f.frame, s, C); });
        }
        const std::pair<const char*, void (*)(FrameSlot*, int32_t)> neighbourhood[] = {
            {"size1", pfx_blur_size1}, {"blur3", pfx_blur3},      {"size3", pfx_blur_size3},
            {"size4", pfx_blur_size4}, {"size5", pfx_blur_size5}, {"size6", pfx_blur_size6}};
        for (const auto& [n, kernel] : neighbourhood) {
            auto* run = kernel;
            add(n, [run](KernelFrames& f, const Tables&) { run(&f.frame, C); });
        }
        // All five variants share one name; at the show's size only n = 4 runs. 1000 is more than
        // either side of the small frames.
        for (int n : {4, 0, 1, 5, 1000})
            add("border", [n](KernelFrames& f, const Tables&) { pfx_blur_fill_border(f.frame, n); });
    } else if (name == "radius") {
        // The pairs mix both values of dark with a level below zero and one above 255, so settings
        // outside the byte range reach the kernels too. The show's size takes {0, 255}.
        for (auto [dark, level] : {std::pair{0, 255}, {1, 255}, {1, -4}, {0, 999}}) {
            add("luma blur",
                [=](KernelFrames& f, const Tables&) { pfx_luma_blur(&f.frame, C, dark, level); });
            add("luma blur rgb",
                [=](KernelFrames& f, const Tables&) { pfx_luma_blur_rgb(&f.frame, C, dark, level); });
        }
        for (int level : {255, -4, 999})
            add("emboss blur", [=](KernelFrames& f, const Tables&) { pfx_emboss_blur(&f.frame, C, level); });
    } else if (name == "block") {
        // A cell of 5000 is larger than the frame and -1 is no size at all; the kernel has to stay
        // inside the frame with both.
        for (int s : {5, -1, 1, 255, 5000})
            add("mosaic", [s](KernelFrames& f, const Tables&) { pfx_mosaic_cells(&f.frame, s); });
        add("mosaic8", [](KernelFrames& f, const Tables&) { pfx_mosaic8(&f.frame); });
        add("mosaic16", [](KernelFrames& f, const Tables&) { pfx_mosaic16(&f.frame); });
        add("mosaic8 corners",
            [](KernelFrames& f, const Tables& t) { pfx_mosaic8_corners(&f.frame, C, t.weights.data()); });
        add("mosaic16 corners",
            [](KernelFrames& f, const Tables& t) { pfx_mosaic16_corners(&f.frame, C, t.weights.data()); });
        add("mosaic8 means",
            [](KernelFrames& f, const Tables& t) { pfx_mosaic8_means(&f.frame, C, t.weights.data()); });
        add("mosaic16 means",
            [](KernelFrames& f, const Tables& t) { pfx_mosaic16_means(&f.frame, C, t.weights.data()); });
        for (auto [dark, level] : {std::pair{0, 255}, {1, 255}, {1, -3}, {0, 700}}) {
            add("luma pixel",
                [=](KernelFrames& f, const Tables&) { pfx_luma_pixel(&f.frame, C, dark, level); });
            add("luma pixel rgb",
                [=](KernelFrames& f, const Tables&) { pfx_luma_pixel_rgb(&f.frame, C, dark, level); });
        }
        for (int a : {1, 40, 255})
            add("pixelate", [a](KernelFrames& f, const Tables&) { pfx_pixelate_interpol(f.frame, a); });
    } else if (name == "relief") {
        for (int type : {0, 1, 2, 3})
            add("emboss", [type](KernelFrames& f, const Tables& t) {
                pfx_emboss(&f.frame, C, t.light.data(), type, 127);
            });
        for (auto [step, mode] : {std::pair{16, 0}, {0, 1}, {255, 2}, {4000, 3}}) {
            add("countour luma",
                [=](KernelFrames& f, const Tables&) { pfx_countour_luma(&f.frame, C, step, mode); });
            add("countour rgb",
                [=](KernelFrames& f, const Tables&) { pfx_countour_rgb(&f.frame, C, step, mode); });
        }
    } else if (name == "colour") {
        for (int level : {300, -5, 0, 383, 384})
            add("hue", [level](KernelFrames& f, const Tables&) { pfx_hue_rotate(f.frame, level, -1); });
        add("modulo", [](KernelFrames& f, const Tables&) { pfx_modulo(f.frame); });
        add("nega", [](KernelFrames& f, const Tables&) { pfx_nega(f.frame); });
        for (int level : {320, -9, 0, 5000})
            add("anaglyph", [level](KernelFrames& f, const Tables&) { pfx_gray_avg(&f.frame, C, level); });
        // Type 1 leads the list so that it is the one run at the show's size.
        for (int type : {1, 0, 2, 3}) {
            add("difference",
                [type](KernelFrames& f, const Tables&) { pfx_difference(f.scratch2(), type, f.frame); });
            add("difference grey",
                [type](KernelFrames& f, const Tables&) { pfx_difference_grey(f.frame, f.scratch2(), type); });
        }
    } else if (name == "font") {
        add("font16 luma", [](KernelFrames& f, const Tables& t) {
            pfx_font16_luma(f.frame, t.glyphs16.data(), t.map.data());
        });
        add("font16 rgb", [](KernelFrames& f, const Tables& t) {
            pfx_font16_rgb(f.frame, t.glyphs16.data(), t.map.data());
        });
        add("font8 luma", [](KernelFrames& f, const Tables& t) {
            pfx_font8_luma(f.frame, t.glyphs8.data(), t.map.data());
        });
        add("font8 rgb",
            [](KernelFrames& f, const Tables& t) { pfx_font8_rgb(f.frame, t.glyphs8.data(), t.map.data()); });
        add("font8x16 luma", [](KernelFrames& f, const Tables& t) {
            pfx_font8x16_luma(f.frame, t.glyphs16.data(), t.map.data());
        });
        add("font8x16 rgb", [](KernelFrames& f, const Tables& t) {
            pfx_font8x16_rgb(f.frame, t.glyphs16.data(), t.map.data());
        });
    } else if (name == "vectorize") {
        add("vectorize", [](KernelFrames& f, const Tables&) {
            // The triangulation is local to the lambda and serves the four calls below, so each
            // call after the first starts from what the one before left in it, such as the jitter
            // position.
            PfxTriangulation tri{};
            // pfx_tri_init fills its jitter table from the random generator, so seeding first
            // makes the samples repeatable for a given frame height.
            rand_seed(uint32_t(f.h));
            ASSERT_EQ(pfx_tri_init(&tri, 1000, 0, 0, f.w - 1, f.h - 1), 1);
            // The capacity is 1000, so 5000 asks for more points than there is room for and 0 for
            // none. The limits below come from the capacity and not from n, so they bind the call
            // with 5000 as well.
            for (int n : {1000, 200, 5000, 0}) {
                pfx_vectorize(&tri, f.frame, f.w, f.h, n);
                ASSERT_LE(tri.triangle_count, 1000 * PFX_TRI_TRIANGLES_PER);
                ASSERT_LE(tri.point_count, 1000 * PFX_TRI_POINTS_PER + 3);
            }
            pfx_tri_release(&tri);
        });
    }
    return k;
}

// These strings select the branches of family() and also become part of the test names, so they
// must match there exactly and contain only letters, digits and underscores.
const char* const FAMILIES[] = {"blur", "radius", "block", "relief", "colour", "font", "vectorize"};

// Every variant of every kernel of one family at the small sizes.
class PfxKernelSweep : public ::testing::TestWithParam<std::tuple<std::pair<int, int>, const char*>> {};

// One KernelFrames serves the whole family and is filled just once, so each kernel works on the
// picture and scratch its predecessors left, and a failure can depend on the order in family().
// The slots are checked after each kernel so that the message names the one that broke them.
TEST_P(PfxKernelSweep, KernelsStayInsideExactFrames) {
    const auto [size, name] = GetParam();
    install_coltab();
    const Tables tables;
    const auto kernels = family(name);
    ASSERT_FALSE(kernels.empty());
    KernelFrames f(size.first, size.second);
    f.fill_noise(uint32_t(size.second));
    f.dirty_scratch(2);
    for (const auto& [kernel_name, kernel] : kernels) {
        kernel(f, tables);
        ASSERT_TRUE(f.slots_intact()) << kernel_name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PfxKernelSweep,
                         ::testing::Combine(::testing::Values(std::pair{160, 120}, std::pair{160, 121},
                                                              std::pair{176, 127}),
                                            ::testing::ValuesIn(FAMILIES)),
                         [](const auto& info) {
                             const auto s = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param)) + "_" + std::to_string(s.first) +
                                    "x" + std::to_string(s.second);
                         });

// The first variant of each kernel at the show's size, one kernel per test.
std::vector<std::pair<std::string, std::string>> show_size_kernels() {
    // The search keeps a name once per family: box h is listed for 255, 1 and 7 but gives one
    // test. The kernels built here are not run, since only their names are kept.
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* fam : FAMILIES)
        for (const auto& k : family(fam))
            if (std::find(out.begin(), out.end(), std::pair<std::string, std::string>{fam, k.first}) ==
                out.end())
                out.emplace_back(fam, k.first);
    return out;
}

class PfxKernelSweepShowSize : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

// The parameter carries only strings, so the kernel is looked up again through family(), and
// returning after the first match leaves out the later variants of that name.
TEST_P(PfxKernelSweepShowSize, KernelStaysInsideExactFrames) {
    const auto& [fam, name] = GetParam();
    install_coltab();
    const Tables tables;
    KernelFrames f(1280, 720);
    f.fill_noise(720);
    f.dirty_scratch(2);
    for (const auto& k : family(fam)) {
        if (k.first != name) continue;
        k.second(f, tables);
        ASSERT_TRUE(f.slots_intact());
        return;
    }
    // Reached only when family() no longer lists the name, which keeps such a test from passing
    // without running a kernel.
    FAIL() << "no kernel " << name;
}

INSTANTIATE_TEST_SUITE_P(Kernels, PfxKernelSweepShowSize, ::testing::ValuesIn(show_size_kernels()),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores here, so box h
                             // becomes box_h. The family is left out of the name, so kernel names
                             // must differ between families as well, or two tests would get the
                             // same name.
                             std::string n = info.param.second;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
} // namespace tv::test
