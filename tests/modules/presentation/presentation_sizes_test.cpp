// Every presentation module with its pictures missing and with tiny pictures in their place, on a
// small frame and on a frame wider and taller than the layouts, four rows rendering at once: nothing
// reads or writes outside its pictures and frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "presentation_fixture.h"

namespace tv::test {
namespace {

// A table of modules drives one parameterised test, which runs each module through four
// combinations of frame size and picture files. Each parameter is an index into the table, used
// both by the test body and by the generator of its name. For every combination the files are
// prepared first, then the module is opened, four rows are attached and given their script lines,
// and several ticks and joint renders follow before it is closed. There are few explicit
// expectations: the point is that every render completes.
struct ModuleCase {
    const char* module;
    std::vector<std::string> pictures; // under dat/, written as 4 x 4 pictures
    std::vector<std::string> rows[4];  // lines for each row
};

// Replaces the first '#' by 1 to count, so "bg#.tga" with 4 gives bg1.tga to bg4.tga. The pattern
// must contain a '#': without one, replace throws std::out_of_range.
std::vector<std::string> numbered(const std::string& pattern, int32_t count) {
    std::vector<std::string> out;
    for (int32_t k = 1; k <= count; ++k) {
        std::string name = pattern;
        name.replace(name.find('#'), 1, std::to_string(k));
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The table is built on first use and then lives until exit, so references into it stay valid.
// Some lines carry out-of-range values on purpose, such as "backgr,200". A new entry also needs
// the range of the instantiation below extended.
const std::vector<ModuleCase>& cases() {
    static const std::vector<ModuleCase> all = {
        {"v_backgrshow",
         numbered("vokt/backgrshow/bg#.tga", 4),
         {{}, {"backgr,1"}, {"backgr,3"}, {"backgr,200"}}},
        {"v_claimshow",
         joined({"vokt/claimshow/bg_lumex.tga", "vokt/claimshow/shine.tga"},
                numbered("vokt/claimshow/claim#.tga", 4)),
         {{}, {"claim,3"}, {"claim,90"}, {"bg,1"}}},
        {"v_prodshow", {"vokt/prodshow/1_prod.tga", "vokt/prodshow/1_text.tga"}, {{}, {"prod,1"}, {}, {}}},
        {"v_slideshow",
         joined(numbered("vokt/slideshow/image#.tga", 13), numbered("vokt/slideshow/text#.tga", 13)),
         {{}, {}, {}, {}}},
        {"v_themeshow",
         joined(numbered("vokt/themeshow/#_pic.tga", 24), numbered("vokt/themeshow/#_text.tga", 24)),
         {{}, {"theme,23"}, {"no_shake,0"}, {"theme,24"}}},
        {"v_bmove",
         {"vokt/blockmove/block.tga", "vokt/blockmove/red.tga", "vokt/blockmove/bgdata.tga",
          "vokt/blockmove/fontterminal12.tga"},
         {{}, {"only_hex,1"}, {}, {}}},
        {"v_packf", {}, {{}, {"col_pen_r,255"}, {}, {}}},
        {"v_qr",
         {"vokt/qrbanner/pic_290.tga", "vokt/qrbanner/code.tga", "vokt/qrbanner/code_col.tga",
          "vokt/qrbanner/lines.tga", "vokt/qrbanner/stripe.tga"},
         {{"qr,1"}, {"qr,1", "qr_only,1"}, {"qr_only,1"}, {}}},
        {"-krond-",
         {"krond/lava/lava.tga", "krond/lava/text.tga", "krond/lava/box.tga", "krond/lava/box_.tga",
          "krond/china/text1_.tga", "krond/china/text2_.tga", "krond/china/morvax.tga"},
         {{"plug,1", "pos_random,6", "text,1", "pos_shift,5"}, {"plug,7"}, {}, {"plug,200"}}},
        {"pemrin",
         {"pemrin/credits.tga"},
         {{"type,0"}, {"type,2", "x,-150", "y,-150"}, {"type,1"}, {"type,2"}}},
    };
    return all;
}

struct Size {
    int32_t w, h;
    bool tiny_pictures;
};

class PresentationSizes : public PresentationTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PresentationSizes, MissingAndTinyPicturesOnSmallAndLargeFrames) {
    const ModuleCase& c = cases()[size_t(GetParam())];
    for (const Size s :
         {Size{320, 240, false}, Size{320, 240, true}, Size{2560, 1440, false}, Size{2560, 1440, true}}) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(s.w) + " x " + std::to_string(s.h) +
                     (s.tiny_pictures ? " tiny pictures" : " no pictures"));
        // Clears the previous round's files; otherwise the 2560 x 1440 round without pictures
        // would find the tiny ones written just before it.
        std::filesystem::remove_all("dat");
        // Masks, fonts and line pictures are recognised by their path and written with 8 bits,
        // where the low byte 0x80 of the colour is used; all others get 32 bits.
        if (s.tiny_pictures)
            for (const std::string& p : c.pictures)
                write_picture(p, 4, 4, 0xFF808080,
                              p.find("lines") != std::string::npos ||
                                      p.find("fontterminal") != std::string::npos ||
                                      p.find("lava/text") != std::string::npos
                                  ? 8
                                  : 32);
        // Opened directly rather than through the fixture's open(), which attaches row 0 alone;
        // here all four rows are attached in the loop.
        ASSERT_TRUE(harness_open(&h, c.module, s.w, s.h, {std::string("source_") + c.module}));
        for (int32_t row = 0; row < 4; ++row) {
            harness_attach(&h, row);
            for (const std::string& line : c.rows[row]) harness_parse(&h, row, line.c_str());
        }
        // The clock jumps by up to 119 s between passes while each row gets a single tick of 20,
        // so both time sources are exercised far apart.
        for (const int32_t t : {0, 2600, 7000, 11000, 130000}) {
            harness_set_time(t);
            for (int32_t row = 0; row < 4; ++row) harness_tick(&h, row, 20);
            // Mask 0xF has bits 0 to 3 set, one for each attached row.
            harness_render_rows(&h, 0xF, 3);
        }
        // The same harness is opened again in the next round, so it is closed here as well as in
        // TearDown.
        harness_close(&h);
    }
}

// The range excludes its end, so 0 to 9 must match the ten table entries.
INSTANTIATE_TEST_SUITE_P(EveryModule, PresentationSizes, ::testing::Range(0, 10), [](const auto& info) {
    std::string name = cases()[size_t(info.param)].module;
    // GoogleTest accepts only letters, digits and underscores in these names, so "-krond-" becomes
    // "_krond_".
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

} // namespace
} // namespace tv::test
