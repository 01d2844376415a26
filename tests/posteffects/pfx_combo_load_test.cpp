/*
 * Writes combo files into a folder, has combo_load_all read them, and compares the resulting
 * slots, counters, log text and channel records with what the files asked for. Expected settings
 * come from the same command lines parsed in memory, so a loaded slot can be compared with them as
 * a whole record. Files must be written before the load, and their names matter: they begin with a
 * letter where one file has to claim a slot ahead of another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_fixture.h"
#include "modules/picture/picture_fixture.h"
#include "pfx_combo_fixture.h"

namespace tv::test {
namespace {

const std::string FOLDER = "dat/tarvelin/combos/";

class ComboLoad : public ComboTest {
  public:
    // As a member it exists before SetUp writes the first file and is destroyed only after
    // TearDown.
    TempFolder folder;

    void SetUp() override {
        ComboTest::SetUp();
        write_file("dat/tarvelin/gui/wpe_combo_noicon.tga", tga_solid(64, 24, 0x0000FF));
    }
    // Masks off the fourth byte; 0xDEAD stands for a slot without pixels and equals neither icon
    // value used here.
    static uint32_t icon_pixel(int32_t slot) {
        const Picture& p = COMBO_SLOTS[slot].icon;
        return p.pixels ? p.pixels32()[0] & 0xFFFFFF : 0xDEAD;
    }
    static std::string load_logging() {
        testing::internal::CaptureStderr();
        combo_load_all();
        return testing::internal::GetCapturedStderr();
    }
};

// Slot 7 goes to a_first, so b_same_slot is dropped. The two <free> files get the lowest open
// slots, 0 and then 1.
TEST_F(ComboLoad, AFolderOfCombosFillsItsSlotsAndLeavesChannelZeroAtTheDefaults) {
    const PfxSettings nega = record({"init", "nega,on"});
    const PfxSettings gray = record({"init", "gray,on", "zoom,100"});
    write_file(FOLDER + "a_first.cmb", combo_text("first", "7", "a.tga", nega));
    write_file(FOLDER + "a.tga", tga_solid(64, 24, 0x00FF00));
    write_file(FOLDER + "b_same_slot.cmb", combo_text("second", "7", "a.tga", gray));
    write_file(FOLDER + "c_free.cmb",
               combo_text(std::string(70, 'f').c_str(), "<free>", "missing.tga", gray));
    write_file(FOLDER + "d_outside.cmb",
               combo_text("outside", "<free>", "../gui/wpe_combo_noicon.tga", nega));
    // Slots run from 0 to 449, so 450 is the first number refused.
    write_file(FOLDER + "e_no_slot.cmb", combo_text("far", "450", "a.tga", nega));
    write_file(FOLDER + "f_lens.cmb", "$combo_pos,20\r\ninit\r\nlens,200\r\ntwirl_level,9\r\n");
    // A dangling link is listed in the folder but cannot be opened, which has to give a log line
    // and not end the load.
    std::filesystem::create_symlink("nowhere.cmb", FOLDER + "g_broken.cmb");
    // These two levels are globals, not part of a slot's record. The values differ from the 200
    // and 9 in f_lens.cmb, so a load that left its own levels behind would show.
    PFX_LENS_LEVEL = 33;
    PFX_TWIRL_LEVEL = 44;

    const std::string log = load_logging();

    // Seven entries less b, e and g. The used slots are 0, 1, 7 and 20, and combo_stored_slot
    // counts them from 1 in ascending order: the fourth is 20, the fifth gives -1.
    EXPECT_EQ(COMBO_COUNT, 4);
    EXPECT_EQ(combo_stored_slot(1), 0);
    EXPECT_EQ(combo_stored_slot(4), 20);
    EXPECT_EQ(combo_stored_slot(5), -1);
    struct Slot {
        int32_t slot;
        std::string name;
        uint32_t icon;
        const PfxSettings* settings;
    };
    // Names are stored in upper case and cut to 63 characters, so 70 times f becomes 63 times F.
    const std::string cut(63, 'F');
    for (const Slot& s : {Slot{7, "FIRST", 0x00FF00, &nega}, Slot{0, cut, 0x0000FF, &gray},
                          Slot{1, "OUTSIDE", 0x0000FF, &nega}}) {
        SCOPED_TRACE(s.slot);
        ASSERT_TRUE(COMBO_SLOTS[s.slot].used);
        EXPECT_EQ(COMBO_SLOTS[s.slot].name, s.name);
        EXPECT_STREQ(COMBO_SLOTS[s.slot].desc, "made by a test");
        EXPECT_EQ(icon_pixel(s.slot), s.icon);
        EXPECT_EQ(COMBO_SLOTS[s.slot].label.height, COMBO_LABEL_HEIGHT);
        EXPECT_GT(COMBO_SLOTS[s.slot].label.width, 0);
        EXPECT_TRUE(same(*COMBO_SLOTS[s.slot].settings, *s.settings))
            << differing_bytes(*COMBO_SLOTS[s.slot].settings, *s.settings);
    }
    EXPECT_EQ(COMBO_SLOTS[20].settings->lens_twirl, 1);
    EXPECT_TRUE(contains(log, "b_same_slot.cmb dropped: slot 7 is taken")) << log;
    EXPECT_TRUE(contains(log, "e_no_slot.cmb dropped: slot 450 outside 0..449")) << log;
    EXPECT_TRUE(contains(log,
                         "> files < tarvelin\\combos\\d_outside.cmb line 4 refused, the name leaves dat/: "
                         "../gui/wpe_combo_noicon.tga"))
        << log;
    EXPECT_TRUE(contains(log, "> error loading tarvelin\\combos\\g_broken.cmb combo")) << log;
    EXPECT_FALSE(contains(log, "missing.tga")) << log;

    EXPECT_EQ(PFX_LENS_LEVEL, 33);
    EXPECT_EQ(PFX_TWIRL_LEVEL, 44);
    EXPECT_TRUE(same(records[0], defaults())) << differing_bytes(records[0], defaults());
    ASSERT_NE(COMBO_SLOTS[COMBO_DEFAULT].settings, nullptr);
    EXPECT_TRUE(same(*COMBO_SLOTS[COMBO_DEFAULT].settings, defaults()));
}

TEST_F(ComboLoad, AWrittenComboLoadsBackAndAppliesWithItsCachesEmpty) {
    const PfxSettings s = record({"init", "emboss,light", "emboss_level,200", "hue,40", "gen,0,sin,3,9",
                                  "pipeline,4,100,20", "flip_hor,on", "countour,5", "font,,rgb"});
    write_file(FOLDER + "round.cmb", combo_text("round", "12", "", s));
    combo_load_all();
    ASSERT_TRUE(COMBO_SLOTS[12].used);
    EXPECT_TRUE(same(*COMBO_SLOTS[12].settings, s)) << differing_bytes(*COMBO_SLOTS[12].settings, s);
    EXPECT_EQ(icon_pixel(12), 0x0000FFu);

    PFX_PIPELINE_CHANGED = 0;
    // The channel comes first, then the slot. The channel receives the stored record with its
    // caches cleared, so the expected copy gets the same clearing before the comparison; the
    // changed flag is zeroed first to show that the copy raises it.
    combo_copy_to_channel(1, 12);
    PfxSettings expected = s;
    pfx_settings_clear_caches(&expected);
    EXPECT_TRUE(same(records[1], expected)) << differing_bytes(records[1], expected);
    EXPECT_EQ(records[1].zoom_map_size, -1);
    EXPECT_EQ(records[1].offset_built_map, -1);
    EXPECT_EQ(PFX_PIPELINE_CHANGED, 1);
}

TEST_F(ComboLoad, ATruncatedFileLoadsWhatItHoldsWithValuesClamped) {
    // 200 digits overflow every integer type, yet the size must end at its upper bound of 320, not
    // at a wrapped value.
    const std::string long_line = "zoom," + std::string(200, '9');
    // There is no icon line, lines end in a bare newline, and the last command has none at all but
    // must still count.
    write_file(FOLDER + "cut.cmb", "$combo_name," + std::string(120, 'n') + "\n$combo_pos,3\n" + long_line +
                                       "\nmosaic,5000\nnega,on");
    combo_load_all();
    ASSERT_TRUE(COMBO_SLOTS[3].used);
    const PfxSettings& s = *COMBO_SLOTS[3].settings;
    EXPECT_EQ(std::string(COMBO_SLOTS[3].name), std::string(63, 'N'));
    EXPECT_EQ(s.zoom, 1);
    EXPECT_EQ(s.zoom_size, 320);
    EXPECT_EQ(s.mosaic, 1);
    EXPECT_EQ(s.mosaic_size, 255);
    EXPECT_EQ(s.nega, 1);
    EXPECT_EQ(COMBO_COUNT, 1);
}

// A combo saved with a byte-order mark keeps its first line: its name and the slot it asks for.
TEST_F(ComboLoad, AByteOrderMarkIsNoTextOfTheFirstLine) {
    const PfxSettings nega = record({"init", "nega,on"});
    write_file(FOLDER + "marked.cmb", "\xEF\xBB\xBF" + combo_text("marked", "3", "", nega));
    write_file(FOLDER + "posed.cmb", "\xEF\xBB\xBF$combo_pos,5\ninit\ngray,on\n");
    combo_load_all();
    ASSERT_TRUE(COMBO_SLOTS[3].used);
    EXPECT_EQ(std::string(COMBO_SLOTS[3].name), "MARKED");
    EXPECT_TRUE(COMBO_SLOTS[5].used);
    // Slot 0 is the lowest free one, where a file would land if the mark hid its $combo_pos line.
    EXPECT_FALSE(COMBO_SLOTS[0].used);
}

// Files that hold no posteffect command (empty, not a combo at all, or only a header) take no slot, so
// the show's own combo keeps the slot it asks for.
TEST_F(ComboLoad, AFileWithoutCommandsIsRefusedWithoutTakingASlot) {
    write_file(FOLDER + "a_empty.cmb", "");
    // The explicit length of 7 keeps the zero byte and what follows it; a plain literal would stop
    // after three bytes.
    write_file(FOLDER + "b_noise.cmb", std::string("\x01\x02\xff\x00zz\n", 7) + "not,a,combo\nhello\n");
    // Its <free> would claim slot 0 before show.cmb, which sorts last, could ask for it.
    write_file(FOLDER + "c_header.cmb", "$combo_name,bare\r\n$combo_pos,<free>\r\n");
    const PfxSettings nega = record({"init", "nega,on"});
    write_file(FOLDER + "show.cmb", combo_text("show", "0", "", nega));

    const std::string log = load_logging();

    EXPECT_EQ(COMBO_COUNT, 1);
    ASSERT_TRUE(COMBO_SLOTS[0].used);
    EXPECT_STREQ(COMBO_SLOTS[0].name, "SHOW");
    EXPECT_TRUE(same(*COMBO_SLOTS[0].settings, nega)) << differing_bytes(*COMBO_SLOTS[0].settings, nega);
    for (const char* file : {"a_empty.cmb", "b_noise.cmb", "c_header.cmb"})
        EXPECT_TRUE(contains(log, std::string(file) + " refused: no posteffect command")) << file << log;
}

} // namespace
} // namespace tv::test
