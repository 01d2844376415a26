// The number readers of parameter and event lines: what they read, and the fault they note for a text
// that is no number or only begins with one.
#include "base/line_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(LineFault, AWholeNumberIsReadAsItAndOneReadInPartIsNotedWithWhatWasRead) {
    const struct {
        const char* text;
        int32_t value;
        uint8_t kind;
        const char* read; // the noted value of a number read in part
    } cases[] = {
        {"128", 128, LINE_FAULT_NONE, ""},
        {"-5", -5, LINE_FAULT_NONE, ""},
        {" +5 ", 5, LINE_FAULT_NONE, ""},
        {"128x", 128, LINE_FAULT_READ_AS, "128"},
        {"12.5", 12, LINE_FAULT_READ_AS, "12"},
        {"-.5", 0, LINE_FAULT_READ_AS, "0"},
        {"1e3", 1, LINE_FAULT_READ_AS, "1"},
        {"4000ms", 4000, LINE_FAULT_READ_AS, "4000"},
        {"99999999999x", 2147483647, LINE_FAULT_READ_AS, "2147483647"},
        {"abc", 0, LINE_FAULT_NUMBER, ""},
        {"", 0, LINE_FAULT_NUMBER, ""},
        {"-", 0, LINE_FAULT_NUMBER, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LineFault fault{};
        EXPECT_EQ(line_number(&fault, c.text, 2), c.value);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.field, c.kind == LINE_FAULT_NONE ? 0 : 2);
        EXPECT_EQ(std::string(fault.read), c.read);
    }
}

TEST(LineFault, ADecimalIsWholeInCNotationAndReadInPartBeforeOtherText) {
    const struct {
        const char* text;
        double value;
        uint8_t kind;
        const char* read; // the shortest form of the decimal read
    } cases[] = {
        {"0.5", 0.5, LINE_FAULT_NONE, ""},
        {"-1.5e2", -150, LINE_FAULT_NONE, ""},
        {".25 ", 0.25, LINE_FAULT_NONE, ""},
        {"7", 7, LINE_FAULT_NONE, ""},
        {"0.5x", 0.5, LINE_FAULT_READ_AS, "0.5"},
        {"12.5.3", 12.5, LINE_FAULT_READ_AS, "12.5"},
        {"1e3px", 1000, LINE_FAULT_READ_AS, "1000"},
        {"0.1%", 0.1, LINE_FAULT_READ_AS, "0.1"},
        {"-2,5", -2, LINE_FAULT_READ_AS, "-2"},
        {"abc", 0, LINE_FAULT_NUMBER, ""},
        {"", 0, LINE_FAULT_NUMBER, ""},
        {"+.5e-1", 0.05, LINE_FAULT_NONE, ""},
        {"1e", 1, LINE_FAULT_READ_AS, "1"},
        {"2e+x", 2, LINE_FAULT_READ_AS, "2"},
        // Decimal digits only: hexadecimal reads as its leading 0, words of infinity as no number.
        {"0x10", 0, LINE_FAULT_READ_AS, "0"},
        {"0X1p3", 0, LINE_FAULT_READ_AS, "0"},
        {"inf", 0, LINE_FAULT_NUMBER, ""},
        {"-infinity", 0, LINE_FAULT_NUMBER, ""},
        {"nan", 0, LINE_FAULT_NUMBER, ""},
        {".", 0, LINE_FAULT_NUMBER, ""},
        // Past a float's range: no usable number.
        {"1e400", 0, LINE_FAULT_NUMBER, ""},
        {"-1e39", 0, LINE_FAULT_NUMBER, ""},
        {"1e400x", 0, LINE_FAULT_NUMBER, ""},
        {"3e38", 3e38, LINE_FAULT_NONE, ""},
        {"1e-400", 0, LINE_FAULT_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LineFault fault{};
        EXPECT_DOUBLE_EQ(line_decimal(&fault, c.text, 1), c.value);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(std::string(fault.read), c.read);
    }
}

// "on" and "off" are a switch's words; a number switches by being other than 0, also one read in part.
TEST(LineFault, ASwitchTakesItsWordsAndNumbers) {
    const struct {
        const char* text;
        int flag;
        uint8_t kind;
    } cases[] = {
        {"on", 1, LINE_FAULT_NONE},    {"off", 0, LINE_FAULT_NONE},   {"1", 1, LINE_FAULT_NONE},
        {"0", 0, LINE_FAULT_NONE},     {"1x", 1, LINE_FAULT_READ_AS}, {"0.9", 0, LINE_FAULT_READ_AS},
        {"yes", 0, LINE_FAULT_NUMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LineFault fault{};
        EXPECT_EQ(line_flag(&fault, c.text, 1), c.flag);
        EXPECT_EQ(fault.kind, c.kind);
    }
}

// The first fault of a line is the one told: later values change nothing, and no record takes none.
TEST(LineFault, TheFirstFaultStaysAndNoRecordIsNoFault) {
    LineFault fault{};
    line_number(&fault, "5x", 1);
    line_number(&fault, "abc", 2);
    line_fault_name(&fault, "nothing", 3);
    EXPECT_EQ(fault.kind, LINE_FAULT_READ_AS);
    EXPECT_EQ(fault.field, 1);
    EXPECT_STREQ(fault.read, "5");
    EXPECT_EQ(line_number(nullptr, "7x", 1), 7);
    EXPECT_DOUBLE_EQ(line_decimal(nullptr, "0.5x", 1), 0.5);
    // A read text longer than the room is cut.
    LineFault cut{};
    line_fault_read_as(&cut, std::string(40, '9'), 1);
    EXPECT_EQ(std::string(cut.read), std::string(LINE_FAULT_READ_MAX, '9'));
}

// No number read as a reader's own fallback carries it; one noted plainly carries none, even in a
// record that held a read text before.
TEST(LineFault, NoNumberCarriesTheReadersFallback) {
    LineFault fault{};
    line_fault_no_number(&fault, "1", 2);
    EXPECT_EQ(fault.kind, LINE_FAULT_NUMBER);
    EXPECT_EQ(fault.field, 2);
    EXPECT_STREQ(fault.read, "1");
    LineFault used{};
    line_fault_read_as(&used, "5", 1);
    used.kind = LINE_FAULT_NONE;
    line_number(&used, "abc", 1);
    EXPECT_STREQ(used.read, "");
}

// The first field past those a reader took that holds text is extra: a macro in braces is one field
// with its commas; blank fields, a reader that took the rest, and one that did not say, tell none.
TEST(LineFault, AFieldPastThoseTakenIsExtra) {
    const struct {
        const char* line;
        int32_t taken; // -1: the rest as it stands
        uint8_t kind;
        int32_t field;
        const char* read;
    } cases[] = {
        {"pos_x,0,5", 2, LINE_FAULT_EXTRA, 2, "5"},
        {"cross_fade,12,8", 2, LINE_FAULT_EXTRA, 2, "8"},
        {"+100,x", 1, LINE_FAULT_EXTRA, 1, "x"},
        {"cross_fade,12", 2, LINE_FAULT_NONE, 0, ""},
        {"cross_fade,12,", 2, LINE_FAULT_NONE, 0, ""},
        {"cross_fade,12, ,\t", 2, LINE_FAULT_NONE, 0, ""},
        {"cross_fade,12,, 8 ", 2, LINE_FAULT_EXTRA, 3, "8"},
        {"cross_fade,{for,0,255,5,4000}", 2, LINE_FAULT_NONE, 0, ""},
        {"cross_fade,{rnd,1,{x,y}},z", 2, LINE_FAULT_EXTRA, 2, "z"},
        {"cross_fade,1,{for,0,255,5,4000}", 2, LINE_FAULT_EXTRA, 2, "{for,0,255,5,4000}"},
        {"cross_fade,}{,1,2", 2, LINE_FAULT_NONE, 0, ""}, // the brace opened last holds the rest
        {"text,5,hello, world", -1, LINE_FAULT_NONE, 0, ""},
        {"pos_x,0,5", 0, LINE_FAULT_NONE, 0, ""},
        {"mouse,1,2,3", 4, LINE_FAULT_NONE, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LineFault fault{};
        if (c.taken < 0)
            line_fault_rest(&fault);
        else
            line_fault_took(&fault, c.taken);
        line_fault_extra(&fault, c.line);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.field, c.field);
        EXPECT_STREQ(fault.read, c.read);
    }
    // What a reader took only grows, and taking the rest stays; a line with a fault keeps it.
    LineFault fault{};
    line_fault_took(&fault, 4);
    line_fault_took(&fault, 2);
    EXPECT_EQ(fault.taken, 4);
    line_fault_rest(&fault);
    line_fault_took(&fault, 2);
    EXPECT_EQ(fault.taken, LINE_TAKEN_REST);
    LineFault first{};
    line_fault_took(&first, 2);
    line_number(&first, "12x", 1);
    line_fault_extra(&first, "cross_fade,12x,8");
    EXPECT_EQ(first.kind, LINE_FAULT_READ_AS);
    EXPECT_EQ(line_field("a, {b,c} ,d", 1), "{b,c}");
    EXPECT_EQ(line_field("a,b", 2), "");
}

} // namespace
} // namespace tv
