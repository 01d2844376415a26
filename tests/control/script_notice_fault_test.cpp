// The words of a reader's answer in a notice: the value of its field, or the name within it that the
// reader kept.
#include "control/script_notices.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(ScriptNoticeFault, ANameIsQuotedFromItsFieldOrAsTheReaderKeptIt) {
    const std::string line = "load,y greeting.txt name=again font=nosuch.ttf";
    const std::string what = "state word \"load\" of module \"banner\"";
    LineFault whole{};
    line_fault_name(&whole, "y greeting.txt", 1);
    EXPECT_EQ(script_notice_fault(whole, line, what),
              "no \"y greeting.txt name=again font=\" for state word \"load\" of module \"banner\"");
    LineFault within{};
    line_fault_name_within(&within, "banner\\nosuch.ttf", 1);
    EXPECT_EQ(script_notice_fault(within, line, what),
              "no \"banner\\nosuch.ttf\" for state word \"load\" of module \"banner\"");
    // The first fault of a line is the one told.
    line_fault_name_within(&whole, "other.ttf", 1);
    EXPECT_STREQ(whole.read, "");
}

// A word is quoted as it reads, cut to its room; a tab or another control character in it is shown
// as its escape, so that the log shows what the text holds. A backslash stays as it is written.
TEST(ScriptNoticeWord, ControlCharactersAreShownAsEscapes) {
    // A word of tabs alone is cut to its room before its tabs are shown.
    std::string tabs_shown = "\"";
    for (size_t i = 0; i < SCRIPT_NOTICE_WORD_MAX; ++i) tabs_shown += "\\t";
    tabs_shown += "\"";
    const struct {
        std::string word, quoted;
    } cases[] = {
        {"state_dir", "\"state_dir\""},
        {"", "\"\""},
        {"midi_touchpad_x\t", "\"midi_touchpad_x\\t\""},
        {"\tkey word", "\"\\tkey word\""},
        {"a\x01"
         "b\x1f\x7f",
         "\"a\\x01b\\x1f\\x7f\""},
        {std::string("nul\0", 4), "\"nul\\x00\""},
        {"pictures\\fix\\t.tga", "\"pictures\\fix\\t.tga\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {std::string(40, 'w'), "\"" + std::string(SCRIPT_NOTICE_WORD_MAX, 'w') + "\""},
        {std::string(40, '\t'), tabs_shown},
    };
    for (const auto& c : cases) EXPECT_EQ(script_notice_word(c.word), c.quoted) << c.quoted;
}

} // namespace
} // namespace tv
