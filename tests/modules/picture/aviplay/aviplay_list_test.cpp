// The clip lists: placement by hand and automatic, forced and free banks, options, comments, refused
// names, the clip cap and the hash over the lines read.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "aviplay_fixture.h"

namespace tv::test {
namespace {

TEST_F(AviplayTest, ListLinesPlaceClipsOnBanksAndKeys) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    write_clip("b c.avi", 16, 8, counting_frames(2));
    list("# clips\n"
         "; another comment\n"
         "\n"
         "3 w a.avi\n"
         "_ _ a.avi\n"       // automatic: bank 0, key Q
         "0 q a.avi\n"       // by hand: may share Q
         "_ _ a.avi\n"       // automatic: bank 0, W
         "into_bank=205\n"   // forced bank 5
         "5 q a.avi\n"       // by hand on 5 Q
         "_ _ a.avi\n"       // 5: W (Q is used)
         "_ _ missing.avi\n" // not counted, no key used
         "_ _ a.avi\n"       // 5: E
         "/* a block\n"
         "9 q a.avi\n"
         "*/ its end\n"
         "bank_free=7\n" // automatic from bank 7 again
         "_ _ a.avi\n"   // 7: Q
         "8 A \"b c.avi\" name=two_words\n"
         "12 z a.avi  name=lost\n" // two spaces end the line
         "100 q a.avi\n"           // no such bank
         "4 7 a.avi\n"             // no such key
         "_ _ ../a.avi\n"          // leaves the folder
         "_ _ c:a.avi\n"
         "_ _ /tmp/a.avi\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("AVIPLAY: aviplay\\missing.avi does not exists!"), std::string::npos) << err;
    for (const char* refused :
         {"line 22 refused, the name leaves dat/: ../a.avi", "line 23 refused, the name leaves dat/: c:a.avi",
          "line 24 refused, the name leaves dat/: /tmp/a.avi"})
        EXPECT_NE(err.find(std::string("> files < aviplay\\list.txt ") + refused), std::string::npos) << err;
    const struct {
        int bank;
        char key;
        const char* name;
    } want[] = {{3, 'W', "a"}, {0, 'Q', "a"}, {0, 'Q', "a"}, {0, 'W', "a"},         {5, 'Q', "a"},
                {5, 'W', "a"}, {5, 'E', "a"}, {7, 'Q', "a"}, {8, 'A', "two_words"}, {12, 'Z', "a"}};
    ASSERT_EQ(count(), int(std::size(want)));
    for (int i = 0; i < count(); ++i) {
        EXPECT_EQ(clip(i).bank, want[i].bank) << i;
        EXPECT_EQ(clip(i).key, want[i].key) << i;
        EXPECT_STREQ(clip(i).name, want[i].name) << i;
    }
    EXPECT_STREQ(clip(0).path, "dat\\aviplay\\a.avi");
    EXPECT_STREQ(clip(0).thumb_name.c_str(), "aviplay\\a.tga");
    EXPECT_STREQ(clip(8).path, "dat\\aviplay\\b c.avi");
    EXPECT_EQ(aviplay::bank.bank_count[0], 3);
    EXPECT_EQ(aviplay::bank.bank_count[5], 3);
    EXPECT_EQ(aviplay::bank.bank_count[9], 0);
}

TEST_F(AviplayTest, OptionsSetTheClipsFields) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    list("0 q a.avi nostretch preload noloop pingpong start_frame=3 end_frame=9 group=night next=b prev=c "
         "direct_stream deinterlace even_field zoom_all midi=36 sound=tone.wav\n"
         "0 w a.avi name=a_very_long_name_that_does_not_fit_the_field odd_field midi=200 sound=../x.wav\n"
         "0 e a.avi midi sound=c:x.wav\n");
    ASSERT_TRUE(open());
    ASSERT_EQ(count(), 3);
    const ClipEntry& a = clip(0);
    EXPECT_EQ(a.nostretch, 1);
    EXPECT_EQ(a.preload, 1);
    EXPECT_EQ(a.loop, 0);
    EXPECT_EQ(a.pingpong, 1);
    EXPECT_EQ(a.start_frame, 3);
    EXPECT_EQ(a.end_frame, 9);
    EXPECT_STREQ(a.group, "night");
    EXPECT_STREQ(a.next, "b");
    EXPECT_STREQ(a.prev, "c");
    EXPECT_EQ(a.direct_stream, 1);
    EXPECT_EQ(a.deinterlace, 1);
    EXPECT_EQ(a.even_field, 1);
    EXPECT_EQ(a.zoom_all, 1);
    EXPECT_EQ(a.midi, 36);
    EXPECT_EQ(a.has_sound, 1);
    EXPECT_STREQ(a.sound_path, "dat\\aviplay\\tone.wav");
    EXPECT_EQ(a.loop_in, -1);
    EXPECT_EQ(a.loop_out, -1);
    const ClipEntry& b = clip(1);
    EXPECT_STREQ(b.name, "a_very_long_name_that_does_not_");
    EXPECT_EQ(b.loop, 1);
    EXPECT_EQ(b.even_field, 0);
    EXPECT_EQ(b.midi, -1);
    EXPECT_EQ(b.has_sound, 0);
    EXPECT_EQ(b.start_frame, -1);
    EXPECT_EQ(clip(2).midi, -1);
    EXPECT_EQ(clip(2).has_sound, 0);
}

TEST_F(AviplayTest, AFullForcedBankGivesItsLastKeyAndFullBanksDropTheClip) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    std::string text = "into_bank=99\n";
    for (int i = 0; i < 28; ++i) text += "_ _ a.avi\n";
    ASSERT_NO_FATAL_FAILURE(list(text));
    ASSERT_TRUE(open());
    ASSERT_EQ(count(), 28);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(clip(i).key, uint8_t(KEY_ORDER[i])) << i;
    EXPECT_EQ(clip(26).key, 'M');
    EXPECT_EQ(clip(27).key, 'M');
    harness_close(&h);

    // Every bank from 98 on full: the next automatic clips find no place.
    text = "bank_free=98\n";
    for (int i = 0; i < 2 * 26 + 2; ++i) text += "_ _ a.avi\n";
    list(text);
    ASSERT_TRUE(open());
    EXPECT_EQ(count(), 52);
    EXPECT_EQ(aviplay::bank.bank_count[98], 26);
    EXPECT_EQ(aviplay::bank.bank_count[99], 26);
}

TEST_F(AviplayTest, ReadingStopsAtTheClipCapAndTheHashCoversOnlyTheLinesRead) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    std::string text;
    uint32_t hash = 0;
    for (int i = 0; i < AVIPLAY_MAX_CLIPS + 1; ++i) {
        const std::string line = std::to_string(i % 100) + " q a.avi";
        text += line + "\n";
        if (i < AVIPLAY_MAX_CLIPS) hash = aviplay_hash_line(hash, line);
    }
    list(text);
    ASSERT_TRUE(open());
    EXPECT_EQ(count(), AVIPLAY_MAX_CLIPS);
    EXPECT_EQ(aviplay::list_hash, hash);
    // "load" lines find the bank full too.
    harness_attach(&h, 0);
    parse(0, "load,0 w a.avi");
    EXPECT_EQ(count(), AVIPLAY_MAX_CLIPS);
}

// A "load" line whose clip is missing, or whose name the gate refuses, is answered, so that the
// script's notice names it; one that adds its clip, or finds no place for it, is not.
TEST_F(AviplayTest, ALoadLineWithoutItsClipIsAnswered) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    list("");
    ASSERT_TRUE(open());
    harness_attach(&h, 0);
    const struct {
        const char* line;
        LineFaultKind kind;
        int added;
    } cases[] = {
        {"load,0 q a.avi", LINE_FAULT_NONE, 1},
        {"load,0 w missing.avi", LINE_FAULT_NAME, 0},
        {"load,_ _ ../../outside.avi", LINE_FAULT_NAME, 0},
        {"load,200 w a.avi", LINE_FAULT_NONE, 0}, // no such bank: its own line says so
        {"load,0 e", LINE_FAULT_NONE, 0},
    };
    for (const auto& c : cases) {
        const int before = count();
        expect_answer(&h, 0, c.line, c.kind);
        EXPECT_EQ(count() - before, c.added) << c.line;
    }
}

// A "load" line whose sound is told: its log, and its answer naming the name within its value.
void expect_sound_told(ModuleHarness* h, const std::string& line, const std::string& log, const char* name) {
    LineFault fault{};
    EXPECT_EQ(answer_logged(h, 0, line, &fault), log);
    EXPECT_EQ(fault.kind, LINE_FAULT_NAME);
    EXPECT_EQ(fault.field, 1);
    EXPECT_STREQ(fault.read, name);
}

// A clip's sound that is missing is told when its line is read, the list's by the list and its line,
// a "load" line's in its notice (naming the sound); the clip is placed with its sound all the same and
// plays without it, as before.
TEST_F(AviplayTest, AMissingSoundIsToldAtItsLineAndTheClipPlaysWithout) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    write_file("dat/aviplay/here.wav", "not looked into");
    list("0 q a.avi sound=here.wav\n"
         "# " +
         std::string(700, 'c') +
         "\n"
         "0 w a.avi name=quiet sound=gone.wav\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "AVIPLAY: aviplay\\list.txt line 3: sound aviplay\\gone.wav does not exists!\n"
                   "> aviplay < 2 clips\n");
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(clip(1).has_sound, 1);
    EXPECT_STREQ(clip(1).sound_path, "dat\\aviplay\\gone.wav");
    harness_attach(&h, 0);
    expect_sound_told(&h, "load,0 e a.avi sound=lost.wav name=later",
                      "AVIPLAY: sound aviplay\\lost.wav does not exists!\n", "aviplay\\lost.wav");
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(clip(2).has_sound, 1);
    expect_answer(&h, 0, "load,0 r a.avi sound=here.wav", LINE_FAULT_NONE, "");
    // The clips play, without their sound, which is told again when it does not open.
    for (const char* name : {"quiet", "later"}) {
        testing::internal::CaptureStderr();
        parse(0, std::string("file,") + name);
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(st(0)->clip, aviplay_find_clip(name, -1)) << name;
        EXPECT_EQ(aviplay_sound_stream(), 0u) << name;
        EXPECT_TRUE(contains(err, "!ERROR! Can't play dat\\aviplay\\")) << err;
        harness_render(&h, 0);
    }
}

// An empty "sound=" names no file: a list's is told with the list and its line, a "load" line's in its
// notice, which quotes "sound=". The clip is placed without a sound, as before.
TEST_F(AviplayTest, AnEmptySoundIsToldAsNamingNoFile) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    list("0 q a.avi name=first\n"
         "0 w a.avi sound= name=quiet\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "AVIPLAY: aviplay\\list.txt line 2: sound= names no file\n"
                   "> aviplay < 2 clips\n");
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(clip(1).has_sound, 0);
    EXPECT_STREQ(clip(1).name, "quiet");
    harness_attach(&h, 0);
    expect_sound_told(&h, "load,0 e a.avi sound= name=later", "AVIPLAY: sound= names no file\n", "sound=");
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(clip(2).has_sound, 0);
    EXPECT_STREQ(clip(2).name, "later");
}

// A "load" line's bank and option numbers that are not wholly numbers, and a midi note that is none,
// are answered with what they are read as; the clip takes the values as before. A list file's same
// lines answer nothing (its reader has no record), and the "bank" word answers a bank that is none.
TEST_F(AviplayTest, ALoadLineAnswersNumbersItReadsInPart) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    list("zz q a.avi start_frame=5x\n");
    ASSERT_TRUE(open());
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(clip(0).bank, 0);
    EXPECT_EQ(clip(0).start_frame, 5);
    harness_attach(&h, 0);
    const struct {
        const char* line;
        LineFaultKind kind;
        const char* read;
        int bank, start_frame, end_frame, midi;
    } cases[] = {
        {"load,0 w a.avi start_frame=5 end_frame=9 midi=36", LINE_FAULT_NONE, "", 0, 5, 9, 36},
        {"load,0 w a.avi start_frame=5x", LINE_FAULT_READ_AS, "start_frame=5", 0, 5, -1, -1},
        {"load,0 w a.avi end_frame=abc", LINE_FAULT_READ_AS, "end_frame=0", 0, -1, 0, -1},
        {"load,0 w a.avi midi=36x", LINE_FAULT_READ_AS, "midi=36", 0, -1, -1, 36},
        {"load,0 w a.avi midi=abc", LINE_FAULT_NAME, "", 0, -1, -1, -1},
        {"load,0 w a.avi midi=200", LINE_FAULT_NAME, "", 0, -1, -1, -1},
        {"load,zz w a.avi", LINE_FAULT_READ_AS, "bank 0", 0, -1, -1, -1},
        {"load,3x w a.avi end_frame=4x", LINE_FAULT_READ_AS, "bank 3", 3, -1, 4, -1}, // the first is told
        {"load,_ _ a.avi start_frame=2", LINE_FAULT_NONE, "", 0, 2, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = count();
        ModuleCall call{};
        call.line = c.line;
        harness_send(&h, 0, MODCMD_PARSE, &call);
        ASSERT_EQ(count(), before + 1);
        EXPECT_EQ(call.fault.kind, c.kind);
        EXPECT_STREQ(call.fault.read, c.read);
        if (c.kind != LINE_FAULT_NONE) {
            EXPECT_EQ(call.fault.field, 1);
        }
        const ClipEntry& added = clip(before);
        EXPECT_EQ(added.bank, c.bank);
        EXPECT_EQ(added.start_frame, c.start_frame);
        EXPECT_EQ(added.end_frame, c.end_frame);
        EXPECT_EQ(added.midi, c.midi);
    }
    for (const auto& [line, bank, kind] :
         {std::tuple{"bank,0", 0, LINE_FAULT_NONE}, std::tuple{"bank,99", 99, LINE_FAULT_NONE},
          std::tuple{"bank,-1", -1, LINE_FAULT_NAME}, std::tuple{"bank,100", 100, LINE_FAULT_NAME}}) {
        expect_answer(&h, 0, line, kind);
        EXPECT_EQ(st(0)->bank, bank) << line;
    }
}

TEST_F(AviplayTest, TheHashFoldsEveryLineReadAfterTrimmingAndLowerCasing) {
    // Computed once by an independent script for these two lines.
    EXPECT_EQ(aviplay_hash_line(aviplay_hash_line(0, "# two lines"), "0 q a.avi"), 0x554249e9u);
    write_clip("a.avi", 16, 8, counting_frames(2));
    list("  # Two Lines  \r\n0 Q A.AVI\n");
    ASSERT_TRUE(open());
    EXPECT_EQ(aviplay::list_hash, 0x554249e9u);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(clip(0).key, 'Q');
}

TEST_F(AviplayTest, TheHdListComesFirstAndMissingListsAreTold) {
    write_clip("a.avi", 16, 8, counting_frames(2));
    write_file("dat/aviplay/hd.txt", "1 q a.avi name=hd\n");
    list("1 w a.avi name=main\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(160, 120, {"aviplay_hd_list=hd.txt"}));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("AVIPLAY loading HD list aviplay\\hd.txt"), std::string::npos) << err;
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(clip(0).name, "hd");
    EXPECT_STREQ(clip(1).name, "main");
    harness_close(&h);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(160, 120, {"aviplay_hd_list=none.txt", "aviplay_list=other.txt"}));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("AVIPLAY_HD_LIST file aviplay\\none.txt NOT found!"), std::string::npos) << err;
    EXPECT_NE(err.find("AVIPLAY_LIST file aviplay\\other.txt NOT found!"), std::string::npos) << err;
    EXPECT_EQ(count(), 0);
    harness_close(&h);

    ASSERT_TRUE(open(160, 120, {"aviplay_list=<none>"}));
    EXPECT_EQ(count(), 0);
}

} // namespace
} // namespace tv::test
