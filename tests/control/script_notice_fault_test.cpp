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

} // namespace
} // namespace tv
