// The words of the modules' parameter lines that take no value (a switch the word turns on, a step it
// takes): given one, as "fire,0", the word still does what it does alone, and the script's "state"
// event says that the value is not read. A name given empty names nothing: the line changes nothing
// and is answered as a name of nothing. Saved lines, which write such words alone, read back without
// an answer. The modules run on the harness with the default show's files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/file_fixture.h"
#include "base/line_fault.h"
#include "base/random.h"
#include "control/script_notices.h"
#include "fuzz/fuzz_show_data.h"
#include "modules/module_harness.h"
#include "modules/picture/picblur/picblur.h"

namespace tv {
namespace {

// A module on the harness with rows 0 and 1 attached, opened with the default show's files.
struct OpenModule {
    // The picture bank holds the show's pictures unless told otherwise; the camera source shows its
    // test pattern.
    explicit OpenModule(const std::string& name, const std::string& bank = "picblur_dir=dalmor")
        : name(name) {
        testing::internal::CaptureStderr();
        opened =
            harness_open(&h, name.c_str(), 1280, 720, {"source_" + name, bank, "capture_device=pattern"});
        testing::internal::GetCapturedStderr();
        harness_set_time(5000);
    }
    ~OpenModule() { harness_close(&h); }
    OpenModule(const OpenModule&) = delete;
    OpenModule& operator=(const OpenModule&) = delete;

    // Rows 0 and 1 from the module's defaults again.
    void attach_rows() {
        for (int32_t row = 0; row < 2; ++row) {
            harness_detach(&h, row);
            harness_attach(&h, row);
        }
    }
    // The line parsed on the row, the random draws starting alike each time; the call as answered.
    ModuleCall parse(int32_t row, const std::string& line) {
        ModuleCall call{};
        call.line = line.c_str();
        rand_seed(7);
        harness_send(&h, row, MODCMD_PARSE, &call);
        return call;
    }
    // What the script's "state" event tells of the answer to the line: empty for nothing.
    std::string notice(const std::string& line, ModuleCall call) const {
        if (call.unknown) return "unknown word";
        line_fault_extra(&call.fault, line);
        if (call.fault.kind == LINE_FAULT_NONE) return "";
        return script_notice_fault(call.fault, line,
                                   "state word " + script_notice_word(field_first(line)) + " of module " +
                                       script_notice_word(name));
    }
    std::vector<uint8_t> row_state(int32_t row) {
        const auto* at = static_cast<const uint8_t*>(harness_row_state(&h, row));
        return {at, at + h.row_state[row].size()};
    }

    std::string name;
    ModuleHarness h;
    bool opened = false;
};

// Every word of every module that takes no value.
const struct {
    const char* module;
    std::vector<const char*> words;
} NO_VALUE_WORDS[] = {
    {"picblur", {"blur_flash", "fire", "flash", "color_cut_rand", "red_off", "green_off", "blue_off"}},
    {"barok", {"stop", "show", "rot", "flow", "zoom", "zoom_pause", "scale", "only_flash", "flash"}},
    {"grass", {"stop", "show", "rot", "flow", "zoom", "zoom_pause", "scale"}},
    {"vq-3d", {"master_morph", "master_morph_store", "new_interpol"}},
    {"shifter", {"wrap", "hold", "twirl", "twirl_hold", "shift", "fire"}},
    {"capture",
     {"320240_display_norm", "320240_display_smooth", "320240_display_mesh2x2", "320240_display_mesh4x4"}},
    {"aviplay",
     {"nofile", "dir_forward", "dir_backward", "loop", "noloop", "pingpong", "deinterlace", "rand_frame",
      "rand_seek", "mouse_pos"}},
    {"banner", {"show"}},
    {"poemviz", {"show"}},
    {"render", {"clear"}},
    {"twister", {"fft"}},
};

// Given a value, a word that takes none is told so, and leaves the row as the word alone leaves it:
// "fire,0" turns fire on. Given nothing after its comma, or nothing at all, it says nothing.
TEST(ModuleWords, AWordThatTakesNoValueIsToldOfOneAndActsAsAlone) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    int32_t words = 0;
    for (const auto& m : NO_VALUE_WORDS) {
        SCOPED_TRACE(m.module);
        OpenModule module(m.module);
        ASSERT_TRUE(module.opened);
        for (const char* word : m.words) {
            SCOPED_TRACE(word);
            const std::string w = word;
            // The notice of a value given the word: the field it holds is not read.
            const auto told = [&](const std::string& field) {
                return "extra field \"" + field + "\" for state word \"" + w + "\" of module \"" + m.module +
                       "\" is not read: \"" + w + "\" takes no value and is read alone";
            };
            const struct {
                std::string line;
                std::string notice;
            } cases[] = {{w, ""}, {w + ",", ""}, {w + ",0", told("0")}, {w + ",,off", told("off")}};
            for (const auto& c : cases) {
                // Row 0 reads the word alone, then the line from the defaults again.
                module.attach_rows();
                module.parse(0, word);
                const std::vector<uint8_t> alone = module.row_state(0);
                module.attach_rows();
                const ModuleCall call = module.parse(0, c.line);
                EXPECT_EQ(module.notice(c.line, call), c.notice) << c.line;
                EXPECT_EQ(module.row_state(0), alone) << c.line << ": read as the word alone";
            }
            ++words;
        }
    }
    EXPECT_EQ(words, 50);
}

// "fire,0" turns the row's fire on, as the word alone does; "flash,x" flashes.
TEST(ModuleWords, FireGivenAValueStillTurnsFireOn) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    OpenModule module("picblur");
    ASSERT_TRUE(module.opened);
    module.attach_rows();
    const auto* st = static_cast<const PicblurState*>(harness_row_state(&module.h, 1));
    ASSERT_EQ(st->fire, 0);
    ASSERT_EQ(st->flash, 0);
    module.parse(1, "fire,0");
    module.parse(1, "flash,x");
    EXPECT_EQ(st->fire, 1);
    EXPECT_EQ(st->flash, 1);
}

// A picture, clip, text, model or other name given empty names nothing: the row keeps what it shows,
// and the line is answered as a name of nothing, as a misspelt name is. (The picture bank's empty name
// names nothing in a bank without pictures; see the next test for one with them.)
TEST(ModuleWords, AnEmptyNameIsAnsweredAndChangesNothing) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    const struct {
        const char* module;
        std::vector<const char*> words;
    } names[] = {
        {"picblur", {"pic"}},
        {"alfapic", {"pic1", "pic2"}},
        {"rotozoom", {"p1", "p2"}},
        {"picblock", {"photo"}},
        {"picliner", {"photo"}},
        {"mtadist", {"pic"}},
        {"noise", {"pic"}},
        {"twister", {"pic"}},
        {"banner", {"banner"}},
        {"poemviz", {"banner"}},
        {"aviplay", {"file"}},
        {"render", {"store_point"}},
        {"vq-3d", {"model", "model2", "model_txt", "model2_txt"}},
    };
    for (const auto& m : names) {
        SCOPED_TRACE(m.module);
        OpenModule module(m.module, "picblur_dir=<none>");
        ASSERT_TRUE(module.opened);
        for (const char* word : m.words) {
            module.attach_rows();
            const std::vector<uint8_t> before = module.row_state(0);
            for (const std::string& line : {std::string(word) + ",", std::string(word) + ",  "}) {
                const ModuleCall call = module.parse(0, line);
                EXPECT_EQ(module.notice(line, call), std::string("no \"\" for state word \"") + word +
                                                         "\" of module \"" + m.module + "\"")
                    << line;
                EXPECT_EQ(module.row_state(0), before) << line;
            }
        }
    }
}

// The picture bank's entries of its lists have no alias, and an empty name selects the first of them by
// it, as a picture of the bank: the picture is shown, and the line is told as read as that picture.
TEST(ModuleWords, AnEmptyPictureNameOfTheBankSelectsItsFirstEntryWithoutAlias) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    OpenModule module("picblur");
    ASSERT_TRUE(module.opened);
    ASSERT_GT(picblur::entry_count, 1);
    ASSERT_EQ(picblur::entries[0].alias[0], 0);
    module.attach_rows();
    module.parse(0, std::string("pic,") + picblur::entries[1].name);
    const auto* st = static_cast<const PicblurState*>(harness_row_state(&module.h, 0));
    ASSERT_EQ(st->pic, 1);
    const ModuleCall call = module.parse(0, "pic,");
    EXPECT_EQ(module.notice("pic,", call),
              std::string("\"\" for state word \"pic\" of module \"picblur\" is read as ") +
                  picblur::entries[0].name);
    EXPECT_EQ(st->pic, 0);
}

// With every word that takes no value given alone, a row's saved lines read back on another row
// without an answer, and that row then saves the same lines.
TEST(ModuleWords, SavedLinesOfTheWordsReadBackSilently) {
    test::TempFolder folder;
    ASSERT_TRUE(fuzz::fuzz_show_data()) << "the default show's files";
    for (const auto& m : NO_VALUE_WORDS) {
        SCOPED_TRACE(m.module);
        OpenModule module(m.module);
        ASSERT_TRUE(module.opened);
        module.attach_rows();
        for (const char* word : m.words)
            if (std::strcmp(word, "nofile") != 0 && std::strcmp(word, "stop") != 0) module.parse(0, word);
        const std::vector<std::string> saved = harness_save(&module.h, 0);
        for (const std::string& line : saved) {
            const ModuleCall call = module.parse(1, line);
            EXPECT_EQ(module.notice(line, call), "") << line;
        }
        EXPECT_EQ(harness_save(&module.h, 1), saved);
    }
}

} // namespace
} // namespace tv
