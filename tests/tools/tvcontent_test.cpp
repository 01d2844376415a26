#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/fft_track.h"
#include "base/fields.h"
#include "base/file_fixture.h"
#include "base/files.h"
#include "base/pack.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "control/event.h"
#include "control/launchpad.h"
#include "control/media_slots.h"
#include "control/midi_inputs.h"
#include "control/midi_mapper.h"
#include "control/script_defines.h"
#include "control/script_load.h"
#include "engine/event_dispatch.h"
#include "engine/triggers.h"
#include "gfx/bitmap_font.h"
#include "gfx/content_tables.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_main.h"
#include "gui/setup/setup_pages.h"
#include "modules/generative/vq_3d/vq3d_parts.h"
#include "modules/module_harness.h"
#include "modules/picture/alfapic/alfapic.h"
#include "modules/picture/aviplay/aviplay.h"
#include "modules/picture/picblock/picblock.h"
#include "modules/picture/picblur/picblur.h"
#include "modules/picture/picliner/picliner.h"
#include "modules/picture/rotozoom/rotozoom.h"
#include "modules/picture/slider/slider.h"
#include "os/audio_decode.h"
#include "os/midi.h"
#include "posteffects/pfx_buffers.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_fonts.h"
#include "posteffects/pfx_maps.h"
#include "posteffects/pfx_offset_maps.h"
#include "run_program.h"

namespace tv {
namespace {

using test::read_file;
using test::TempFolder;

const std::string TVCONTENT = std::string(TV_BUILD_DIR) + "/tvcontent";
// What the build's own run of tvcontent wrote.
const std::string BUILT_CONTENT = std::string(TV_BUILD_DIR) + "/content";

constexpr int32_t SHOW_MS = 90000;

int run(const std::string& program, const std::vector<std::string>& args) {
    return test::run_program(program, args).code;
}

// Every file below the folder, by its relative path.
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), folder).generic_string()] =
                read_file(e.path().string());
    return files;
}

// The content the build generated, packed into the default show's tarvelin.dat and opened as the
// program does; "out" in the test's folder names that content.
class ShowContent : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string pack = std::string(TV_BUILD_DIR) + "/show/tarvelin.dat";
        // A folder of links to the build's files and folders: a test may move what "out" holds,
        // never the build's content.
        std::filesystem::create_directory("out");
        for (const auto& e : std::filesystem::directory_iterator(BUILT_CONTENT))
            std::filesystem::create_symlink(e.path(), "out" / e.path().filename());
        std::filesystem::create_symlink(pack, "tarvelin.dat");
        ASSERT_EQ(pack_open_file(pack.c_str()), 0);
    }
    void TearDown() override {
        pack_clear();
        event_list_clear();
        fft_track_free();
    }
    std::string read(const char* name) {
        uint8_t* data = nullptr;
        int32_t n = file_read_all(test::dat(name), &data);
        std::string bytes = n >= 0 ? std::string(reinterpret_cast<char*>(data), size_t(n)) : "";
        std::free(data);
        return bytes;
    }
    TempFolder folder;
};

TEST(TvContent, TwoRunsGiveTheSameBytes) {
    TempFolder folder;
    // A run of our own against the build's run.
    ASSERT_EQ(run(TVCONTENT, {"a"}), 0);
    auto a = tree("a"), b = tree(BUILT_CONTENT);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs";
    }
    for (const char* f : {"quelb.mp3", "pack/dalmor.ctl", "pack/fft_25.data", "pack/tarvelin/coltab.dat"})
        EXPECT_TRUE(a.count(f)) << f;
    EXPECT_TRUE(std::filesystem::is_directory("a/dat"));
}

TEST(TvContent, WithoutAnOutputFolderItFails) {
    TempFolder folder;
    EXPECT_EQ(run(TVCONTENT, {}), 2);
    test::write_file("blocked", "x");
    EXPECT_NE(run(TVCONTENT, {"blocked/out"}), 0);
}

TEST_F(ShowContent, TablesAndPicturesLoadWithTheirSizesAndKinds) {
    std::string coltab = read("tarvelin\\coltab.dat"), expected(65536, '\0');
    gfx_make_coltab(reinterpret_cast<uint8_t*>(expected.data()));
    EXPECT_TRUE(coltab == expected);

    struct Case {
        const char* name;
        uint8_t kind;
        int32_t width, height;
    };
    std::vector<Case> cases = {
        {"tarvelin\\dotcol.tga", PIC_32, 32, 1},
        {"tarvelin\\splash.tga", PIC_32, 384, 256},
        {"tarvelin\\splash_mask.tga", PIC_8, 384, 256},
        {"tarvelin\\motionblur\\mask.tga", PIC_8, 1280, 720},
        {"morvax\\txt3.tga", PIC_32, 256, 256},
        {"morvax\\tarv_logo.tga", PIC_32, 576, 48},
        {"morvax\\fontterminal12.tga", PIC_8, 1040, 15},
        // The presentation sources' pictures: the backgrounds the masks fade are frame-sized, the lava
        // is two frames high over its 80 x 45 text mask, the china texts are 2160 rows, the code
        // banner's line pattern holds 9000 pixel bytes and the block font is an 8-bit strip.
        {"vokt\\claimshow\\bg_lumex.tga", PIC_32, 1280, 720},
        {"vokt\\claimshow\\shine.tga", PIC_32, 640, 720},
        {"vokt\\prodshow\\1_prod.tga", PIC_32, 620, 514},
        {"vokt\\prodshow\\1_text.tga", PIC_32, 1280, 400},
        {"vokt\\blockmove\\block.tga", PIC_32, 72, 20},
        {"vokt\\blockmove\\red.tga", PIC_32, 1216, 20},
        {"vokt\\blockmove\\bgdata.tga", PIC_32, 1236, 134},
        {"vokt\\blockmove\\fontterminal12.tga", PIC_8, 760, 13},
        {"vokt\\qrbanner\\pic_290.tga", PIC_32, 290, 290},
        {"vokt\\qrbanner\\code.tga", PIC_32, 320, 2880},
        {"vokt\\qrbanner\\code_col.tga", PIC_32, 256, 3600},
        {"vokt\\qrbanner\\lines.tga", PIC_8, 3000, 3},
        {"vokt\\qrbanner\\stripe.tga", PIC_32, 64, 720},
        {"krond\\lava\\lava.tga", PIC_32, 1280, 1440},
        {"krond\\lava\\text.tga", PIC_8, 80, 45},
        {"krond\\lava\\box.tga", PIC_32, 16, 16},
        {"krond\\lava\\box_.tga", PIC_32, 16, 16},
        {"krond\\china\\text1_.tga", PIC_32, 1280, 2160},
        {"krond\\china\\text2_.tga", PIC_32, 1280, 2160},
        {"krond\\china\\morvax.tga", PIC_32, 1280, 720},
        {"pemrin\\credits.tga", PIC_32, 760, 420},
        // The clip player's panel: ten transport buttons and ten bank digits in four looks, four
        // clip icons, the no-video picture in the preview's place, a broken clip's thumbnail.
        {"tarvelin\\gui\\aviplay\\buttons.tga", PIC_32, 150, 64},
        {"tarvelin\\gui\\aviplay\\icons.tga", PIC_32, 32, 8},
        {"tarvelin\\gui\\aviplay\\banks.tga", PIC_32, 120, 48},
        {"tarvelin\\gui\\aviplay\\info.tga", PIC_32, 80, 60},
        {"tarvelin\\gui\\aviplay\\corrupt.tga", PIC_32, 36, 27}};
    // The numbered pictures of the timed shows: prefix, number, suffix.
    struct Numbered {
        const char *prefix, *suffix;
        int count;
        int32_t width, height;
    };
    std::vector<std::string> numbered;
    numbered.reserve(82); // the cases point into it
    for (const Numbered& n : {Numbered{"vokt\\backgrshow\\bg", ".tga", 4, 1280, 720},
                              Numbered{"vokt\\claimshow\\claim", ".tga", 4, 1280, 280},
                              Numbered{"vokt\\slideshow\\image", ".tga", 13, 640, 310},
                              Numbered{"vokt\\slideshow\\text", ".tga", 13, 1280, 310},
                              Numbered{"vokt\\themeshow\\", "_pic.tga", 24, 1280, 600},
                              Numbered{"vokt\\themeshow\\", "_text.tga", 24, 1280, 150}})
        for (int k = 1; k <= n.count; ++k) {
            numbered.push_back(n.prefix + std::to_string(k) + n.suffix);
            cases.push_back({numbered.back().c_str(), PIC_32, n.width, n.height});
        }
    ASSERT_EQ(numbered.size(), 82u);
    // Every map of the list, in its own line form.
    std::string list = read("tarvelin\\fadermaps\\list.txt");
    std::set<char> keys;
    std::vector<std::string> maps;
    for (size_t pos = 0; pos < list.size();) {
        size_t end = list.find('\n', pos);
        std::string line = list.substr(pos, end - pos);
        pos = end == std::string::npos ? list.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        ASSERT_EQ(line[1], ' ') << line;
        EXPECT_TRUE(keys.insert(line[0]).second) << "key used twice: " << line;
        maps.push_back("tarvelin\\fadermaps\\" + line.substr(2));
    }
    EXPECT_GE(maps.size(), 8u);
    for (const std::string& m : maps) cases.push_back({m.c_str(), PIC_8, 1280, 720});
    uint32_t dots[32];
    gfx_make_dot_colours(dots);
    for (const Case& c : cases) {
        Picture pic{};
        ASSERT_EQ(file_load_picture(test::dat(c.name), &pic), 0) << c.name;
        EXPECT_EQ(pic.kind, c.kind) << c.name;
        EXPECT_EQ(pic.width, c.width) << c.name;
        EXPECT_EQ(pic.height, c.height) << c.name;
        if (std::string(c.name) == "tarvelin\\dotcol.tga") {
            for (int i = 0; i < 32; ++i) EXPECT_EQ(pic.pixels32()[i] & 0xFFFFFF, dots[i]) << i;
        }
        if (c.kind == PIC_8 && c.width == 1280 &&
            std::string(c.name).find("fadermaps") != std::string::npos) {
            // A map sweeps the whole range, so every fader position shows a part of it.
            int lo = 255, hi = 0;
            for (int32_t i = 0; i < pic.width * pic.height; ++i) {
                lo = std::min<int>(lo, pic.pixels[i]);
                hi = std::max<int>(hi, pic.pixels[i]);
            }
            EXPECT_LE(lo, 2) << c.name;
            EXPECT_GE(hi, 250) << c.name;
        }
        // Rows arrive top-down and columns left to right: the ramps rise to the right and downwards.
        if (std::string(c.name).find("ramp_") != std::string::npos) {
            const uint8_t* p = pic.pixels;
            EXPECT_LT(p[0], 8) << c.name;
            EXPECT_GT(p[size_t(pic.width) * pic.height - 1], 247) << c.name;
            bool across = std::string(c.name).find("ramp_h") != std::string::npos;
            bool down = std::string(c.name).find("ramp_v") != std::string::npos;
            if (across) EXPECT_GT(p[pic.width - 1], 247);
            if (down) EXPECT_GT(p[size_t(pic.width) * (pic.height - 1)], 247);
        }
        gfx_pic_free(&pic);
    }
}

// The GUI's cell font: every glyph the setup screen prints and the widgets' symbols have ink, the
// digits stand at 0 to 9 and 1 to 10 as well, 255 is blank; and the setup pages' tab strip.
TEST_F(ShowContent, GuiFontHoldsEveryGlyphTheGuiPrints) {
    const std::string font = read("tarvelin\\gui\\guidev4.fnt");
    ASSERT_EQ(font.size(), 2048u);
    auto glyph = [&](int g) { return font.substr(size_t(g) * 8, 8); };
    auto inked = [&](int g) { return glyph(g) != std::string(8, '\0'); };
    EXPECT_FALSE(inked(255));
    EXPECT_FALSE(inked(' '));
    for (int c = 33; c <= 126; ++c) EXPECT_TRUE(inked(c)) << c;
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(glyph(d), glyph('0' + d)) << d;
    }
    EXPECT_EQ(glyph(10), glyph('0'));
    // Arrows, switch halves, link, rule, markers, button ends, field pieces, frame, list mark.
    for (int g : {16,  17,  24,  25,  26,  27,  29,  134, 147, 159, 160, 161, 162, 163, 166,
                  167, 169, 170, 175, 181, 182, 183, 203, 207, 208, 209, 231, 241, 251})
        EXPECT_TRUE(inked(g)) << g;
    // The setup screen drawn with it: every cell that prints something other than a blank has ink.
    gui_init(0);
    int printed = 0;
    for (int i = 0; i < CELLS.count; ++i) {
        const uint8_t c = CELLS.want_char[i];
        if (c == 255 || c == ' ') continue;
        ++printed;
        EXPECT_TRUE(inked(c)) << "glyph " << int(c) << " at cell " << i;
    }
    EXPECT_GT(printed, 60);
    EXPECT_EQ(SETUP_TABS_PICTURE.kind, PIC_32);
    EXPECT_EQ(SETUP_TABS_PICTURE.width, 311);
    EXPECT_EQ(SETUP_TABS_PICTURE.height, 16);
    gui_shutdown();
}

// The sources' pictures: the credits in their steps' places, the glow dots, the twirl and shift maps.
TEST_F(ShowContent, TheSourcesPicturesHaveTheirKindsSizesAndPlaces) {
    Picture credits{};
    ASSERT_EQ(file_load_picture(test::dat("grass\\credits.tga"), &credits), 0);
    ASSERT_EQ(credits.kind, PIC_32);
    ASSERT_EQ(credits.width, 1280);
    ASSERT_EQ(credits.height, 720);
    auto alpha = [&](int32_t x, int32_t y) { return credits.pixels32()[y * 1280 + x] >> 24; };
    // Ink only in the column from 880 down to row 606 and in the bottom strip; each step adds some.
    const int32_t column_rows[14] = {0, 153, 184, 239, 265, 298, 327, 356, 380, 459, 517, 544, 574, 606};
    const int32_t strip[6] = {0, 114, 129, 158, 184, 213};
    std::vector<int32_t> column_ink(13, 0), strip_ink(5, 0);
    for (int32_t y = 0; y < 720; ++y)
        for (int32_t x = 0; x < 1280; ++x) {
            if (alpha(x, y) == 0) continue;
            const bool in_column = x >= 880 && y < 606, in_strip = x < 213 && y >= 550 && y < 600;
            ASSERT_TRUE(in_column || in_strip) << x << "," << y;
            for (int32_t k = 0; k < 13; ++k)
                column_ink[k] += in_column && y >= column_rows[k] && y < column_rows[k + 1];
            for (int32_t k = 0; k < 5; ++k) strip_ink[k] += in_strip && x >= strip[k] && x < strip[k + 1];
        }
    for (int32_t k = 0; k < 13; ++k) EXPECT_GT(column_ink[k], 20) << "step " << k + 1;
    for (int32_t k = 0; k < 5; ++k) EXPECT_GT(strip_ink[k], 20) << "step " << k + 14;
    gfx_pic_free(&credits);

    for (const char* name : {"screw\\1\\dot1.tga", "screw\\1\\dot2.tga", "screw\\1\\dot3.tga"}) {
        Picture dot{};
        ASSERT_EQ(file_load_picture(test::dat(name), &dot), 0) << name;
        EXPECT_EQ(dot.kind, PIC_32);
        ASSERT_EQ(dot.width, 600);
        ASSERT_EQ(dot.height, 600);
        const uint32_t* p = dot.pixels32();
        EXPECT_GT(p[300 * 600 + 300] >> 24, 200u) << name;
        EXPECT_EQ(p[0], 0u) << name;
        EXPECT_EQ(p[300 * 600 + 599] & 0xFFFFFF, 0u) << name;
        gfx_pic_free(&dot);
    }

    // The twirl offsets span x -3..3 and y 0..7; the shift runs through most of its range.
    struct Map {
        const char* name;
        int32_t lo, hi; // of byte >> 5, or of the byte for the shift
        int32_t shift;
    };
    const Map maps[] = {{"shifter\\twirl_x.tga", 1, 7, 5},
                        {"shifter\\twirl_y.tga", 0, 7, 5},
                        {"shifter\\shift.tga", 8, 248, 0}};
    for (const Map& m : maps) {
        Picture pic{};
        ASSERT_EQ(file_load_picture(test::dat(m.name), &pic), 0) << m.name;
        EXPECT_EQ(pic.kind, PIC_8) << m.name;
        ASSERT_EQ(pic.width, 1280);
        ASSERT_EQ(pic.height, 720);
        int32_t lo = 255, hi = 0;
        for (int32_t i = 0; i < 1280 * 720; ++i) {
            lo = std::min(lo, pic.pixels[i] >> m.shift);
            hi = std::max(hi, pic.pixels[i] >> m.shift);
        }
        EXPECT_LE(lo, m.lo) << m.name;
        EXPECT_GE(hi, m.hi) << m.name;
        gfx_pic_free(&pic);
    }
}

TEST_F(ShowContent, ScriptStartsAtStartEndsWithEndAndUsesKnownKeys) {
    ASSERT_EQ(script_load(test::dat("dalmor.ctl")), 1);
    EXPECT_EQ(event_find_time("start"), 0);
    int32_t end = event_find_time("end");
    EXPECT_GE(end, SHOW_MS - 2000);
    EXPECT_LE(end, SHOW_MS + 2000);
    const std::set<std::string> known = {
        "start",  "end",      "log",     "nop",         "eof",        "mixer",         "fader",
        "fader2", "fader3",   "$define", "fader_param", "fx_overlay", "fx_scene_fade", "blur",
        "date",   "insert",   "trigger", "cmd",         "goto",       "music",         "source",
        "state",  "key_down", "morvax",  "posteffect",  "combo"};
    int count = 0;
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev, ++count) {
        EXPECT_TRUE(known.count(e->key)) << e->key;
        EXPECT_GE(e->time_ms, 0) << e->key;
        EXPECT_LE(e->time_ms, end) << e->key;
    }
    EXPECT_GT(count, 40);
}

// The model viewer's four models (the cube and its twisted copy a sequence of one vertex count), the
// wire grid's grid of at most 1024 points, the logo mesh, and the strip font that draws the credits.
TEST_F(ShowContent, TheModelsTheGridTheLogoMeshAndTheStripFontLoad) {
    ModuleHarness h;
    ASSERT_TRUE(harness_open(&h, "vq-3d", 320, 240, {"source_vq-3d"}));
    ASSERT_EQ(VQ3D_MODEL_COUNT, 4);
    const char* names[4] = {"3dview\\cube.3d", "3dview\\twist.3d", "3dview\\torus.3d", "3dview\\grid.3d"};
    for (int m = 0; m < 4; ++m) {
        EXPECT_STREQ(VQ3D_MODEL_SETS[VQ3D_SOURCE1][0][m].name, names[m]);
        ASSERT_NE(vq3d_object(VQ3D_SOURCE1, 0, m), nullptr) << names[m];
    }
    ASSERT_EQ(VQ3D_SEQUENCE_LAST, 0);
    EXPECT_EQ(VQ3D_SEQUENCES[0].count, 2);
    EXPECT_EQ(VQ3D_SEQUENCES[0].model[1], 1);
    EXPECT_EQ(vq3d_object(VQ3D_SOURCE1, 0, 0)->vertex_count, vq3d_object(VQ3D_SOURCE1, 0, 1)->vertex_count);
    EXPECT_EQ(VQ3D_MODEL_SEQ[2], -1);
    harness_close(&h);

    Scene3D grid{}, logo{};
    sys3d_scene_load(test::dat("gridconnect\\grid.3d"), &grid);
    ASSERT_EQ(grid.object_count, 1);
    EXPECT_LE(grid.objects[0].vertex_count - grid.objects[0].face_count, 1024);
    sys3d_scene_load(test::dat("morvax\\morvax.3d"), &logo);
    ASSERT_EQ(logo.object_count, 1);
    EXPECT_GT(logo.objects[0].face_count, 40);
    sys3d_scene_release(&grid);
    sys3d_scene_release(&logo);

    Picture font{};
    ASSERT_EQ(file_load_picture(test::dat("morvax\\fontterminal12.tga"), &font), 0);
    FRAME_WIDTH = 160;
    FRAME_HEIGHT = 120;
    std::vector<uint32_t> frame(160 * 121, 0);
    gfx_text_strip(frame.data(), &font, 2, 2, "MORVAX 0.77", Rgb{255, 255, 255});
    int ink = 0;
    for (uint32_t p : frame) ink += p == 0xFFFFFFu;
    EXPECT_GT(ink, 150);
    // Every glyph from '!' to '~' has its segment: the last one is not empty.
    std::fill(frame.begin(), frame.end(), 0u);
    gfx_text_strip(frame.data(), &font, 2, 2, "~", Rgb{255, 255, 255});
    EXPECT_GT(std::count(frame.begin(), frame.end(), 0xFFFFFFu), 4);
    gfx_pic_free(&font);
}

// The PC emulator's test show: its script, and the three files under the names the emulator opens.
TEST_F(ShowContent, ThePcEmulatorsShowHoldsTheBiosTheDisksAndAScript) {
    EXPECT_NE(read_file("out/pcemu/pack/dalmor.ctl").find("source,down,ms-dos"), std::string::npos);
    const std::string bios = read_file("out/pcemu/bios");
    ASSERT_GT(bios.size(), 0x3F00u);
    ASSERT_LE(bios.size(), 65280u);
    auto byte = [&](uint32_t at) { return uint32_t(uint8_t(bios[at])); };
    // The entry jumps over the table list to the code at F000:4000.
    EXPECT_EQ(byte(0), 0xE9u);
    EXPECT_EQ(0x103 + (byte(1) | byte(2) << 8), 0x4000u);
    // 52 tables inside the image, at most 256 bytes each, before the code.
    std::vector<uint32_t> base(52);
    for (uint32_t t = 0; t < 52; ++t) {
        base[t] = byte(3 + 4 * t) | byte(4 + 4 * t) << 8 | byte(5 + 4 * t) << 16 | byte(6 + 4 * t) << 24;
        EXPECT_GE(base[t], 0xF01D3u) << t;
        EXPECT_LE(base[t], 0xF4000u) << t;
    }
    // Every opcode translates to an id whose case exists.
    for (uint32_t o = 0; o < 256; ++o) {
        uint32_t id = byte(base[51] - 0xF0100 + o);
        EXPECT_LE(byte(base[8] - 0xF0100 + id), 48u) << o;
    }
    for (const auto& [name, sectors] :
         {std::pair<const char*, size_t>{"Dos6.22.img", 2880}, {"hd.img", 1008}}) {
        const std::string disk = read_file(std::string("out/pcemu/") + name);
        EXPECT_EQ(disk.size(), sectors * 512) << name;
        ASSERT_GE(disk.size(), 512u);
        EXPECT_EQ(uint8_t(disk[510]), 0x55) << name;
        EXPECT_EQ(uint8_t(disk[511]), 0xAA) << name;
        EXPECT_EQ(disk[16 * 512], 16) << "the first test sector";
    }
}

TEST_F(ShowContent, ReplayedScriptEndsTheShowAtItsEnd) {
    // The script played frame by frame (20 ms) through the interpreter: the show ends at "end", not before.
    ASSERT_EQ(script_load(test::dat("dalmor.ctl")), 1);
    QUIT_STATE = 0;
    int32_t now = 0;
    for (; now <= SHOW_MS + 5000 && QUIT_STATE == 0; now += 20)
        event_fire_due(now, event_filter, event_dispatch);
    EXPECT_EQ(QUIT_STATE, 2);
    EXPECT_GE(now, SHOW_MS - 2000);
    EXPECT_LE(now, SHOW_MS + 2000);
    QUIT_STATE = 0;
}

TEST_F(ShowContent, TheInterpreterEventsOfTheScriptPlayThroughToTheEnd) {
    // Frames of 20 ms on the show clock, as the frame step runs them: time triggers, then due events.
    ASSERT_EQ(script_load(test::dat("dalmor.ctl")), 1);
    QUIT_STATE = 0;
    SHOW_TIME_MS = 0;
    testing::internal::CaptureStderr();
    int frames = 0;
    for (; frames < 6000 && QUIT_STATE == 0; ++frames) {
        trigger_fire(TRIG_TIME, trigger_check);
        event_work_new_frame();
        event_fire_due(SHOW_TIME_MS, event_filter, event_dispatch);
        if (QUIT_STATE == 0) SHOW_TIME_MS = SHOW_TIME_MS + 20;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(QUIT_STATE, 2);
    EXPECT_EQ(SHOW_TIME_MS.load(), SHOW_MS);
    // The goto skipped one second of the show.
    EXPECT_EQ(frames, (SHOW_MS - 1000) / 20 + 1);
    for (const char* seen : {"show: intro", "show: trigger", "show: cmd", "show: end"})
        EXPECT_NE(err.find(seen), std::string::npos) << seen;
    EXPECT_EQ(err.find("show: skipped"), std::string::npos);
    EXPECT_EQ(err.find("can't insert"), std::string::npos) << err;
    EXPECT_EQ(err.find("trigger:"), std::string::npos) << err;
    // The inserted state script defined its flash time and flashed on eight beats from 20 s on.
    EXPECT_EQ(script_define_value("$flash_ms"), 300);
    int flashes = 0;
    for (Event* e = EVENT_FIRST; e != EVENT_HEAD; e = e->prev)
        if (std::string(e->key) == "fx_overlay" && e->reposted && e->source_ms == 20000) {
            EXPECT_EQ(e->time_ms, 20000 + 500 * flashes) << e->value;
            EXPECT_EQ(e->done, 1);
            ++flashes;
        }
    EXPECT_EQ(flashes, 8);
    trigger_list_clear();
    script_defines_clear();
    QUIT_STATE = 0;
}

// The bank the built-in configuration loads: every kind of picture the module reads, the GIF and
// the browse folder as loose files, an included list loaded on use.
TEST_F(ShowContent, ThePictureBankLoadsEveryKindOfPicture) {
    std::filesystem::rename("out/dat", "dat");
    ModuleHarness h;
    testing::internal::CaptureStderr();
    const bool opened = harness_open(&h, "picblur", 320, 180, {"source_picblur", "picblur_dir=dalmor"});
    const std::string loading = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << loading;
    // Every picture reads whole, the GIF's frames too.
    EXPECT_EQ(loading.find("> gfxlib <"), std::string::npos) << loading;
    EXPECT_EQ(loading.find("FILEREAD ERROR"), std::string::npos) << loading;
    const struct {
        const char* name;
        int group, on_use, gif, browse, kind, width, height;
    } want[] = {
        {"dunes.jpg", 0, 0, 0, 0, PIC_32, 1600, 900}, {"aurora.tga", 0, 0, 0, 0, PIC_32, 1280, 720},
        {"rings.tga", 0, 0, 0, 0, PIC_32, 960, 540},  {"tower.jpg", 0, 0, 0, 0, PIC_8, 600, 800},
        {"moss.tga", 0, 0, 0, 0, PIC_8, 1280, 720},   {"swirl.gif", 0, 1, 1, 0, PIC_32, 1360, 800},
        {"", 0, 0, 0, 1, PIC_32, 1280, 720},          {"comet.jpg", 1, 1, 0, 0, PIC_32, 1400, 820},
        {"ember.tga", 1, 1, 0, 0, PIC_32, 800, 450},
    };
    ASSERT_EQ(picblur::entry_count, int(std::size(want)));
    harness_attach(&h, 0);
    harness_parse(&h, 0, "blur,0");
    for (int i = 0; i < picblur::entry_count; ++i) {
        const PicblurEntry& e = picblur::entries[i];
        EXPECT_STREQ(e.name, want[i].name) << i;
        EXPECT_EQ(e.group, want[i].group) << i;
        EXPECT_EQ(e.on_use, want[i].on_use) << i;
        EXPECT_EQ(e.gif, want[i].gif) << i;
        EXPECT_EQ(e.browse, want[i].browse) << i;
        EXPECT_EQ(e.picture.kind, want[i].kind) << i;
        EXPECT_EQ(e.picture.width, want[i].width) << i;
        EXPECT_EQ(e.picture.height, want[i].height) << i;
        // Each one shows: the frame is not black.
        harness_render(&h, 0); // the earlier selection, so that this one is taken
        ASSERT_TRUE(picblur_select(static_cast<PicblurState*>(harness_row_state(&h, 0)), i));
        harness_render(&h, 0);
        const uint32_t* f = harness_frame(&h, 0);
        int64_t sum = 0;
        for (int32_t k = 0; k < 320 * 180; ++k)
            sum += (f[k] & 0xFF) + ((f[k] >> 8) & 0xFF) + ((f[k] >> 16) & 0xFF);
        EXPECT_GT(sum / (320 * 180 * 3), 10) << i;
    }
    EXPECT_EQ(picblur::entries[5].gif_frame_count, 4);
    EXPECT_EQ(file_count_matches(test::dat("pictures\\dalmor\\browse\\*.jpg")), 2);
    harness_close(&h);
}

// The clip bank: every kind of list line, three clips that open at their sizes (one deinterlaced),
// and a sound that decodes.
TEST_F(ShowContent, TheClipBankListsItsClipsAndEachOnePlays) {
    std::filesystem::rename("out/dat", "dat");
    ModuleHarness h;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(harness_open(&h, "aviplay", 320, 180, {"source_aviplay"}));
    const std::string err = testing::internal::GetCapturedStderr();
    // Every clip and sound the list names is there.
    EXPECT_FALSE(test::contains(err, "does not exists")) << err;
    const struct {
        const char* name;
        int bank;
        char key;
        int width, height, frames;
    } want[] = {{"tide", 0, 'Q', 640, 360, 100},         {"lanterns", 0, 'W', 320, 240, 75},
                {"skyline", 0, 'E', 1280, 720, 50},      {"tide_small", 0, 'R', 640, 360, 100},
                {"skyline_pong", 1, 'Q', 1280, 720, 50}, {"lanterns_part", 1, 'W', 320, 240, 75},
                {"tide_alone", 2, 'Q', 640, 360, 100}};
    ASSERT_EQ(aviplay::bank.clip_count, int(std::size(want)));
    harness_attach(&h, 0);
    for (int i = 0; i < aviplay::bank.clip_count; ++i) {
        const ClipEntry& c = aviplay::bank.clips[i];
        EXPECT_STREQ(c.name, want[i].name) << i;
        EXPECT_EQ(c.bank, want[i].bank) << i;
        EXPECT_EQ(c.key, want[i].key) << i;
        harness_parse(&h, 0, (std::string("file,") + want[i].name).c_str());
        auto* st = static_cast<AviplayState*>(harness_row_state(&h, 0));
        ASSERT_EQ(st->clip, i) << want[i].name;
        EXPECT_EQ(c.width, want[i].width) << i;
        EXPECT_EQ(c.height, want[i].height) << i;
        EXPECT_EQ(c.frame_count, want[i].frames) << i;
        st->crossfade = 0;
        harness_set_time(0);
        harness_render(&h, 0);
        const uint32_t* f = harness_frame(&h, 0);
        int64_t sum = 0;
        for (int32_t k = 0; k < 320 * 180; ++k)
            sum += (f[k] & 0xFF) + ((f[k] >> 8) & 0xFF) + ((f[k] >> 16) & 0xFF);
        EXPECT_GT(sum / (320 * 180 * 3), 20) << i;
    }
    const ClipEntry& tide = aviplay::bank.clips[0];
    EXPECT_STREQ(tide.group, "sea");
    EXPECT_STREQ(tide.sound_path, "dat\\aviplay\\tide.wav");
    EXPECT_STREQ(aviplay::bank.clips[1].next, "skyline");
    EXPECT_EQ(aviplay::bank.clips[1].deinterlace, 1);
    EXPECT_STREQ(aviplay::bank.clips[2].prev, "lanterns");
    EXPECT_EQ(aviplay::bank.clips[3].loop, 0);
    EXPECT_EQ(aviplay::bank.clips[4].midi, 36);
    EXPECT_EQ(aviplay::bank.clips[6].direct_stream, 1);
    std::vector<int16_t> pcm;
    std::string why;
    EXPECT_TRUE(audio_decode_file("dat/aviplay/tide.wav", &pcm, &why)) << why;
    EXPECT_NEAR(double(pcm.size()) / 2 / 44100, 4.0, 0.05);
    harness_close(&h);
}

// The picture modules' folders: each list loads every picture it names, of the kinds and sizes the
// modules are made for.
TEST_F(ShowContent, ThePictureModulesFindTheirPictures) {
    ModuleHarness h;
    auto kinds = [](const PicTable& t) {
        std::vector<std::string> out;
        for (int i = 0; i < t.count; ++i)
            out.push_back(std::to_string(t.pics[i]->kind) + " " + std::to_string(t.pics[i]->width) + "x" +
                          std::to_string(t.pics[i]->height));
        return out;
    };
    // alfapic: alpha-edged orbs, the lattice larger than the frame, grey mist, the petal.
    ASSERT_TRUE(harness_open(&h, "alfapic", 320, 180, {"source_alfapic"}));
    EXPECT_EQ(kinds(alfapic::table),
              (std::vector<std::string>{"2 640x480", "2 1600x900", "1 480x270", "2 256x256"}));
    EXPECT_LT(alfapic::table.pics[0]->pixels32()[0] >> 24, 255u); // its edge is transparent
    // rotozoom: tiles, the grey one made 32-bit; each repeats seamlessly (its last column and row lie
    // next to its first ones).
    ASSERT_TRUE(harness_open(&h, "rotozoom", 320, 180, {"source_rotozoom"}));
    EXPECT_EQ(kinds(rotozoom::table),
              (std::vector<std::string>{"2 128x128", "2 256x256", "2 96x96", "2 192x192"}));
    auto step = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int i = 0; i < 3; ++i)
            d = std::max(d, std::abs(int(a >> (8 * i) & 255) - int(b >> (8 * i) & 255)));
        return d;
    };
    for (int k = 0; k < rotozoom::table.count; ++k) {
        const Picture& t = *rotozoom::table.pics[k];
        const uint32_t* px = t.pixels32();
        int inside = 0, across = 0;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x + 1 < t.width; ++x)
                inside = std::max(inside, step(px[y * t.width + x], px[y * t.width + x + 1]));
            across = std::max(across, step(px[y * t.width + t.width - 1], px[y * t.width]));
        }
        for (int x = 0; x < t.width; ++x) {
            for (int y = 0; y + 1 < t.height; ++y)
                inside = std::max(inside, step(px[y * t.width + x], px[(y + 1) * t.width + x]));
            across = std::max(across, step(px[(t.height - 1) * t.width + x], px[x]));
        }
        EXPECT_LE(across, inside + 4) << k; // (the JPEG tile may round a little across its edge)
    }
    // picliner: the skyline exactly the built-in frame's width.
    ASSERT_TRUE(harness_open(&h, "picliner", 320, 180, {"source_picliner"}));
    EXPECT_EQ(kinds(picliner::table), (std::vector<std::string>{"2 1280x900", "2 1600x720", "2 640x480"}));
    // picblock: the round mask.
    ASSERT_TRUE(harness_open(&h, "picblock", 320, 180, {"source_picblock"}));
    EXPECT_EQ(picblock::round_mask.kind, PIC_8);
    EXPECT_EQ(picblock::round_mask.width, 320);
    EXPECT_EQ(picblock::round_mask.height, 320);
    EXPECT_EQ(picblock::round_mask.pixels[160 * 320 + 160], 255);
    EXPECT_EQ(picblock::round_mask.pixels[0], 0);
    // slider: two banks of three pictures, the second in random order, each with one picture taller
    // than the frame.
    ASSERT_TRUE(harness_open(&h, "slider", 320, 180, {"source_slider"}));
    for (int b : {1, 2}) {
        const SliderBank& bank = slider::banks[b];
        EXPECT_EQ(bank.count, 3) << b;
        EXPECT_EQ(bank.random, b == 2) << b;
        int tall = 0;
        for (int i = 0; i < bank.count; ++i) {
            Picture p{};
            ASSERT_EQ(file_load_picture(slider::pictures[bank.first + i].file, &p), 0);
            tall += p.height > 720 ? 1 : 0;
            gfx_pic_free(&p);
        }
        EXPECT_EQ(tall, 1) << b;
    }
    harness_close(&h);
}

TEST_F(ShowContent, AnalysisTrackCoversTheMusicAndFollowsTheBeat) {
    std::string track = read("fft_25.data");
    ASSERT_TRUE(fft_track_parse(reinterpret_cast<const uint8_t*>(track.data()), int32_t(track.size())));
    int32_t expected = SHOW_MS / 40 + 1 + 8;
    ASSERT_EQ(FFT_FRAME_COUNT, expected);
    EXPECT_EQ(track.size(), 4 + 1028 * size_t(expected));
    for (int32_t k = 0; k < FFT_FRAME_COUNT; ++k) ASSERT_EQ(FFT_TIMES[k], 40 * k);
    // In the groove (8 s to 24 s) the bass drum hits every 500 ms: the low bins right after a beat
    // hold far more than halfway between two beats.
    auto low = [](int32_t time) {
        const float* f = FFT_FRAMES + size_t(time / 40) * 256;
        return f[1] + f[2] + f[3] + f[4];
    };
    double on = 0, off = 0;
    for (int32_t beat = 8000; beat < 24000; beat += 500) {
        on += low(beat + 40);
        off += low(beat + 280);
    }
    EXPECT_GT(on, 2.0 * off);
    // The spare frames after the music are silent.
    for (int i = 0; i < 256; ++i) EXPECT_LT(FFT_FRAMES[size_t(FFT_FRAME_COUNT - 1) * 256 + i], 1e-3f);
}

TEST_F(ShowContent, MusicDecodesToTheShowLength) {
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(audio_decode_file("out/quelb.mp3", &samples, &error)) << error;
    double seconds = double(samples.size()) / 2 / AUDIO_RATE;
    EXPECT_NEAR(seconds, SHOW_MS / 1000.0, 0.2);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000);
}

// The launcher list fills the Launchpad's pads with scripts of known keys and samples that open, and
// the controller map gives the mixer its controllers.
TEST_F(ShowContent, LauncherListAndControllerMapLoad) {
    std::filesystem::rename("out/dat", "dat");
    midi_backend_select(MIDI_BACKEND_FAKE);
    midi_fake_set_ports({"launchpad"});
    config_clear();
    config_add_line("midi_launch_device=0");
    config_add_line("midi_map=tarvelin\\midi\\map.txt");
    testing::internal::CaptureStderr();
    midi_mapper_init();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("error"), std::string::npos) << err;
    EXPECT_EQ(LAUNCHPAD_DEVICE, 0);
    EXPECT_EQ(LP_GRID.sample_count, 3);
    EXPECT_EQ(LP_GRID.record_count, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MEDIA_SLOTS[4 + i].active, 1);
    const std::set<std::string> known = {"fader", "fader_param",   "mixer",
                                         "blur",  "fx_scene_fade", "fx_overlay"};
    int scripts = 0;
    for (int page : {0, int(LP_MODE_RECORDS1)}) {
        for (int pad = 0; pad < 64; ++pad) {
            const LaunchpadPad& p = LP_GRID.pads[page][pad / 8][pad % 8];
            if (!p.filled) continue;
            ++scripts;
            size_t at = 0;
            for (size_t end; (end = p.script.find('\n', at)) != std::string::npos; at = end + 1)
                EXPECT_TRUE(known.count(field_second(p.script.substr(at, end - at)))) << p.script;
        }
    }
    EXPECT_EQ(scripts, 6 + 5);
    EXPECT_EQ(midi_controller_of("midi_mixer_xfade"), 1);
    EXPECT_EQ(midi_key_enabled("midi_relative_source2"), 1);
    launchpad_shutdown();
    input_midi_close_all();
    for (int i = 0; i < 3; ++i) media_close(4 + i);
    midi_fake_set_ports({});
    midi_backend_select(MIDI_BACKEND_RTMIDI);
    config_clear();
}

// The OFFSET effect's list names pairs of 8-bit maps of the show's size; each full-strength map moves the
// picture, and never reads outside the frame.
TEST_F(ShowContent, OffsetMapsLoadAtTheShowSize) {
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    pfx_load_offset_maps();
    ASSERT_GE(PFX_OFFSET_COUNT, 2);
    ASSERT_LE(PFX_OFFSET_COUNT, 3);
    const int64_t pixels = int64_t{FRAME_WIDTH} * FRAME_HEIGHT;
    for (int32_t n = 0; n < PFX_OFFSET_COUNT; ++n) {
        ASSERT_NE(PFX_OFFSET_FULL[n], nullptr);
        int64_t moved = 0;
        for (int64_t p = 0; p < pixels; ++p) {
            const int32_t e = PFX_OFFSET_FULL[n][p];
            ASSERT_TRUE(e >= 0 && e < 4 * pixels && e % 4 == 0) << n;
            moved += std::abs(e / 4 % FRAME_WIDTH - p % FRAME_WIDTH) > 3 ||
                     std::abs(e / 4 / FRAME_WIDTH - p / FRAME_WIDTH) > 3;
        }
        EXPECT_GT(moved, pixels / 20) << n;
        EXPECT_EQ(PFX_OFFSET_ICON[n].width, 32);
    }
    pfx_free_offset_maps();
}

TEST_F(ShowContent, TheShowsCombosLoadIntoTheFirstBankWithTheirIcons) {
    FRAME_WIDTH = 1280;
    FRAME_HEIGHT = 720;
    std::filesystem::create_directory_symlink("out/dat", "dat");
    PfxSettings channel0;
    pfx_settings_defaults(&channel0);
    PFX_CHANNEL[0] = &channel0;
    combo_load_all();
    EXPECT_EQ(COMBO_COUNT, 4);
    for (int32_t slot = 0; slot < 4; ++slot) {
        const ComboSlot& c = COMBO_SLOTS[slot];
        ASSERT_TRUE(c.used) << slot;
        EXPECT_GT(std::strlen(c.name), 0u);
        ASSERT_EQ(c.icon.width * c.icon.height, 64 * 24) << slot;
        EXPECT_NE(c.icon.pixels32()[0] & 0xFFFFFF, 0x505050u) << slot; // its own icon, not the stand-in
    }
    EXPECT_EQ(COMBO_SLOTS[0].settings->mirror_hor, 1);
    EXPECT_EQ(COMBO_SLOTS[3].settings->shift_x, 3);
    combo_clear_all();
    PFX_CHANNEL[0] = nullptr;
}

    // The posteffect fonts: three fonts of the three cell sizes, each with glyphs from a dot or two to a full
    // cell, so that the darkest cells draw their lightest glyph, white a full cell and the brightnesses
    // between go up in ink. The emboss light is an 8-bit 256 x 256 picture, brightest in the middle.
    TEST_F(ShowContent, PosteffectFontsAndTheEmbossLightLoad) {
        FRAME_WIDTH = 1280;
        FRAME_HEIGHT = 720;
        pfx_load_fonts();
        ASSERT_EQ(PFX_FONT_COUNT, 3);
        const int32_t cells[3][2] = {{8, 8}, {16, 16}, {8, 16}};
        for (int32_t f = 0; f < PFX_FONT_COUNT; ++f) {
            const PfxFont& font = PFX_FONTS[f];
            EXPECT_EQ(font.cell_width, cells[f][0]) << f;
            EXPECT_EQ(font.cell_height, cells[f][1]) << f;
            const int32_t bytes = font.cell_width / 8 * font.cell_height;
            auto ink = [&](int32_t brightness) {
                const uint8_t* g = font.pixels + int64_t{font.glyph_for_brightness[brightness]} * bytes;
                int32_t set = 0;
                for (int32_t i = 0; i < bytes; ++i) set += __builtin_popcount(g[i]);
                return set;
            };
            EXPECT_GE(ink(0), 1) << f;
            EXPECT_LE(ink(0), 4) << f;
            EXPECT_EQ(ink(255), 8 * bytes) << f;
            int32_t rising = 0;
            for (int32_t k = 16; k < 256; k += 16) rising += ink(k) >= ink(k - 16);
            EXPECT_GE(rising, 13) << f;
            std::set<int32_t> glyphs(font.glyph_for_brightness, font.glyph_for_brightness + 256);
            EXPECT_GE(glyphs.size(), 16u) << f;
        }
        pfx_free_fonts();
        pfx_load_emboss_light();
        ASSERT_NE(PFX_EMBOSS_LIGHT.pixels, nullptr);
        EXPECT_EQ(PFX_EMBOSS_LIGHT.kind, PIC_8);
        const uint8_t* light = PFX_EMBOSS_LIGHT.pixels;
        EXPECT_GT(light[128 * 256 + 128], 200);
        EXPECT_LT(light[0], 20);
        EXPECT_GT(light[128 * 256 + 128], light[128 * 256 + 64]);
        gfx_pic_free(&PFX_EMBOSS_LIGHT);
    }

} // namespace
} // namespace tv
