// slider: the bank lists, the slide timing, the fades, tall pictures, keys, knobs and the touch-pad,
// random orders, the thumbnails and previews, the row life cycle, the parameter lines and two rows
// loading at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/engine_settings.h"
#include "base/file_fixture.h"
#include "base/pack.h"
#include "base/random.h"
#include "control/midi_mapper.h"
#include "control/midi_store.h"
#include "gfx/packed_scalar.h"
#include "gfx/picture_file.h"
#include "gfx/ramp_store.h"
#include "gfx/tga.h"
#include "gui/panel.h"
#include "gui/widgets.h"
#include "modules/module_harness.h"
#include "modules/picture/picture_fixture.h"
#include "modules/picture/slider/slider.h"

namespace tv::test {
namespace {

using slider::banks;
using slider::picture_count;
using slider::pictures;

constexpr int32_t W = 160, H = 120;
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, GREEN = 0x00FF00;

class SliderTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ModuleHarness h;

    void TearDown() override {
        harness_close(&h);
        GUI_SHOWN = 0;
    }
    // The bank list and the folders (name, then its pictures: file name and bytes).
    void write_banks(
        const std::string& list,
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& dirs) {
        write_file("dat/slider/list.txt", list);
        for (const auto& d : dirs) {
            std::string names;
            for (const auto& f : d.second) {
                names += f.first + "\n";
                write_file("dat/slider/" + d.first + "/" + f.first, f.second);
            }
            write_file("dat/slider/" + d.first + "/list.txt", names);
        }
    }
    // Three solid pictures in bank 1 ("colours"), the tall labelled one in bank 2.
    void open_colours(const std::string& timing = "1000 1000") {
        write_banks("1 colours " + timing + "\n2 tall 1000 0\n",
                    {{"colours",
                      {{"red.tga", tga_solid(W, H, RED)},
                       {"blue.tga", tga_solid(W, H, BLUE)},
                       {"green.tga", tga_solid(W, H, GREEN)}}},
                     {"tall", {{"tall.tga", tga_file(W, 240, 24, 4)}, {"red.tga", tga_solid(W, H, RED)}}}});
        open();
    }
    void open() {
        ASSERT_TRUE(harness_open(&h, "slider", W, H, {"source_slider"}));
        harness_attach(&h, 0);
    }
    SliderState* st(int row = 0) { return static_cast<SliderState*>(harness_row_state(&h, row)); }
    uint32_t pixel(int x, int y, int row = 0) { return harness_frame(&h, row)[y * W + x] & 0xFFFFFF; }
    void parse(const std::string& line, int row = 0) { harness_parse(&h, row, line.c_str()); }
    void press(uint8_t key, const char* mods = "", int row = 0) {
        harness_input(&h, row, key_event(key, mods));
    }
    void show_at(int time, int row = 0) {
        parse("time," + std::to_string(time), row);
        harness_render(&h, row);
    }
};

// Keys outside 0..9 and A..Z, short lines and names leaving the folder are skipped; a later line
// for a key replaces its bank; in a folder list a missing file is logged and skipped and the first
// empty line ends the list.
TEST_F(SliderTest, TheListsFollowTheirRules) {
    write_banks("# banks\n; more\n1 first 3000 1500\n! bad 100 100\n1 second 2000 500\na night 1000 0 rand\n"
                "2 ../up 100 100\n3 short 100\n4   spaced    700   -5\n",
                {{"second", {{"one.tga", tga_solid(4, 4, RED)}}},
                 {"night", {{"a.tga", tga_solid(4, 4, RED)}, {"b.tga", tga_solid(4, 4, BLUE)}}},
                 {"spaced", {{"s.tga", tga_solid(4, 4, RED)}}}});
    write_file("dat/slider/second/list.txt", "one.tga\nmissing.tga\n..\\..\\secret.tga\n\none.tga\n");
    write_file("dat/slider/first/list.txt", "gone.tga\n");
    testing::internal::CaptureStderr();
    open();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("!slider! file slider\\second\\missing.tga doesn't exist!"), std::string::npos) << err;
    EXPECT_NE(err.find("> files < slider\\list.txt line 7 refused, the name leaves dat/: ../up"),
              std::string::npos)
        << err;
    EXPECT_NE(
        err.find(
            "> files < slider\\second\\list.txt line 3 refused, the name leaves dat/: ..\\..\\secret.tga"),
        std::string::npos)
        << err;
    const SliderBank& b1 = banks[1];
    EXPECT_STREQ(b1.folder, "second");
    EXPECT_EQ(b1.count, 1);
    EXPECT_EQ(b1.show_ms, 2000);
    EXPECT_EQ(b1.fade_ms, 500);
    EXPECT_TRUE(b1.has_pictures);
    EXPECT_STREQ(pictures[b1.first].file.c_str(), "slider\\second\\one.tga");
    EXPECT_STREQ(b1.thumb_name.c_str(), "slider\\second\\one_t.tga");
    const SliderBank& a = banks[10];
    EXPECT_EQ(a.key, 'A');
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.random, 1);
    EXPECT_EQ(pictures[a.first + 1].order[3], a.first + 1);
    EXPECT_EQ(banks[2].count, 0);
    EXPECT_FALSE(banks[3].has_pictures);
    EXPECT_EQ(banks[4].count, 1);
    EXPECT_EQ(banks[4].show_ms, 700);
    EXPECT_EQ(banks[4].fade_ms, 0); // a negative time is read as 0
    EXPECT_EQ(picture_count, 4);
}

TEST_F(SliderTest, ThePictureListHoldsAtMost2048) {
    std::string names;
    for (int i = 0; i < 2100; ++i) names += "p.tga\n";
    write_banks("1 many 100 100\n2 more 100 100\n",
                {{"many", {{"p.tga", tga_solid(4, 4, RED)}}}, {"more", {{"p.tga", tga_solid(4, 4, RED)}}}});
    write_file("dat/slider/many/list.txt", names);
    open();
    EXPECT_EQ(picture_count, 2048);
    EXPECT_EQ(banks[1].count, 2048);
    EXPECT_FALSE(banks[2].has_pictures);
}

// The slot, the next slot, the place inside the slot and the fade level for a bank's time, and the
// tick's step with its wrap (a negative drift runs the show backward into the cycle's end).
TEST(SliderTiming, SlotsPositionsAndFadeLevels) {
    SliderBank bank{};
    bank.show_ms = 1000;
    bank.fade_ms = 500;
    bank.count = 3;
    const struct {
        int time, offset, slot, next, d, level;
    } cases[] = {{0, 0, 0, 1, 0, 0},         {999, 0, 0, 1, 999, 0},     {1000, 0, 0, 1, 1000, 0},
                 {1250, 0, 0, 1, 1250, 127}, {1499, 0, 0, 1, 1499, 254}, {1500, 0, 1, 2, 0, 0},
                 {4400, 0, 2, 0, 1400, 204}, {0, 1, 1, 2, 0, 0},         {0, 4, 1, 2, 0, 0},
                 {0, -1, 1, 2, 0, 0},        {0, -3, 2, 0, 0, 0},        {3100, -2, 0, 1, 100, 0}};
    for (const auto& c : cases) {
        const SliderTiming t = slider_timing(bank, c.time, c.offset);
        EXPECT_EQ(t.slot, c.slot) << c.time << " " << c.offset;
        EXPECT_EQ(t.next_slot, c.next) << c.time << " " << c.offset;
        EXPECT_EQ(t.d, c.d) << c.time << " " << c.offset;
        EXPECT_EQ(t.level, c.level) << c.time << " " << c.offset;
    }
    const struct {
        int time, step, want;
    } steps[] = {{100, 40, 140}, {4490, 20, 10}, {10, -20, 4489}, {0, -4500, 4499}, {0, -9001, 4498}};
    for (const auto& s : steps)
        EXPECT_EQ(slider_advance(bank, s.time, s.step), s.want) << s.time << " " << s.step;
    // A bank whose show and fade are both 0 has slots of 1 ms, each shown fully faded.
    SliderBank zero{};
    zero.count = 2;
    const SliderTiming t = slider_timing(zero, 5, 0);
    EXPECT_EQ(t.slot, 1);
    EXPECT_EQ(t.d, 0);
    EXPECT_EQ(t.level, 255);
    EXPECT_EQ(slider_advance(zero, 0, 3), 1);
}

// Mid-fade, the frame holds exactly what each mode makes of the two pictures.
TEST_F(SliderTest, TheColourMidFadeIsExactInEachMode) {
    open_colours();
    press('1');
    const struct {
        uint8_t key;
        int mode;
    } modes[] = {{'C', 0}, {'S', 1}, {'L', 2}};
    for (const auto& m : modes) {
        press(m.key, "c");
        EXPECT_EQ(banks[1].fade_mode, m.mode);
        show_at(500);
        EXPECT_EQ(pixel(3, 3), RED) << m.mode;
        show_at(1500); // level 500 x 255 / 1000 = 127
        uint32_t want = 0;
        if (m.mode == 0) want = pk_crossfade_pixel(RED, BLUE, 127) & 0xFFFFFF;
        if (m.mode == 1)
            for (int i = 0; i < 3; ++i)
                want |= uint32_t(pk_addsat_fade(pk_byte(RED, i), pk_byte(BLUE, i), 127)) << (8 * i);
        if (m.mode == 2)
            want = pk_crossfade_pixel(RED, BLUE, int32_t(RAMP_PAIR3[0][6 * 127 + 255] & 0xFFFF)) & 0xFFFFFF;
        EXPECT_EQ(pixel(3, 3), want) << m.mode;
        EXPECT_EQ(pixel(W - 1, H - 1), want) << m.mode;
    }
    // The next slot: blue alone, then fading into green; the last slot fades into the first.
    show_at(2100);
    EXPECT_EQ(pixel(0, 0), BLUE);
    show_at(5000);
    EXPECT_EQ(pixel(0, 0), GREEN);
}

// A picture taller than the frame pans from its top to its bottom over each period, unless centre is
// on; the next picture fades in from its top.
TEST_F(SliderTest, ATallPicturePansUnlessCentred) {
    open_colours();
    press('2');
    const struct { int time, row; } cases[] = {{0, 0}, {250, 30}, {500, 60}, {999, 119}};
    for (const auto& c : cases) {
        show_at(c.time);
        EXPECT_EQ(pixel(5, 0), test_pixel(5, c.row, 4) & 0xFFFFFF) << c.time;
        EXPECT_EQ(pixel(5, H - 1), test_pixel(5, c.row + H - 1, 4) & 0xFFFFFF) << c.time;
    }
    press('V', "c");
    for (int time : {0, 999}) {
        show_at(time);
        EXPECT_EQ(pixel(5, 0), test_pixel(5, 60, 4) & 0xFFFFFF) << time;
    }
}

TEST_F(SliderTest, KeysSelectBanksAndPause) {
    open_colours();
    harness_tick(&h, 0, 40);
    EXPECT_EQ(st()->time, 0); // no bank: the time stands
    press('1');
    EXPECT_EQ(st()->bank, 1);
    harness_tick(&h, 0, 40);
    EXPECT_EQ(st()->time, 40);
    press(' ');
    harness_tick(&h, 0, 40);
    EXPECT_EQ(st()->time, 40);
    press('1'); // the current bank: nothing changes
    EXPECT_EQ(st()->paused, 1);
    press('7'); // a bank without pictures
    EXPECT_EQ(st()->bank, 1);
    press('2', "c"); // with Ctrl no bank is chosen
    EXPECT_EQ(st()->bank, 1);
    harness_render(&h, 0);
    EXPECT_GE(st()->current_index, 0);
    press('2');
    EXPECT_EQ(st()->bank, 2);
    EXPECT_EQ(st()->time, 0);
    EXPECT_EQ(st()->paused, 0);
    EXPECT_EQ(st()->current_index, -1);
    EXPECT_EQ(st()->current.pixels, nullptr);
}

// The knobs change the bank's times (show_ms not below 0, fade_ms not below 100); the touch-pad
// aimed at the row sets the drift and the slot offset.
TEST_F(SliderTest, KnobsAndTheTouchPadChangeTheTiming) {
    open_colours();
    press('1');
    InputEvent knobs{};
    knobs.type = INPUT_KNOBS;
    knobs.knob_changed[0][0] = knobs.knob_changed[0][1] = 1;
    knobs.knob_delta[0][0] = 4;
    knobs.knob_delta[0][1] = -2;
    harness_input(&h, 0, knobs);
    EXPECT_EQ(banks[1].show_ms, 1100);
    EXPECT_EQ(banks[1].fade_ms, 800);
    knobs.knob_delta[0][0] = -100;
    knobs.knob_delta[0][1] = -100;
    harness_input(&h, 0, knobs);
    EXPECT_EQ(banks[1].show_ms, 0);
    EXPECT_EQ(banks[1].fade_ms, 100);
    // The touch-pad: x 75 gives a drift of 315 - 375 = -60, which runs the show backward.
    ASSERT_TRUE(midi_store_map("midi_touchpad_x"));
    ASSERT_TRUE(midi_store_map("midi_touchpad_y"));
    const TouchpadState kept = TOUCHPAD;
    TOUCHPAD.on = TOUCHPAD.active = 1;
    TOUCHPAD.target_a = 0;
    const struct {
        int x, y, drift, offset;
    } pads[] = {{75, 10, -60, -37}, {0, 48, 315, 1}, {63, 60, 0, 1}, {63, 100, 0, 21}};
    InputEvent none{};
    none.type = INPUT_KNOBS;
    for (const auto& p : pads) {
        midi_store_change("midi_touchpad_x", p.x);
        midi_store_change("midi_touchpad_y", p.y);
        harness_input(&h, 0, none);
        midi_store_frame_end();
        EXPECT_EQ(st()->drift, p.drift) << p.x;
        EXPECT_EQ(st()->slot_offset, p.offset) << p.y;
    }
    TOUCHPAD = kept;
    st()->drift = -60;
    harness_tick(&h, 0, 20);
    EXPECT_EQ(st()->time, 300 - 40 - 1); // the cycle is 3 x 100 ms: -40 counts back from its end
}

// The random order keeps the picture of the slot shown and draws the others from all but the bank's
// last picture; a bank of one picture is not shuffled.
TEST_F(SliderTest, TheRandomOrderKeepsTheShownSlot) {
    std::vector<std::pair<std::string, std::string>> four;
    for (const char* n : {"a.tga", "b.tga", "c.tga", "d.tga"}) four.push_back({n, tga_solid(4, 4, RED)});
    write_banks("1 four 100 100 rand\n2 one 100 100 rand\n",
                {{"four", four}, {"one", {{"x.tga", tga_solid(4, 4, RED)}}}});
    open();
    const SliderBank& b = banks[1];
    rand_seed(5);
    std::vector<int> want;
    for (int j = 0; j < 3; ++j) want.push_back(b.first + rand_next() % 3);
    rand_seed(5);
    press('1');
    show_at(50); // slot 0 inside its first fade_ms: its picture is new, so the row's order is drawn again
    EXPECT_EQ(pictures[b.first].order[0], b.first);
    for (int j = 1; j < 4; ++j) EXPECT_EQ(pictures[b.first + j].order[0], want[j - 1]) << j;
    EXPECT_EQ(pictures[b.first + 1].order[1], b.first + 1); // other rows keep theirs
    rand_seed(9);
    press('2');
    harness_render(&h, 0);
    const int32_t after = rand_next(); // no draw was taken
    rand_seed(9);
    EXPECT_EQ(after, rand_next());
}

// With the GUI shown each bank's thumbnail is made from its first picture and kept under dat/ beside
// it; the next start loads it. The current row's preview follows its frame.
TEST_F(SliderTest, ThumbnailsAndPreviewsOnlyWithTheGuiShown) {
    write_banks("1 colours 1000 0\n",
                {{"colours", {{"red.tga", tga_solid(W, H, RED)}, {"blue.tga", tga_solid(W, H, BLUE)}}}});
    open();
    EXPECT_EQ(banks[1].thumb.pixels, nullptr);
    EXPECT_FALSE(std::filesystem::exists("dat/slider/colours/red_t.tga"));
    harness_close(&h);
    GUI_SHOWN = 1;
    open();
    ASSERT_NE(banks[1].thumb.pixels, nullptr);
    EXPECT_EQ(banks[1].thumb.width, 36);
    ASSERT_TRUE(std::filesystem::exists("dat/slider/colours/red_t.tga"));
    Picture kept{};
    ASSERT_EQ(file_load_picture(test::dat("slider\\colours\\red_t.tga"), &kept), 0);
    EXPECT_EQ(kept.width, 36);
    EXPECT_EQ(kept.height, 27);
    gfx_pic_free(&kept);
    press('1');
    show_at(1500);
    EXPECT_EQ(slider::previews[0][0] & 0xFFFFFF, BLUE);
    // The kept file is taken the next time, whatever the picture holds now.
    harness_close(&h);
    write_file("dat/slider/colours/red.tga", "not a picture");
    open();
    EXPECT_NE(banks[1].thumb.pixels, nullptr);
}

// A thumbnail not made yet is no error: the first start with the GUI shown makes it and says nothing
// of a file it could not read. One that is there but cannot be read is told, and made again.
TEST_F(SliderTest, AMissingThumbnailIsMadeSilentlyAndABrokenOneIsTold) {
    write_banks("1 colours 1000 0\n", {{"colours", {{"red.tga", tga_solid(W, H, RED)}}}});
    GUI_SHOWN = 1;
    testing::internal::CaptureStderr();
    open();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(contains(err, "FILEREAD ERROR")) << err;
    EXPECT_NE(banks[1].thumb.pixels, nullptr);
    EXPECT_TRUE(std::filesystem::exists("dat/slider/colours/red_t.tga"));
    harness_close(&h);
    write_file("dat/slider/colours/red_t.tga", "not a picture");
    testing::internal::CaptureStderr();
    open();
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "FILEREAD ERROR: slider\\colours\\red_t.tga\n")) << err;
    ASSERT_NE(banks[1].thumb.pixels, nullptr);
    Picture kept{};
    ASSERT_EQ(file_load_picture(test::dat("slider\\colours\\red_t.tga"), &kept), 0);
    EXPECT_EQ(kept.width, 36);
    gfx_pic_free(&kept);
}

// A bank that lies in the pack has no folder under dat/: its thumbnail is made, and written under
// dat/ in a folder made for it, with no line in the log; the next start takes the written one.
TEST_F(SliderTest, ABankInThePackGetsItsThumbnailWrittenUnderDat) {
    const std::string image = pack_image({{"slider\\list.txt", "1 coast 1000 0\n", false},
                                          {"slider\\coast\\list.txt", "cliffs.tga\n", false},
                                          {"slider\\coast\\cliffs.tga", tga_solid(W, H, RED), false}});
    write_file("tarvelin.dat", image);
    ASSERT_EQ(pack_open_file("tarvelin.dat"), 0);
    GUI_SHOWN = 1;
    testing::internal::CaptureStderr();
    open();
    const std::string err = testing::internal::GetCapturedStderr();
    pack_clear();
    EXPECT_FALSE(contains(err, "failed")) << err;
    EXPECT_FALSE(contains(err, "FILEREAD ERROR")) << err;
    ASSERT_NE(banks[1].thumb.pixels, nullptr);
    Picture kept{};
    ASSERT_EQ(tga_load_path("dat/slider/coast/cliffs_t.tga", &kept), 0);
    EXPECT_EQ(kept.width, 36);
    EXPECT_EQ(kept.height, 27);
    gfx_pic_free(&kept);
}

// A bank set by a parameter line that has no pictures, and a bank of 0 ms slots, render without
// fault; detach frees the row's pictures; re-attach (its state copied onto another row) forgets them
// without freeing what the other row now holds.
TEST_F(SliderTest, RowsOwnTheirPicturesAcrossDetachAndReattach) {
    write_banks("1 colours 100 100\n5 zero 0 0\n",
                {{"colours", {{"red.tga", tga_solid(W, H, RED)}, {"blue.tga", tga_solid(W, H, BLUE)}}},
                 {"zero", {{"green.tga", tga_solid(W, H, GREEN)}}}});
    open();
    parse("bank,7");
    std::fill(harness_frame(&h, 0), harness_frame(&h, 0) + W * H, 0x123456u);
    harness_render(&h, 0);
    EXPECT_EQ(pixel(0, 0), 0u);
    parse("bank,5");
    for (int i = 0; i < 3; ++i) {
        harness_tick(&h, 0, 7);
        harness_render(&h, 0);
    }
    EXPECT_EQ(pixel(0, 0), GREEN);
    press('1');
    show_at(50);
    ASSERT_NE(st()->current.pixels, nullptr);
    // Row 1 takes row 0's state as a copy; row 0 then gets the re-attach command.
    harness_attach(&h, 1);
    std::memcpy(harness_row_state(&h, 1), harness_row_state(&h, 0), sizeof(SliderState));
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_REATTACH, &call);
    EXPECT_EQ(st(0)->current.pixels, nullptr);
    EXPECT_EQ(st(0)->current_index, -1);
    harness_render(&h, 0);
    harness_render(&h, 1);
    EXPECT_EQ(pixel(0, 0, 0), RED);
    EXPECT_EQ(pixel(0, 0, 1), RED);
    harness_detach(&h, 1);
    EXPECT_EQ(st(0)->current_index >= 0, true);
}

// A "bank" line takes a bank of the range as before, and answers one that holds no pictures (the row
// shows black) or lies outside the range as naming nothing.
TEST_F(SliderTest, ABankWithoutPicturesIsAnswered) {
    open_colours();
    const struct {
        const char* line;
        int32_t bank;
        LineFaultKind kind;
    } cases[] = {
        {"bank,1", 1, LINE_FAULT_NONE},     {"bank,2", 2, LINE_FAULT_NONE},
        {"bank,5", 5, LINE_FAULT_NAME},     {"bank,0", 0, LINE_FAULT_NAME},
        {"bank,36", 0, LINE_FAULT_NAME},    {"bank,<none>", -1, LINE_FAULT_NONE},
        {"bank,1x", 1, LINE_FAULT_READ_AS},
    };
    for (const auto& c : cases) {
        expect_answer(&h, 0, c.line, c.kind);
        EXPECT_EQ(st()->bank, c.bank) << c.line;
    }
}

TEST_F(SliderTest, SavedLinesParseBackToTheSameLines) {
    open_colours();
    EXPECT_EQ(harness_save(&h, 0), (std::vector<std::string>{"bank,<none>", "time,0", "paused,0"}));
    for (const char* l : {"bank,2", "time,700", "paused,1", "bank,36", "bank,-1"}) parse(l);
    const std::vector<std::string> saved = harness_save(&h, 0);
    EXPECT_EQ(saved, (std::vector<std::string>{"bank,2", "time,700", "paused,1"}));
    expect_lines_read_back(&h, saved);
    parse("bank,<none>", 1);
    EXPECT_EQ(st(1)->bank, -1);
}

// Two rows load their pictures on two render threads at once (ThreadSanitizer in CI).
TEST_F(SliderTest, TwoRowsLoadTheirPicturesAtOnce) {
    open_colours("100 50");
    harness_attach(&h, 1);
    press('1', "", 0);
    press('2', "", 1);
    for (int i = 0; i < 12; ++i) {
        harness_tick(&h, 0, 40);
        harness_tick(&h, 1, 40);
        harness_render_rows(&h, 0x3, 3);
    }
    EXPECT_EQ(st(0)->bank, 1);
    EXPECT_GE(st(0)->current_index, 0);
    EXPECT_GE(st(1)->current_index, 0);
    EXPECT_NE(pixel(0, 0, 0), 0u);
    EXPECT_NE(pixel(0, 0, 1), 0u);
}

// The panel edits the state it is built over: a cell of the bank grid selects the bank on its key
// (laid out like the keyboard, '0' after '9'), a bank without pictures is not taken, and the timing
// counters count the current bank's 40 ms steps.
TEST_F(SliderTest, ThePanelGridSelectsTheBankOnItsKeyAndTheCountersTimeIt) {
    open_colours("1000 2000");
    ModuleCall call{};
    harness_send(&h, 0, MODCMD_BUILD_PANEL, &call);
    ASSERT_NE(call.panel, nullptr);
    auto* edited = static_cast<SliderState*>(call.state);
    IconGridWidget* grid = nullptr;
    TextWidget* name = nullptr;
    std::vector<CounterWidget*> counters;
    for (const WidgetNode* n = call.panel->first; n; n = n->next) {
        if (n->kind == WK_ICON_GRID) grid = static_cast<IconGridWidget*>(n->record);
        if (n->kind == WK_TEXT) name = static_cast<TextWidget*>(n->record);
        if (n->kind == WK_COUNTER) counters.push_back(static_cast<CounterWidget*>(n->record));
    }
    ASSERT_TRUE(grid && name);
    ASSERT_EQ(counters.size(), 2u);
    char scratch[TEXT_WIDGET_BYTES];
    EXPECT_STREQ(name->get_text(nullptr, scratch), "~174~none~175~");
    EXPECT_EQ(counters[0]->get(), 0);
    counters[0]->set(30); // no bank: nothing to time
    ASSERT_EQ(grid->columns, 10);
    EXPECT_EQ(grid->enabled(2 * 10 + 8), 1); // 'L'
    EXPECT_EQ(grid->enabled(2 * 10 + 9), 0); // past the row's keys
    grid->click(2, 1, 0);                    // '3': no such bank
    EXPECT_EQ(edited->bank, -1);
    grid->click(1, 1, 0); // '2'
    EXPECT_EQ(edited->bank, 2);
    EXPECT_STREQ(name->get_text(nullptr, scratch), "~174~TALL~175~");
    grid->click(0, 1, 0); // '1'
    EXPECT_EQ(edited->bank, 1);
    EXPECT_STREQ(name->get_text(nullptr, scratch), "~174~COLOURS~175~");
    EXPECT_EQ(counters[0]->get(), 25);
    EXPECT_EQ(counters[1]->get(), 50);
    counters[0]->set(30);
    counters[1]->set(0);
    EXPECT_EQ(banks[1].show_ms, 1200);
    EXPECT_EQ(banks[1].fade_ms, 0);
    EXPECT_EQ(banks[2].show_ms, 1000);
    panel_release(call.panel);
}

} // namespace
} // namespace tv::test
