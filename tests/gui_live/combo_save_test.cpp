/*
 * Drives combo_save() from start to finish: a pending name and description, the edited settings
 * and a piece of the mixed frame go in, and a slot, a text file and an icon picture come out. The
 * fixture supplies a frame whose pixels encode their own position, so an icon shows where it was
 * cut from. Each test sets the pending text before it saves, because a successful save empties it.
 * The tests then compare the slot, the folder and the page state, and one clears the slots and
 * loads the files back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_fixture.h"
#include "base/file_size_limit.h"
#include "base/frames.h"
#include "gui/panel.h"
#include "gui_live/combo_save.h"
#include "platform/input_devices.h"
#include "posteffects/pfx_combo_fixture.h"

namespace tv::test {
namespace {

class ComboSave : public ComboTest {
  public:
    TempFolder folder;
    std::vector<uint32_t> frame;
    FrameSlot saved_mix = nullptr;

    // The base fixture goes first, then the mixer's output is pointed at this test's own frame.
    // TearDown puts the old pointer back before the base cleans up, so MIX_FRAME does not outlive
    // the vector it points into.
    void SetUp() override {
        ComboTest::SetUp();
        frame.assign(size_t(FRAME_WIDTH) * (FRAME_HEIGHT + 1), 0);
        for (int32_t y = 0; y < FRAME_HEIGHT; ++y)
            for (int32_t x = 0; x < FRAME_WIDTH; ++x) frame[size_t(y) * FRAME_WIDTH + x] = pixel(x, y);
        saved_mix = MIX_FRAME;
        MIX_FRAME = frame.data();
        GUI_EDIT_CHANNEL = 1;
        POINTER_X = POINTER_Y = 0;
        COMBO_PENDING_NAME[0] = COMBO_PENDING_DESC[0] = 0;
        std::filesystem::create_directories("dat/tarvelin/combos");
    }
    void TearDown() override {
        MIX_FRAME = saved_mix;
        GUI_EDIT_CHANNEL = 0;
        POINTER_X = POINTER_Y = 0;
        ComboTest::TearDown();
    }
    // Column above bit 12, row below it: pixel(1, 2) is 0x1002. Positions stay distinct while both
    // are under 4096, and the value then fits the 24 colour bits.
    static uint32_t pixel(int32_t x, int32_t y) { return uint32_t(x) << 12 | uint32_t(y); }
    static void pending(const char* name, const char* desc) {
        std::snprintf(COMBO_PENDING_NAME, sizeof COMBO_PENDING_NAME, "%s", name);
        std::snprintf(COMBO_PENDING_DESC, sizeof COMBO_PENDING_DESC, "%s", desc);
    }
    static std::vector<std::string> combo_files() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator("dat/tarvelin/combos"))
            out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting puts a combo's text file before its .tga, which
        // the index checks rely on.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ComboSave, ASavedComboLoadsBackWithItsSettingsAndIcon) {
    PFX_EDIT =
        record({"init", "emboss,shadow", "emboss_level,77", "hue,12", "pipeline,3,40,50", "mirror_ver,on"});
    const PfxSettings edited = PFX_EDIT;
    // The commas must vanish from both texts, since a comma separates key and value in the file.
    pending("dusk, low", "a, description");
    POINTER_X = 630;
    POINTER_Y = 470;
    ASSERT_EQ(combo_save(), 1);
    EXPECT_EQ(COMBO_PENDING_NAME[0], 0);
    EXPECT_EQ(COMBO_PENDING_DESC[0], 0);
    const std::vector<std::string> files = combo_files();
    ASSERT_EQ(files.size(), 2u);
    const std::string stem = files[0].substr(0, files[0].size() - 4);
    EXPECT_EQ(files[1], stem + ".tga");
    EXPECT_EQ(stem.size(), std::string("tarv-191226-103000-000").size()) << stem;
    const std::string text = read_file("dat/tarvelin/combos/" + files[0]);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("$combo_name,DUSK LOW\r\n$combo_desc,A DESCRIPTION\r\n$combo_pos,0\r\n$combo_icon," +
                             stem + ".tga\r\ninit\r\n",
                         0),
              0u)
        << text;

    // The icon came from the frame's last 64 x 24 pixels.
    const Picture& icon = COMBO_SLOTS[0].icon;
    ASSERT_EQ(icon.width * icon.height, COMBO_ICON_WIDTH * COMBO_ICON_HEIGHT);
    EXPECT_EQ(icon.pixels32()[0], pixel(FRAME_WIDTH - 64, FRAME_HEIGHT - 24));
    EXPECT_EQ(icon.pixels32()[64 * 24 - 1], pixel(FRAME_WIDTH - 1, FRAME_HEIGHT - 1));

    // Emptying the slots first means that what is compared below can only have come from the
    // files.
    combo_clear_all();
    combo_load_all();
    ASSERT_TRUE(COMBO_SLOTS[0].used);
    EXPECT_STREQ(COMBO_SLOTS[0].name, "DUSK LOW");
    EXPECT_TRUE(same(*COMBO_SLOTS[0].settings, edited)) << differing_bytes(*COMBO_SLOTS[0].settings, edited);
    const Picture& loaded = COMBO_SLOTS[0].icon;
    ASSERT_NE(loaded.pixels, nullptr);
    for (int32_t y : {0, 23})
        for (int32_t x : {0, 63})
            EXPECT_EQ(loaded.pixels32()[y * 64 + x] & 0xFFFFFF,
                      pixel(FRAME_WIDTH - 64 + x, FRAME_HEIGHT - 24 + y))
                << x << "," << y;
}

TEST_F(ComboSave, TwoSavesInOneSecondGetTwoFilesAndASmallFrameGivesAClampedIcon) {
    pending("one", "");
    ASSERT_EQ(combo_save(), 1);
    pending("two", "");
    // The vector keeps its contents, so frame[39] is now the last pixel of row 0. Icon pixel 40
    // lies past the frame's right edge and row 20 below its bottom.
    FRAME_WIDTH = 40; // narrower than an icon: the pixels it has, the rest black
    FRAME_HEIGHT = 20;
    POINTER_X = -5;
    POINTER_Y = 3;
    ASSERT_EQ(combo_save(), 1);
    EXPECT_EQ(combo_files().size(), 4u);
    EXPECT_EQ(COMBO_COUNT, 2);
    const Picture& icon = COMBO_SLOTS[1].icon;
    EXPECT_EQ(icon.pixels32()[0], frame[0]);
    EXPECT_EQ(icon.pixels32()[39], frame[39]);
    EXPECT_EQ(icon.pixels32()[40], 0u);
    EXPECT_EQ(icon.pixels32()[20 * 64], 0u);
}

// The disk fills while the combo file is written: no cut combo file is left for the next start to
// load, and no icon without its combo.
TEST_F(ComboSave, AFailedWriteLeavesNoComboFile) {
    PFX_EDIT = record({"init", "emboss,shadow", "hue,12", "pipeline,3,40,50"});
    pending("full disk", "");
    {
        // The name line alone takes 23 characters, so the limit of 40 is hit early in the file.
        // The inner scope lifts it before the folder is checked.
        FileSizeLimit full(40);
        ASSERT_EQ(combo_save(), 1); // the slot holds the combo for this run
    }
    EXPECT_TRUE(COMBO_SLOTS[0].used);
    EXPECT_TRUE(combo_files().empty());
}

TEST_F(ComboSave, PagesFollowTheSavedSlot) {
    struct Case {
        int32_t taken; // slots 0..taken-1 used before the save
        int32_t shown;
        int32_t page, selected;
    };
    // With 120 slots taken the save lands in slot 120, which is page 2, position 20, at 50 slots a
    // page. The selection is set only if that page was already shown; otherwise the page changes
    // and nothing is selected.
    for (const Case& c : {Case{120, 0, 2, COMBO_NONE_SELECTED}, Case{120, 2, 2, 20}, Case{3, 0, 0, 3}}) {
        SCOPED_TRACE(c.taken);
        combo_clear_all();
        for (int32_t i = 0; i < c.taken; ++i) put(i, defaults());
        combo_page_set(c.shown);
        EXPECT_EQ(combo_page_get(), c.shown);
        pending("x", "");
        ASSERT_EQ(combo_save(), 1);
        EXPECT_EQ(combo_page_get(), c.page);
        // SetUp chose channel 1 for editing, so its page follows the save while channel 0 stays on
        // page 0.
        EXPECT_EQ(PFX_RUNTIME[1].combo_page, c.page);
        EXPECT_EQ(COMBO_SELECTED, c.selected);
        EXPECT_EQ(COMBO_GRID_REDRAW[0] + COMBO_GRID_REDRAW[1], 2);
    }
    EXPECT_EQ(PFX_RUNTIME[0].combo_page, 0);
}

TEST_F(ComboSave, NothingIsStoredWithoutANameOrAFreeSlot) {
    // A name of nothing but commas counts as no name.
    pending(",,", "desc");
    EXPECT_EQ(combo_save(), 0);
    for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i) COMBO_SLOTS[i].used = 1;
    pending("full", "desc");
    testing::internal::CaptureStderr();
    EXPECT_EQ(combo_save(), 0);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "ERROR (combo_save) >> maximum 450 combos"));
    // A refused save keeps the pending text, unlike a successful one.
    EXPECT_STREQ(COMBO_PENDING_NAME, "full");
    EXPECT_TRUE(combo_files().empty());
}

} // namespace
} // namespace tv::test
