/*
 * Feeds hand-built OSC packets to the argument parser and checks both what it stores and what it
 * reports. Small helpers assemble a message from four-byte aligned parts, and one wrapper runs the
 * parser with the diagnostic hook pointed at a shared list, then returns the arguments and a copy
 * of that list. The list is emptied at the start of each run, so a result stays valid after the
 * next one. The remaining tests call the string checks directly and walk a receiver through set-up
 * and close without opening a socket.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/osc.h"

namespace tv {
namespace {

using Bytes = std::vector<uint8_t>;

// Message parts: a padded string, a big-endian word, a float's word.
Bytes str(const std::string& s) {
    Bytes b(s.begin(), s.end());
    // The terminator goes in before the padding, so a text of four characters grows to eight
    // bytes: ",[i]" is followed by four zeros, while "abc" takes just one.
    b.push_back(0);
    while (b.size() % 4) b.push_back(0);
    return b;
}
Bytes word(uint32_t w) {
    // Shifting puts the high byte first on any host: 0x01020304 becomes 1, 2, 3, 4.
    return {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
}
uint32_t bits(float f) {
    uint32_t w;
    // Copies the representation instead of converting the number: 1.0f gives 0x3F800000, not 1.
    std::memcpy(&w, &f, 4);
    return w;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Lives at namespace scope because the hook's lambda captures nothing and can reach only such
// variables.
std::vector<std::string> DIAGNOSTICS;

struct Parsed {
    std::vector<OscArg> args;
    std::vector<std::string> diagnostics;
};

Parsed parse(const Bytes& message) {
    DIAGNOSTICS.clear();
    OSC_DIAGNOSTIC = [](const char* text) { DIAGNOSTICS.push_back(text); };
    // The parser gets a copy of exactly the message's bytes, so a read past its end is a fault the
    // address sanitizer sees.
    std::vector<uint8_t> copy(message);
    OscMessage m;
    osc_message_init(&m);
    // An empty message is tried twice, here with a null pointer and below with a valid pointer and
    // size zero. Both runs add to the same message, so an argument from either one would show.
    TypeTaggedArgs(copy.empty() ? nullptr : copy.data(), copy.size(), &m);
    if (copy.empty()) TypeTaggedArgs(reinterpret_cast<const uint8_t*>(""), 0, &m);
    OSC_DIAGNOSTIC = nullptr;
    EXPECT_EQ(m.count, int32_t(m.args.size()));
    return Parsed{m.args, DIAGNOSTICS};
}

std::vector<int32_t> types(const Parsed& p) {
    std::vector<int32_t> out;
    for (const OscArg& a : p.args) out.push_back(a.type);
    return out;
}

// Matches a part of a diagnostic, so the cases need not repeat its whole wording.
bool said(const Parsed& p, const std::string& part) {
    for (const std::string& d : p.diagnostics)
        if (d.find(part) != std::string::npos) return true;
    return false;
}

TEST(OscParser, TypeTaggedMessages) {
    Parsed p = parse(cat({str(",if"), word(5), word(bits(1.0f))}));
    ASSERT_EQ(types(p), (std::vector<int32_t>{OSC_INT32, OSC_FLOAT32}));
    EXPECT_EQ(p.args[0].value, 5);
    EXPECT_EQ(uint32_t(p.args[1].value), bits(1.0f));
    EXPECT_EQ(p.args[1].high, 0);

    p = parse(cat({str(",TFNIcrm"), word(65), word(uint32_t(-7)), word(0x01020304)}));
    EXPECT_EQ(types(p), (std::vector<int32_t>{OSC_BOOL, OSC_BOOL, OSC_NIL, OSC_INFINITUM, OSC_INT32,
                                              OSC_INT32, OSC_INT32}));
    EXPECT_EQ(p.args[0].value, 1);
    EXPECT_EQ(p.args[1].value, 0);
    EXPECT_EQ(p.args[5].value, -7);

    // Strings are passed over; 64-bit values take eight bytes and keep no value.
    p = parse(
        cat({str(",shdti"), str("hello"), word(1), word(2), word(3), word(4), word(5), word(6), word(9)}));
    // The final 9 proves the skipping: "hello" fills eight bytes and h, d and t take two words
    // each, so a wrong width would leave the last tag reading another word.
    EXPECT_EQ(types(p), (std::vector<int32_t>{OSC_INT64, OSC_FLOAT64, OSC_INT64, OSC_INT32}));
    EXPECT_EQ(p.args[3].value, 9);
    EXPECT_TRUE(said(p, "[A string] \"hello\""));

    p = parse(str(","));
    EXPECT_TRUE(p.args.empty());
}

TEST(OscParser, WrongOrMissingTypeTagsAndTruncatedData) {
    struct Case {
        const char* what;
        Bytes message;
        std::vector<int32_t> types;
        const char* diagnostic;
    } cases[] = {
        {"a blob", cat({str(",ib"), word(1), word(4), word(0)}), {OSC_INT32}, "[Unrecognized type tag b]"},
        {"an array", cat({str(",[i]"), word(1)}), {}, "[Unrecognized type tag []"},
        {"one word for two ints", cat({str(",ii"), word(1)}), {OSC_INT32}, "data ends before"},
        {"half a 64-bit value", cat({str(",h"), word(1)}), {}, "data ends before"},
        {"no data at all", str(",fff"), {}, "data ends before"},
        {"a string tag over a number", cat({str(",s"), word(0x01020304)}), {}, "but it's not"},
        {"a string without its end", cat({str(",s"), Bytes{'a', 'b', 'c', 'd'}}), {}, "but it's not"},
        {"a string whose padding is not zero", cat({str(",s"), Bytes{'a', 'b', 0, 'x'}}), {}, "but it's not"},
        {"a length that is no multiple of four", cat({str(",i"), Bytes{0, 0, 1}}), {}, "bad boundary"},
    };
    // Arguments read before the faulty tag are kept, as with ",ib" and ",ii"; nothing after it is
    // added.
    for (const Case& c : cases) {
        Parsed p = parse(c.message);
        EXPECT_EQ(types(p), c.types) << c.what;
        EXPECT_TRUE(said(p, c.diagnostic)) << c.what;
    }
}

// Without type tags each word is guessed: a small integer, a float, a string, else shown in hex.
TEST(OscParser, MessagesWithoutTypeTagsAreGuessedWordByWord) {
    Parsed p = parse(cat({word(1000), word(bits(1.0f)), str("abc"), word(uint32_t(-1000)), word(0x7F7FFFFF),
                          word(bits(-2.5f)), word(bits(1e-9f))}));
    // Seven items leave four arguments: the string and the two words shown in hex are only
    // reported.
    ASSERT_EQ(types(p), (std::vector<int32_t>{OSC_INT32, OSC_FLOAT32, OSC_INT32, OSC_FLOAT32}));
    EXPECT_EQ(p.args[0].value, 1000);
    EXPECT_EQ(uint32_t(p.args[1].value), bits(1.0f)); // 1065353216 is past the integer range
    EXPECT_EQ(p.args[2].value, -1000);
    EXPECT_EQ(uint32_t(p.args[3].value), bits(-2.5f));
    EXPECT_TRUE(said(p, "[A string] \"abc\""));
    EXPECT_TRUE(said(p, "0x7f7fffff"));
    EXPECT_TRUE(said(p, "0x3089705f")); // 1e-9 is too small a float
    EXPECT_TRUE(said(p, "Added intetger value"));

    // Trailing bytes of a last partial word are not read; an empty message adds nothing.
    p = parse(cat({word(7), Bytes{1, 2}}));
    EXPECT_EQ(types(p), (std::vector<int32_t>{OSC_INT32}));
    EXPECT_TRUE(parse(Bytes{}).args.empty());
}

TEST(OscParser, NiceStringsAndWhatFollowsThem) {
    struct Case {
        Bytes bytes;
        bool nice;
        int32_t after; // offset DataAfterAlignedString gives, -1 for null
    } cases[] = {
        {{'a', 'b', 'c', 0}, true, 4},
        {{'a', 'b', 'c', 'd'}, false, -1},
        {{'a', 'b', 'c', 'd', 0, 0, 0, 0}, true, 8},
        {{'a', 'b', 'c', 'd', 0, 0, 0, 'x'}, false, -1},
        {{0, 0, 0, 0}, true, 4},
        {{'a', 9, 'c', 0}, false, 4}, // not printable, still a string
        {{'a', 0, 0}, false, -1},     // bad boundary
        {{}, false, -1},
    };
    // The two functions differ on the tab case: both want a terminator and zero padding up to the
    // boundary, but only IsNiceString also wants printable characters.
    for (const Case& c : cases) {
        std::vector<uint8_t> copy(c.bytes);
        // An empty vector may hand out a null pointer, so a literal supplies a real address with
        // the end equal to the start.
        const uint8_t* at = copy.empty() ? reinterpret_cast<const uint8_t*>("") : copy.data();
        const uint8_t* end = at + copy.size();
        EXPECT_EQ(IsNiceString(at, end), c.nice) << copy.size();
        const uint8_t* after = DataAfterAlignedString(at, end);
        EXPECT_EQ(after ? int32_t(after - at) : -1, c.after) << copy.size();
    }
}

TEST(OscReceiver, HoldsItsPortAndClosesWithoutASocket) {
    OscReceiver r{};
    osc_receiver_init(&r);
    EXPECT_EQ(r.socket, -1);
    EXPECT_EQ(r.port, 9000);
    EXPECT_EQ(r.buffer_size, 4096);
    EXPECT_EQ(r.running, 1);
    // With the socket at -1 there is nothing to close, yet the running flag must still drop.
    osc_socket_close(&r);
    EXPECT_EQ(r.running, 0);
    EXPECT_EQ(r.socket, -1);
    // The program's own receiver, set up before main, closes at shutdown and again at exit.
    EXPECT_EQ(OSC_RECEIVER.port, 9000);
    EXPECT_EQ(OSC_MESSAGE.state, -1);
    osc_shutdown();
    osc_shutdown();
    // This changes the program-wide receiver and nothing here sets it up again, so a later test in
    // the same process finds it stopped.
    EXPECT_EQ(OSC_RECEIVER.running, 0);
    OscMessage m;
    osc_message_init(&m);
    osc_add_arg(&m, OscArg{3, 0, OSC_INT32});
    osc_add_arg(&m, OscArg{4, 0, OSC_INT32});
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.args[1].value, 4);
}

} // namespace
} // namespace tv
