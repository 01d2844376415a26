// The blur, pixelation, relief and text effects through the channel chain: each effect runs the loop its
// settings name, a uniform frame survives every neighbourhood blur, FONT draws a font of two glyphs,
// EMBOSS reads its light table and rebuilds it only on a change, and the effects that want content they
// do not have stay idle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pfx_effect_fixture.h"
#include "pfx_kernels/pfx_blur.h"
#include "pfx_kernels/pfx_blur_neighbour.h"
#include "pfx_kernels/pfx_blur_radius.h"
#include "pfx_kernels/pfx_countour.h"
#include "pfx_kernels/pfx_luma_pixel.h"
#include "pfx_kernels/pfx_mosaic.h"
#include "pfx_kernels/pfx_pixelate.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_maps.h"

namespace tv::test {
namespace {

constexpr int KC = PfxEffectTest::C;

using Kernel = std::function<void(FrameSlot*)>;

struct LoopCase {
    const char* label;
    std::vector<std::string> lines;
    Kernel loop;          // what the effect must do to the frame
    int mosaic_type = -1; // MOSAIC 8/16 has no command line: the input handling sets it
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.label;
}

const LoopCase LOOPS[] = {
    {"mosaic 5", {"mosaic,5"}, [](FrameSlot* f) { pfx_mosaic_cells(f, 5); }},
    {"mosaic 8", {}, [](FrameSlot* f) { pfx_mosaic8(f); }, 0},
    {"mosaic 8 corners", {}, [](FrameSlot* f) { pfx_mosaic8_corners(f, KC, PFX_WEIGHTS16); }, 1},
    {"mosaic 8 means", {}, [](FrameSlot* f) { pfx_mosaic8_means(f, KC, PFX_WEIGHTS16); }, 2},
    {"mosaic 16", {}, [](FrameSlot* f) { pfx_mosaic16(f); }, 3},
    {"mosaic 16 corners", {}, [](FrameSlot* f) { pfx_mosaic16_corners(f, KC, PFX_WEIGHTS16); }, 4},
    {"mosaic 16 means", {}, [](FrameSlot* f) { pfx_mosaic16_means(f, KC, PFX_WEIGHTS16); }, 5},
    {"blur 2",
     {"blur,2"},
     [](FrameSlot* f) {
         pfx_blur3(f, KC);
         pfx_blur_fill_border(*f, 1);
     }},
    {"blur 6",
     {"blur,6"},
     [](FrameSlot* f) {
         pfx_blur_size6(f, KC);
         pfx_blur_fill_border(*f, 4);
     }},
    {"gausian h",
     {"gausian,on", "gausian_size,9", "gausian_type,0"},
     [](FrameSlot* f) { pfx_blur_h(f, 9, KC); }},
    {"gausian v",
     {"gausian,on", "gausian_size,9", "gausian_type,1"},
     [](FrameSlot* f) { pfx_blur_v(f, 9, KC); }},
    {"gausian hv", {"gausian,on", "gausian_type,2"}, [](FrameSlot* f) { pfx_blur_hv(f, 32, KC); }},
    {"luma pixel light", {"luma_pixel,30,light_luma"}, [](FrameSlot* f) { pfx_luma_pixel(f, KC, 0, 30); }},
    {"luma pixel dark rgb",
     {"luma_pixel,30,dark_rgb"},
     [](FrameSlot* f) { pfx_luma_pixel_rgb(f, KC, 1, 30); }},
    {"luma blur dark", {"luma_blur,20,dark_luma"}, [](FrameSlot* f) { pfx_luma_blur(f, KC, 1, 20); }},
    {"luma blur light rgb",
     {"luma_blur,20,light_rgb"},
     [](FrameSlot* f) { pfx_luma_blur_rgb(f, KC, 0, 20); }},
    {"emboss blur", {"emboss_blur,40"}, [](FrameSlot* f) { pfx_emboss_blur(f, KC, 40); }},
    {"pixelate", {"pixelate_interpol,50"}, [](FrameSlot* f) { pfx_pixelate_interpol(*f, 50); }},
    {"countour light rgb", {"countour,32,light_rgb"}, [](FrameSlot* f) { pfx_countour_rgb(f, KC, 32, 1); }},
    {"countour dark luma", {"countour,32,dark_luma"}, [](FrameSlot* f) { pfx_countour_luma(f, KC, 32, 2); }},
};

class PfxBlurLoops : public PfxEffectTest, public ::testing::WithParamInterface<LoopCase> {};

// The effect gives the bytes of its loop called directly on the same picture.
TEST_P(PfxBlurLoops, TheEffectRunsItsLoop) {
    const LoopCase& c = GetParam();
    start_effects(160, 121);
    PixelNoise noise(9);
    fill([&](int32_t x, int32_t y) { return (noise.next() & 0x3F3F3F3Fu) + coded(x, y) * 0x40u; });
    const std::vector<uint32_t> source = picture();
    c.loop(&slot);
    const std::vector<uint32_t> want = picture();
    std::copy(source.begin(), source.end(), slot);
    lines(c.lines);
    if (c.mosaic_type >= 0) {
        records[C].mosaic_8_16 = 1;
        records[C].mosaic_8_16_type = uint8_t(c.mosaic_type);
    }
    render();
    ASSERT_TRUE(slots_distinct());
    for (int64_t i = 0; i < pixels(); ++i) ASSERT_EQ(slot[i], want[i]) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Blur, PfxBlurLoops, ::testing::ValuesIn(LOOPS), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// A uniform frame stays as it is under every BLUR size; sizes outside 1..6 leave the frame.
TEST_F(PfxEffectTest, AUniformFrameSurvivesEveryBlur) {
    for (int size = 0; size <= 7; ++size) {
        start_effects(160, 120);
        fill([](int32_t, int32_t) { return 0x5A8040C0u; });
        lines({"blur,on"});
        records[C].blur_size = size;
        render();
        for (int64_t i = 0; i < pixels(); ++i) ASSERT_EQ(slot[i], 0x5A8040C0u) << size << " at " << i;
    }
}

// Glyph rows of one font: a cell whose right half is inked, and a full cell.
std::string two_glyph_font(int rows) {
    return std::string(size_t(rows), '\x0F') + std::string(size_t(rows), '\xFF');
}

class PfxFontEffect : public PfxEffectTest {
  protected:
    void SetUp() override {
        write_file("dat/tarvelin/posteffects/font/half.fnt", two_glyph_font(8));
        write_file("dat/tarvelin/posteffects/font/tall.fnt", two_glyph_font(16));
        write_file("dat/tarvelin/posteffects/font/list.txt", "half.fnt 8x8\ntall.fnt 8x16\n");
    }
    TempFolder folder;
};

// White cells draw the full glyph, every other brightness the half one, in the cell's mean colour; the
// rgb form picks a glyph for each colour byte. The row below the last whole cell keeps its pixels, and
// the 8 x 16 font takes the general loop.
TEST_F(PfxFontEffect, CellsBecomeGlyphsInTheirMeanColour) {
    start_effects(160, 121);
    ASSERT_EQ(PFX_FONT_COUNT, 2);
    for (int face : {0, 1}) {
        const int rows = face == 0 ? 8 : 16;
        for (int mix : {0, 1}) {
            auto picture_at = [](int32_t x, int32_t y) {
                if (x < 8) return 0xFFFFFFu;         // white
                if (x < 16) return 0x00FF6400u | 0u; // red 255, green 100, blue 0
                return (x + y) % 2 ? 0x20u : 0x40u;  // blue 0x30 on average
            };
            fill(picture_at);
            lines({"font,on", "font_face," + std::to_string(face),
                   std::string("font_mix,") + (mix ? "rgb" : "luma")});
            render();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 24; ++x) {
                    const bool half_inked = x % 8 >= 4;
                    uint32_t want;
                    if (y >= h / rows * rows)
                        want = picture_at(x, y);
                    else if (x < 8)
                        want = 0xFFFFFFu;
                    else if (x < 16)
                        want =
                            mix ? (half_inked ? 0x00FF6400u : 0x00FF0000u) : (half_inked ? 0x00FF6400u : 0u);
                    else
                        want = half_inked ? 0x30u : 0u;
                    ASSERT_EQ(at(x, y), want) << "face " << face << " mix " << mix << " at " << x << "," << y;
                }
        }
    }
}

// A face past the loaded fonts draws nothing and says so once.
TEST_F(PfxFontEffect, AFaceBeyondTheFontsDoesNothing) {
    start_effects(160, 120);
    const std::vector<uint32_t> before = picture();
    lines({"font,on"});
    records[C].font_face = 2;
    testing::internal::CaptureStderr();
    render();
    render();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(err.find("font 2 of 2"), err.rfind("font 2 of 2"));
    EXPECT_NE(err.find("font 2 of 2"), std::string::npos) << err;
}

// The light picture: 8-bit, 256 x 256, each pixel naming its place.
std::string light_picture(int side = 256, int depth = 8) {
    return tga_file(side, side, depth, [](int32_t x, int32_t y) { return uint32_t((x * 3 + y * 5) & 255); });
}
int light_at(int x, int y) {
    return (x * 3 + y * 5) & 255;
}

// On a flat frame every gradient is 0, so every pixel reads the light at the table's centre: the light
// picture's pixel (127 - emboss_x, 127 - emboss_y). At level 64 the tone curve keeps the light, and
// "light" adds it to the frame.
TEST_F(PfxEffectTest, EmbossReadsTheLightAtTheTableCentre) {
    TempFolder folder;
    write_file("dat/tarvelin/posteffects/emboss_light_.tga", light_picture());
    start_effects(160, 120);
    for (auto [ex, ey] : {std::pair{0, 0}, std::pair{5, -3}}) {
        fill([](int32_t, int32_t) { return 0x00101010u; });
        lines({"emboss,light", "emboss_level,64", "emboss_x," + std::to_string(ex),
               "emboss_y," + std::to_string(ey)});
        render();
        const int v = std::min(0x10 + light_at(127 - ex, 127 - ey), 255);
        for (int64_t i = 0; i < pixels(); ++i)
            ASSERT_EQ(slot[i], uint32_t(v) * 0x010101u) << ex << "," << ey << " at " << i;
    }
    // The same light again: the table is not rebuilt (a mark put into it shows).
    EXPECT_EQ(records[C].emboss_built_x, 5);
    PFX_EMBOSS_TABLE[C][255 * 512 + 255] = 1;
    fill([](int32_t, int32_t) { return 0x00101010u; });
    render();
    EXPECT_EQ(at(50, 50), 0x00111111u);
    // A changed level rebuilds it.
    lines({"emboss_level,65"});
    render();
    EXPECT_NE(at(50, 50), 0x00111111u);
}

// Without a usable light picture (none, or not 8-bit 256 x 256) EMBOSS does nothing and says so once.
TEST_F(PfxEffectTest, EmbossWithoutALightPictureDoesNothing) {
    for (int variant = 0; variant < 3; ++variant) {
        TempFolder folder;
        if (variant == 1) write_file("dat/tarvelin/posteffects/emboss_light_.tga", light_picture(128));
        if (variant == 2) write_file("dat/tarvelin/posteffects/emboss_light_.tga", light_picture(256, 32));
        start_effects(160, 120);
        EXPECT_EQ(PFX_EMBOSS_LIGHT.pixels, nullptr) << variant;
        const std::vector<uint32_t> before = picture();
        lines({"emboss,on"});
        testing::internal::CaptureStderr();
        render();
        render();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(picture(), before) << variant;
        const size_t told = err.find("no emboss light picture");
        EXPECT_NE(told, std::string::npos) << variant << err;
        EXPECT_EQ(told, err.rfind("no emboss light picture")) << variant;
    }
}

// A touchpad selector hands COUNTOUR the stored step as it is, here 0; the loop still ends, as at step
// 16. On a uniform frame the contours are black.
TEST_F(PfxEffectTest, CountourStepZeroEndsAsStepSixteen) {
    start_effects(160, 120);
    PixelNoise noise(4);
    fill([&](int32_t, int32_t) { return noise.next() & 0x00FFFFFFu; });
    const std::vector<uint32_t> source = picture();
    pfx_countour_luma(&slot, C, 16, 0);
    const std::vector<uint32_t> want = picture();
    std::copy(source.begin(), source.end(), slot);
    lines({"countour,on", "countour_step,16"});
    records[C].countour_step = 0;
    records[C].countour_step_gen = 76;
    render();
    EXPECT_EQ(picture(), want);
    fill([](int32_t, int32_t) { return 0x00808080u; });
    render();
    for (int64_t i = 0; i < pixels(); ++i) ASSERT_EQ(slot[i], 0u) << i;
}

} // namespace
} // namespace tv::test
