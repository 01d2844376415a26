/*
 * Checks what fader_init makes of the map list on disk, and what fader_build_ramp writes into the
 * ramp tables. The fixture sets the frame size and moves into a temporary folder; a test then
 * writes maps and a list by relative path, calls fader_init and reads the shared FADERS record.
 * The files have to be written before that call. The ramp test needs no files and stands outside
 * the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/startup_state.h"
#include "gfx/ramp_store.h"
#include "mixer/fader_block.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh folder with its own dat/ of generated maps.
class FaderSetup : public ::testing::Test {
  protected:
    fs::path old_dir;
    fs::path dir;
    void SetUp() override {
        FRAME_WIDTH = 160;
        FRAME_HEIGHT = 120;
        old_dir = fs::current_path();
        dir = fs::temp_directory_path() / ("fader_setup_" + std::to_string(::getpid()));
        fs::create_directories(dir / "dat/tarvelin/fadermaps");
        fs::create_directories(dir / "dat/tarvelin/motionblur");
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leaves the folder before deleting it: the working directory belongs to the whole
        // process, and later tests need one that still exists.
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // An uncompressed grey TGA (type 3), rows bottom-up, every byte the value.
    static void write_map(const std::string& name, int32_t w, int32_t h, uint8_t value, uint8_t bits = 8) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A depth other than 8 is marked as type 2, uncompressed true colour. Width and height go
        // low byte first, so 160 is stored as 160, 0.
        uint8_t header[18] = {0,
                              0,
                              static_cast<uint8_t>(bits == 8 ? 3 : 2),
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(w & 255),
                              static_cast<uint8_t>(w >> 8),
                              static_cast<uint8_t>(h & 255),
                              static_cast<uint8_t>(h >> 8),
                              bits,
                              0};
        std::fwrite(header, 1, 18, f);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * (bits / 8), value);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
    static void write_list(const std::string& text) {
        std::FILE* f = std::fopen("dat/tarvelin/fadermaps/list.txt", "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
};

// Of the six lines only a and E give maps, packed into entries 0 and 1: two are comments, c names
// no file and f names one that does not exist. Keys come out in upper case, and RAMP.TGA finds the
// file written as ramp.tga.
TEST_F(FaderSetup, ListLinesCommentsAndMissingFiles) {
    write_map("dat/tarvelin/fadermaps/ramp.tga", 160, 120, 9);
    write_list("a ramp.tga\r\n#b ramp.tga\r\nc\r\n; d ramp.tga\r\nE RAMP.TGA\r\nf missing.tga\r\n");
    fader_init();
    ASSERT_EQ(FADERS.map_count, 2);
    EXPECT_EQ(FADERS.maps[0].key, 'A');
    EXPECT_EQ(FADERS.maps[1].key, 'E');
    EXPECT_EQ(FADERS.maps[0].map.pixels[100], 9);
    EXPECT_EQ(FADERS.maps[0].thumb.width, 32);
    EXPECT_EQ(FADERS.maps[0].thumb.pixels[5], 9);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NE(CHANNEL_FRAME[c], nullptr);
        EXPECT_NE(CHANNEL_BACK_FRAME[c], nullptr);
    }
    EXPECT_NE(FADERS.key_table, nullptr);
}

// A comment longer than a line stays one comment and says nothing, after spaces too; a long line that
// is no comment is cut and told, and no piece of either is read as a map.
TEST_F(FaderSetup, ALongCommentStaysOneCommentWithoutAWord) {
    write_map("dat/tarvelin/fadermaps/ramp.tga", 160, 120, 9);
    // The tail of the first and last long lines looks like a map line of its own, so reading a
    // line in pieces would add a map z and raise the count.
    const struct {
        std::string list;
        int maps;
        bool cut_told;
    } cases[] = {
        {"# " + std::string(300, 'c') + " z ramp.tga\na ramp.tga\n", 1, false},
        {";" + std::string(1000, ';') + "\nb ramp.tga\n", 1, false},
        {"   # " + std::string(200, 'c') + "\r\nc ramp.tga\r\n", 1, false},
        {"a ramp.tga" + std::string(200, ' ') + "z ramp.tga\nd ramp.tga\n", 2, true},
    };
    for (const auto& c : cases) {
        write_list(c.list);
        testing::internal::CaptureStderr();
        fader_init();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(FADERS.map_count, c.maps) << c.list.substr(0, 20);
        EXPECT_EQ(err.find("(fader_init) >> line 1 is longer than 127 characters") != std::string::npos,
                  c.cut_told)
            << err;
        // Holds for no warning too, as both searches then return npos; two warnings would give
        // different positions.
        EXPECT_EQ(err.find("WARNING"), err.rfind("WARNING")) << err; // one warning at most
        fader_release();
    }
}

TEST_F(FaderSetup, AtMostThirtySixMaps) {
    write_map("dat/tarvelin/fadermaps/m.tga", 160, 120, 1);
    std::string list;
    // The keys start again at a after 26 lines, so the count can pass 26 only if lines with a
    // repeated key are kept as maps of their own.
    for (int i = 0; i < 40; ++i) list += std::string(1, static_cast<char>('a' + i % 26)) + " m.tga\n";
    write_list(list);
    fader_init();
    EXPECT_EQ(FADERS.map_count, FADER_MAP_MAX);
}

TEST_F(FaderSetup, NoListTakesTheMask) {
    write_map("dat/tarvelin/motionblur/mask.tga", 160, 120, 3);
    fader_init();
    ASSERT_EQ(FADERS.map_count, 1);
    EXPECT_EQ(FADERS.maps[0].key, 'q');
    // Row 17 is past the single loaded map and falls back to the first.
    EXPECT_EQ(fader_map_at(17), &FADERS.maps[0].map);
}

TEST_F(FaderSetup, WrongMapsAndLongNamesAreRefused) {
    write_map("dat/tarvelin/fadermaps/small.tga", 80, 60, 1);
    write_map("dat/tarvelin/fadermaps/colour.tga", 160, 120, 1, 24);
    // The first map is not of the frame's size and the second is not 8-bit. The third line has 116
    // characters, under the 127 limit, so it reaches the name check uncut.
    write_list("a small.tga\nb colour.tga\nc " + std::string(110, 'x') + ".tga\n");
    fader_init();
    EXPECT_EQ(FADERS.map_count, 0);
    EXPECT_EQ(fader_map_at(0), nullptr);
}

TEST(FaderRamp, WidthsZeroAndFull) {
    fader_build_ramp(5, 0);
    // Width 0 rises over the whole range: p = 128 gives 127 * 128 / 256 = 63, stored as 63 * 256 =
    // 16128. Positions below 0 stay at 0 and those from 256 on at 127 * 256 = 32512.
    for (int p = 0; p < 256; ++p) EXPECT_EQ(RAMP_ROW[5][ramp_index(p)], (127 * p / 256) * 256) << p;
    EXPECT_EQ(RAMP_ROW[5][ramp_index(-1)], 0);
    EXPECT_EQ(RAMP_ROW[5][ramp_index(256)], 32512);
    EXPECT_EQ(RAMP_PAIR3[5][3 * ramp_index(128) + 2], 127u | 127u << 16);
    EXPECT_EQ(RAMP_ROW3[5][3 * ramp_index(300) + 1], 32512);

    // Width 127 is nearly a hard cut: of the 768 positions tried only 128 lies between the ends,
    // with 127 still at zero and 129 already full.
    fader_build_ramp(6, 127);
    int between = 0;
    for (int p = -256; p <= 511; ++p) {
        const int32_t r = RAMP_ROW[6][ramp_index(p)];
        if (r != 0 && r != 32512) ++between;
    }
    EXPECT_EQ(between, 1);
    EXPECT_EQ(RAMP_ROW[6][ramp_index(127)], 0);
    EXPECT_EQ(RAMP_ROW[6][ramp_index(128)], 63 * 256);
    EXPECT_EQ(RAMP_PAIR3[6][3 * ramp_index(128)], 127u | 127u << 16);
    EXPECT_EQ(RAMP_PAIR3[6][3 * ramp_index(129)], 255u | 255u << 16);
}

} // namespace
} // namespace tv
