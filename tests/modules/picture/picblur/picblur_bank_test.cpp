// The picture bank: list files, includes, groups, banks, loading on use, browse folders and "load".
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "picblur_fixture.h"

namespace tv::test {
namespace {

// A bank with every kind of entry: pictures larger and smaller than the 160 x 120 frame, grey, a
// browse folder, a GIF, an on-use include with an include of its own, a list including itself and a
// list that is missing.
void write_bank() {
    write_file("dat/pictures/fix/list.txt", "# the test bank\n"
                                            "; a comment\n"
                                            "\n"
                                            "banka big.tga\n"
                                            "bankB small.jpg\n"
                                            "bankc missing.tga\n"
                                            "bankc missing.gif\n"
                                            "bankd grey.tga\n"
                                            "banke <browse> shots\n"
                                            "bankf anim.gif\n"
                                            "bank,3,sub,noload\n"
                                            "bank,5,self\n"
                                            "bank,7,nowhere\n"
                                            "bankg portrait.tga\n");
    write_file("dat/pictures/fix/big.tga", tga_file(400, 300, 32, 1));
    write_file("dat/pictures/fix/small.jpg", jpeg_file(80, 60, 3, 2));
    write_file("dat/pictures/fix/grey.tga", tga_file(200, 150, 8, 0));
    write_file("dat/pictures/fix/shots/b.jpg", jpeg_file(200, 130, 3, 4));
    write_file("dat/pictures/fix/shots/a.jpg", jpeg_file(170, 125, 1, 0));
    write_file("dat/pictures/fix/shots/notes.txt", "not a picture");
    write_file("dat/pictures/fix/anim.gif", gif_file(40, 30, {1, 2, 3}));
    write_file("dat/pictures/fix/portrait.tga", tga_file(60, 200, 24, 5));
    // The include's own include is again relative to the configured folder.
    write_file("dat/pictures/fix/sub/list.txt", "banka one.tga\nbankb two.jpg\nbank,4,deep\n");
    write_file("dat/pictures/fix/sub/one.tga", tga_file(300, 200, 32, 6));
    write_file("dat/pictures/fix/sub/two.jpg", jpeg_file(90, 70, 1, 0));
    write_file("dat/pictures/fix/deep/list.txt", "bankh three.tga\n");
    write_file("dat/pictures/fix/deep/three.tga", tga_file(50, 40, 8, 0));
    write_file("dat/pictures/fix/self/list.txt", "bank,5,self\n");
}

TEST_F(PicblurTest, ListTreeGivesEntriesGroupsBanksAndTheOnUseSet) {
    write_bank();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("picblur access error: pictures\\fix\\nowhere\\list.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("FILEREAD ERROR: pictures\\fix\\missing.tga"), std::string::npos) << err;
    EXPECT_NE(err.find("FILEREAD ERROR: pictures\\fix\\missing.gif"), std::string::npos) << err;
    EXPECT_NE(err.find("nested too deep"), std::string::npos) << err;

    const struct {
        const char* name;
        char bank;
        int group;
        int on_use, browse, gif;
        int kind, width, height;
        bool pixels;
    } want[] = {
        {"big.tga", 'A', 0, 0, 0, 0, PIC_32, 400, 300, true},
        {"small.jpg", 'B', 0, 0, 0, 0, PIC_32, 80, 60, true},
        {"grey.tga", 'D', 0, 0, 0, 0, PIC_8, 200, 150, true},
        {"", 'E', 0, 0, 1, 0, PIC_8, 170, 125, true}, // the folder's first JPEG (a.jpg, grey)
        {"anim.gif", 'F', 0, 1, 0, 1, PIC_32, 40, 30, false},
        {"one.tga", 'A', 3, 1, 0, 0, PIC_32, 300, 200, false},
        {"two.jpg", 'B', 3, 1, 0, 0, PIC_8, 90, 70, false},
        {"three.tga", 'H', 4, 0, 0, 0, PIC_8, 50, 40, true},
        {"portrait.tga", 'G', 0, 0, 0, 0, PIC_32, 60, 200, true},
    };
    ASSERT_EQ(picblur::entry_count, int(std::size(want)));
    for (int i = 0; i < picblur::entry_count; ++i) {
        const PicblurEntry& e = entry(i);
        const auto& w = want[i];
        EXPECT_STREQ(e.name, w.name) << i;
        EXPECT_EQ(e.bank, w.bank) << i;
        EXPECT_EQ(e.group, w.group) << i;
        EXPECT_EQ(e.on_use, w.on_use) << i;
        EXPECT_EQ(e.browse, w.browse) << i;
        EXPECT_EQ(e.gif, w.gif) << i;
        EXPECT_EQ(e.picture.kind, w.kind) << i;
        EXPECT_EQ(e.picture.width, w.width) << i;
        EXPECT_EQ(e.picture.height, w.height) << i;
        EXPECT_EQ(e.picture.pixels != nullptr, w.pixels) << i;
        EXPECT_EQ(e.use_count, 0) << i;
    }
    EXPECT_STREQ(entry(5).path.c_str(), "pictures\\fix\\sub\\one.tga");
    EXPECT_STREQ(entry(7).path.c_str(), "pictures\\fix\\deep\\three.tga");
    EXPECT_STREQ(entry(3).folder.c_str(), "pictures\\fix\\shots");
    EXPECT_STREQ(entry(3).path.c_str(), "pictures\\fix\\shots\\a.jpg");
    ASSERT_NE(entry(4).gif_source, nullptr);
    EXPECT_EQ(entry(4).gif_frames, nullptr); // decoded only when a row shows it

    // The resident pictures are registered under their paths in the group "picblur".
    EXPECT_EQ(picreg_find("pictures\\fix\\big.tga"), &picblur::entries[0].picture);
    ASSERT_NE(picreg_find("pictures\\fix\\shots\\a.jpg"), nullptr);
    EXPECT_EQ(picreg_find("pictures\\fix\\shots\\a.jpg")->pixels, entry(3).picture.pixels);
    EXPECT_EQ(picreg_find("pictures\\fix\\sub\\one.tga"), nullptr);
    EXPECT_EQ(picreg_count_group("picblur"), 0); // every entry is the module's own
    EXPECT_EQ(picreg_count(), 6);

    // The fitted pictures hold the largest need: the big picture's width, and the portrait's height
    // scaled to the frame width (200 x 160 / 60 = 533).
    EXPECT_EQ(picblur::fitted[0].width, 400);
    EXPECT_EQ(picblur::fitted[0].height, 533);
    ASSERT_NE(picblur::work[3], nullptr);
}

TEST_F(PicblurTest, ListsThatIncludeEachOtherTwiceAreReadABoundedNumberOfTimes) {
    // Each level would double the reads: 2^16 lists without a bound.
    write_file("dat/pictures/fix/list.txt", "banka big.tga\nbank,1,twice\n");
    write_file("dat/pictures/fix/big.tga", tga_file(40, 30, 32, 1));
    write_file("dat/pictures/fix/twice/list.txt", "bank,1,twice\nbank,2,twice\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("picblur > more than 256 lists"), std::string::npos) << err;
    EXPECT_EQ(picblur::entry_count, 1);
}

TEST_F(PicblurTest, NoneOrAMissingListGiveAnEmptyBankThatClearsTheFrame) {
    write_bank();
    for (const char* dir : {"<none>", "absent"}) {
        ASSERT_TRUE(open(dir)) << dir;
        EXPECT_EQ(picblur::entry_count, 0) << dir;
        harness_attach(&h, 0);
        std::fill(harness_frame(&h, 0), harness_frame(&h, 0) + TEST_W * TEST_H, 0x123456u);
        harness_render(&h, 0);
        EXPECT_EQ(pixel(0, 7, 9), 0u) << dir;
        press(0, 'W');
        harness_parse(&h, 0, "pic,");
        EXPECT_EQ(st(0)->pic, 0) << dir;
    }
    // Without the key the top list is pictures\list.txt.
    write_file("dat/pictures/list.txt", "banka fix\\big.tga\n");
    ASSERT_TRUE(harness_open(&h, "picblur", TEST_W, TEST_H, {"source_picblur"}));
    ASSERT_EQ(picblur::entry_count, 1);
    EXPECT_STREQ(entry(0).path.c_str(), "pictures\\fix\\big.tga");
}

TEST_F(PicblurTest, LongTextsAreCutToTheirFields) {
    const std::string long_name(140, 'n');
    write_file("dat/pictures/fix/list.txt", "banka " + long_name + ".tga\nbankb small.tga\n");
    write_file("dat/pictures/fix/small.tga", tga_file(32, 32, 32, 1));
    ASSERT_TRUE(open());
    ASSERT_EQ(picblur::entry_count, 1); // the cut path names no file
    EXPECT_STREQ(entry(0).name, "small.tga");
    harness_attach(&h, 0);
    harness_parse(&h, 0, ("load,c pictures\\fix\\small.tga name=" + std::string(40, 'a')).c_str());
    ASSERT_EQ(picblur::entry_count, 2);
    EXPECT_EQ(std::string(entry(1).alias), std::string(31, 'a'));
    EXPECT_EQ(entry(1).bank, 'C');
    EXPECT_EQ(entry(1).group, 0);
    EXPECT_STREQ(entry(1).name, "pictures\\fix\\small.tga");
    // "pic" finds an entry by its name or its alias.
    harness_parse(&h, 0, ("pic," + std::string(31, 'a')).c_str());
    EXPECT_EQ(st(0)->pic, 1);
    harness_parse(&h, 0, "pic,small.tga");
    EXPECT_EQ(st(0)->pic, 0);
    harness_parse(&h, 0, "pic,nothing");
    EXPECT_EQ(st(0)->pic, 0);
}

// A "load" line that adds no entry is answered: one that names no picture without asking the file
// layer for it, one whose picture (a GIF too) is missing or does not read after the file layer's line.
// "unknown" is no picture either: saves never write "load".
TEST_F(PicblurTest, ALoadLineThatAddsNoPictureIsAnswered) {
    write_file("dat/pictures/fix/list.txt", "");
    write_file("dat/pictures/fix/small.tga", tga_file(32, 32, 32, 1));
    write_file("dat/pictures/fix/anim.gif", gif_file(40, 30, {1, 2}));
    write_file("dat/pictures/fix/text.gif", "no picture at all");
    ASSERT_TRUE(open());
    harness_attach(&h, 0);
    const struct {
        const char* line;
        LineFaultKind kind;
        const char* logged; // all that the line logs
    } cases[] = {
        {"load,", LINE_FAULT_NAME, ""},
        {"load", LINE_FAULT_NAME, ""},
        {"load,banka", LINE_FAULT_NAME, ""},
        {"load,unknown", LINE_FAULT_NAME, ""},
        {"load,banka pictures\\fix\\nosuch.tga", LINE_FAULT_NAME,
         "FILEREAD ERROR: pictures\\fix\\nosuch.tga\n"},
        {"load,banka pictures\\fix\\small.tga", LINE_FAULT_NONE, ""},
        {"load,banka pictures\\fix\\nosuch.gif", LINE_FAULT_NAME,
         "FILEREAD ERROR: pictures\\fix\\nosuch.gif\n"},
        {"load,banka pictures\\fix\\text.gif", LINE_FAULT_NAME, "FILEREAD ERROR: pictures\\fix\\text.gif\n"},
        {"load,banka pictures\\fix\\anim.gif", LINE_FAULT_NONE, ""},
    };
    for (const auto& c : cases) {
        const int before = picblur::entry_count;
        expect_answer(&h, 0, c.line, c.kind, c.logged);
        EXPECT_EQ(picblur::entry_count - before, c.kind == LINE_FAULT_NONE ? 1 : 0) << c.line;
    }
}

// A GIF that gives no picture goes the way a damaged TGA goes: its loading line and FILEREAD ERROR, no
// entry, and a "pic" line that names it is answered as naming nothing. A GIF whose later frame does
// not decode is told and plays all its frames.
TEST_F(PicblurTest, AGifThatDoesNotDecodeIsToldAsADamagedTgaIs) {
    using namespace gif_fixture;
    Bytes junk = gif_header(40, 30, 2);
    const char body[] = "no image data here";
    junk.insert(junk.end(), body, body + sizeof body - 1);
    // Three frames, the second's data ending halfway through its rows.
    const Bytes fill(40 * 30, 1);
    Bytes late = gif_header(40, 30, 2);
    for (const size_t pixels : {fill.size(), fill.size() / 2, fill.size()}) {
        put_gce(late, false, 0);
        put_image(late, image_of(40, 30, Bytes(fill.begin(), fill.begin() + pixels)));
    }
    late.push_back(';');
    write_file("dat/pictures/fix/list.txt", "banka bad.tga\nbankb junk.gif\nbankc late.gif\n");
    write_file("dat/pictures/fix/bad.tga", tga_file(32, 32, 32, 1).substr(0, 1000));
    write_file("dat/pictures/fix/junk.gif", std::string(junk.begin(), junk.end()));
    write_file("dat/pictures/fix/late.gif", std::string(late.begin(), late.end()));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* told :
         {"> gfxlib < tga dat/pictures/fix/bad.tga: 32 x 32 image truncated\nFILEREAD ERROR: "
          "pictures\\fix\\bad.tga\n",
          "> gfxlib < gif dat/pictures/fix/junk.gif: no image\nFILEREAD ERROR: pictures\\fix\\junk.gif\n",
          "> gfxlib < gif dat/pictures/fix/late.gif: image 2 of 3 does not decode whole; it is kept as it "
          "decoded\n"})
        EXPECT_NE(err.find(told), std::string::npos) << told << " in\n" << err;
    EXPECT_EQ(err.find("FILEREAD ERROR: pictures\\fix\\late.gif"), std::string::npos) << err;
    ASSERT_EQ(picblur::entry_count, 1);
    EXPECT_STREQ(entry(0).name, "late.gif");
    harness_attach(&h, 0);
    for (const char* line : {"pic,bad.tga", "pic,junk.gif"}) expect_answer(&h, 0, line, LINE_FAULT_NAME, "");
    expect_answer(&h, 0, "pic,late.gif", LINE_FAULT_NONE, "");
    testing::internal::CaptureStderr();
    harness_render(&h, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entry(0).gif_frame_count, 3);
}

// Two rows on one on-use entry, rendered at once on two threads: one load, two uses, and the pixels
// stay until the last row leaves. Run under ThreadSanitizer in CI.
TEST_F(PicblurTest, OnUseEntriesLoadOnceForTwoRowsAndTheLastRowFreesThem) {
    write_bank();
    ASSERT_TRUE(open());
    const int one = entry_named("one.tga"), anim = entry_named("anim.gif");
    // What one load of the picture adds to the memory total.
    int64_t one_load = MEM_TOTAL.load();
    Picture probe{};
    ASSERT_EQ(file_load_picture(entry(one).path, &probe), 0);
    one_load = MEM_TOTAL.load() - one_load;
    gfx_pic_free(&probe);
    for (int round = 0; round < 6; ++round) {
        const int e = round % 2 ? anim : one;
        for (int row = 0; row < 4; ++row) harness_attach(&h, row);
        const int64_t before = MEM_TOTAL.load();
        harness_parse(&h, 0, std::string("pic,").append(entry(e).name).c_str());
        harness_parse(&h, 1, std::string("pic,").append(entry(e).name).c_str());
        for (int frame = 0; frame < 3; ++frame) harness_render_rows(&h, 0xF, 3);
        EXPECT_EQ(entry(e).use_count, 2) << round;
        EXPECT_EQ(st(0)->holds_use + st(1)->holds_use, 2) << round;
        EXPECT_EQ(st(2)->holds_use, 0) << round; // row 2 shows the resident entry 0
        if (e == one) {
            ASSERT_NE(entry(e).picture.pixels, nullptr);
            EXPECT_EQ(MEM_TOTAL.load() - before, one_load) << "one load";
        } else {
            ASSERT_NE(entry(e).gif_frames, nullptr);
            EXPECT_EQ(entry(e).gif_frame_count, 3);
        }
        harness_detach(&h, 0);
        EXPECT_EQ(entry(e).use_count, 1);
        EXPECT_TRUE(entry(e).picture.pixels != nullptr || entry(e).gif_frames != nullptr);
        harness_detach(&h, 1);
        EXPECT_EQ(entry(e).use_count, 0);
        EXPECT_EQ(entry(e).picture.pixels, nullptr);
        EXPECT_EQ(entry(e).gif_frames, nullptr);
        EXPECT_EQ(entry(e).gif_frame_count, e == anim ? 3 : 0); // kept for the tick
    }
}

TEST_F(PicblurTest, SelectionsWaitForTheRenderAndReleaseTheirUse) {
    write_bank();
    ASSERT_TRUE(open());
    harness_attach(&h, 0);
    EXPECT_EQ(st(0)->pic, 0);
    EXPECT_EQ(st(0)->pending, 1);
    press(0, 'W'); // pending since the attach: refused
    EXPECT_EQ(st(0)->pic, 0);
    harness_render(&h, 0);
    press(0, 'W');
    press(0, 'W'); // the second waits for the render
    EXPECT_EQ(st(0)->pic, 1);
    harness_render(&h, 0);
    // A knob step of 3 changes one picture per render.
    InputEvent knob{};
    knob.type = INPUT_KNOBS;
    knob.knob_changed[0][0] = 1;
    knob.knob_delta[0][0] = 3;
    harness_input(&h, 0, knob);
    EXPECT_EQ(st(0)->pic, 2);
    harness_render(&h, 0);
    // Group 3 by its digit: the on-use entries; showing one takes a use, the next selection drops it.
    press(0, '3');
    EXPECT_EQ(st(0)->group, 3);
    EXPECT_EQ(st(0)->pic, entry_named("one.tga"));
    harness_render(&h, 0);
    EXPECT_EQ(entry(st(0)->pic).use_count, 1);
    press(0, 'W');
    EXPECT_EQ(st(0)->pic, entry_named("two.jpg"));
    EXPECT_EQ(entry(entry_named("one.tga")).use_count, 0);
    EXPECT_EQ(entry(entry_named("one.tga")).picture.pixels, nullptr);
    harness_render(&h, 0);
    press(0, 'W'); // the end of the group's entries: nothing happens
    EXPECT_EQ(st(0)->pic, entry_named("two.jpg"));
    // Left Ctrl and a letter: the first entry of that bank in the row's group.
    press(0, 'A', "c");
    EXPECT_EQ(st(0)->pic, entry_named("one.tga"));
    harness_render(&h, 0);
    press(0, '0');
    press(0, '9'); // no entry has group 9
    EXPECT_EQ(st(0)->group, 0);
    EXPECT_EQ(st(0)->pic, 0);
    harness_render(&h, 0);
    press(0, 'D', "c");
    EXPECT_EQ(st(0)->pic, entry_named("grey.tga"));
}

// A row state copied onto another row (the mixer's channel copy) carries a use the entry never gave;
// the count stays sound and the copy takes a real use when it needs one.
TEST_F(PicblurTest, AUseCopiedWithARowStateIsTakenAgainWhenNeeded) {
    write_bank();
    ASSERT_TRUE(open());
    const int one = entry_named("one.tga");
    harness_attach(&h, 0);
    harness_attach(&h, 1);
    harness_parse(&h, 0, "pic,one.tga");
    harness_render(&h, 0);
    ASSERT_EQ(entry(one).use_count, 1);
    std::memcpy(st(1), st(0), sizeof(PicblurState));
    harness_render_rows(&h, 3, 3);
    EXPECT_EQ(entry(one).use_count, 1); // the copy believes it holds the one use
    harness_detach(&h, 0);              // the real holder leaves: the entry unloads
    EXPECT_EQ(entry(one).use_count, 0);
    EXPECT_EQ(entry(one).picture.pixels, nullptr);
    harness_render(&h, 1); // the copy loads it again and takes a use of its own
    EXPECT_EQ(entry(one).use_count, 1);
    EXPECT_NE(entry(one).picture.pixels, nullptr);
    EXPECT_NE(pixel(1, 80, 60), 0u);
    harness_detach(&h, 1);
    harness_detach(&h, 1);
    EXPECT_EQ(entry(one).use_count, 0);
}

// A failed load on use shows a cross over the whole frame until the next selection.
TEST_F(PicblurTest, AFailedLoadShowsTheErrorPictureUntilTheNextSelection) {
    write_bank();
    ASSERT_TRUE(open());
    std::filesystem::remove("dat/pictures/fix/sub/one.tga");
    harness_attach(&h, 0);
    harness_render(&h, 0);
    press(0, '3'); // group 3: one.tga first
    ASSERT_EQ(st(0)->pic, entry_named("one.tga"));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) harness_render(&h, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("--er"), err.rfind("--er")) << "once: " << err;
    EXPECT_EQ(st(0)->load_failed, 1);
    EXPECT_EQ(st(0)->holds_use, 0);
    EXPECT_EQ(entry(st(0)->pic).use_count, 0);
    // The cross reaches every corner of the frame, whatever its size.
    auto lit_near = [&](int x0, int y0) {
        int lit = 0;
        for (int y = std::max(0, y0 - 2); y <= std::min(TEST_H - 1, y0 + 2); ++y)
            for (int x = std::max(0, x0 - 2); x <= std::min(TEST_W - 1, x0 + 2); ++x)
                lit += pixel(0, x, y) != 0;
        return lit;
    };
    EXPECT_GT(lit_near(0, 0), 0);
    EXPECT_GT(lit_near(TEST_W - 1, TEST_H - 1), 0);
    EXPECT_GT(lit_near(0, TEST_H - 1), 0);
    EXPECT_GT(lit_near(TEST_W - 1, 0), 0);
    EXPECT_GT(lit_near(TEST_W / 2, TEST_H / 2), 0);
    EXPECT_EQ(pixel(0, TEST_W / 2, 10), 0u);
    press(0, 'W'); // the selection is taken: the error picture rendered it
    EXPECT_EQ(st(0)->pic, entry_named("two.jpg"));
    EXPECT_EQ(st(0)->load_failed, 0);
    harness_render(&h, 0);
    EXPECT_EQ(entry(st(0)->pic).use_count, 1);
}

// Browsing replaces the entry's picture; the registered first file and what other rows show stay
// valid. Run under AddressSanitizer in CI.
TEST_F(PicblurTest, BrowseStepsReplaceThePictureForEveryRowShowingIt) {
    write_bank();
    ASSERT_TRUE(open());
    const int shots = 3;
    const Picture* registered = picreg_find("pictures\\fix\\shots\\a.jpg");
    ASSERT_NE(registered, nullptr);
    const uint8_t first = registered->pixels[5];
    for (int row = 0; row < 2; ++row) {
        harness_attach(&h, row);
        harness_parse(&h, row, "blur,0");
        harness_parse(&h, row, "color_cut,0");
        harness_render(&h, row);
        press(row, 'E', "c"); // the first entry of bank E
        EXPECT_EQ(st(row)->pic, shots);
    }
    harness_render_rows(&h, 3, 3);
    const uint32_t grey = pixel(1, 5, 0);
    press(0, 'W', "a"); // b.jpg: 200 x 130, colour
    EXPECT_EQ(entry(shots).on_use, 1);
    EXPECT_EQ(entry(shots).browse_index, 1);
    EXPECT_EQ(entry(shots).picture.width, 200);
    EXPECT_EQ(entry(shots).picture.pixels, nullptr); // no row holds a use yet
    harness_render_rows(&h, 3, 3);
    EXPECT_EQ(entry(shots).use_count, 2);
    EXPECT_NE(pixel(0, 5, 0), grey);
    EXPECT_EQ(pixel(0, 5, 0), pixel(1, 5, 0));
    press(1, 'Q', "a"); // back to a.jpg while both rows hold a use: loaded at once
    EXPECT_EQ(entry(shots).browse_index, 0);
    EXPECT_NE(entry(shots).picture.pixels, nullptr);
    EXPECT_NE(entry(shots).picture.pixels, registered->pixels);
    harness_render_rows(&h, 3, 3);
    EXPECT_EQ(pixel(0, 5, 0), grey);
    EXPECT_EQ(pixel(1, 5, 0), grey);
    press(1, 'Q', "a"); // wraps to the last file
    EXPECT_EQ(entry(shots).browse_index, 1);
    EXPECT_EQ(registered->pixels[5], first); // the registry's picture never changed
    harness_detach(&h, 0);
    harness_detach(&h, 1);
    EXPECT_EQ(entry(shots).use_count, 0);
}

} // namespace
} // namespace tv::test
