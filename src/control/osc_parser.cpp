// The OSC argument parser. It reads only what lies before the end it is given: every string is
// checked for its NUL and its padding, every argument for its bytes, before anything is taken.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "control/osc.h"

namespace tv {

OscDiagnosticSink OSC_DIAGNOSTIC = nullptr;

namespace {

// The attribute lets the compiler check the arguments against the format; it stands on a
// declaration of its own because GCC doesn't accept it in this place on a definition.
void diag(const char* format, ...) __attribute__((format(printf, 1, 2)));
void diag(const char* format, ...) {
    if (!OSC_DIAGNOSTIC) return;
    char text[320];
    va_list args;
    va_start(args, format);
    // Cuts the line at 319 characters and ends it with a zero, so a long string from a message
    // can't overrun the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OSC_DIAGNOSTIC(text);
}

uint32_t big_endian_word(const uint8_t* p) {
    // Each byte is widened first: as a plain int, a first byte of 0x80 or more would be shifted
    // into the sign bit. The bytes 00 00 01 02 give 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool printable(uint8_t c) {
    return c >= 0x20 && c < 0x7F;
}

// The offset of the string's NUL, or -1 when it reaches end first.
ptrdiff_t nul_offset(const uint8_t* string, const uint8_t* end) {
    // end must not lie before string, since a negative length would turn into a huge size; the
    // callers test that first. An empty range finds nothing and gives -1.
    const void* nul = std::memchr(string, 0, static_cast<size_t>(end - string));
    return nul ? static_cast<const uint8_t*>(nul) - string : -1;
}

void add(OscMessage* message, int32_t value, int32_t type) {
    osc_add_arg(message, OscArg{value, 0, type});
}

// Room for n more data bytes.
bool room(const uint8_t* data, const uint8_t* end, ptrdiff_t n) {
    // Compares the distance left, so no pointer beyond the end is ever formed.
    if (end - data >= n) return true;
    diag("OSC_Parser::TypeTaggedArgs: Error, the data ends before the argument");
    return false;
}

} // namespace

// Has to run before a message is reused, because the parser appends to args and doesn't empty
// them.
void osc_message_init(OscMessage* message) {
    std::memset(message->data, 0, sizeof message->data);
    message->state = -1;
    message->args.clear();
    message->count = 0;
}

void osc_add_arg(OscMessage* message, const OscArg& arg) {
    message->args.push_back(arg);
    // count mirrors the vector's size, so arguments should be added through here.
    message->count = static_cast<int32_t>(message->args.size());
}

const uint8_t* DataAfterAlignedString(const uint8_t* string, const uint8_t* end) {
    if (!string || !end || end < string || (end - string) % 4 != 0) {
        diag("OSC_Parser->DataAfterAlignedString: Error, bad boundary");
        return nullptr;
    }
    const ptrdiff_t nul = nul_offset(string, end);
    if (nul < 0) {
        diag("OSC_Parser->DataAfterAlignedString: Error, unreasonably long string");
        return nullptr;
    }
    // Rounds up to the first multiple of four after the NUL: a NUL at offset 3 gives 4, at offset
    // 4 gives 8, and an empty string still takes 4 bytes.
    const ptrdiff_t padded = (nul + 4) & ~ptrdiff_t{3};
    for (ptrdiff_t i = nul + 1; i < padded; ++i) {
        if (string + i >= end) {
            diag("OSC_Parser->DataAfterAlignedString: Error, unreasonably long string");
            return nullptr;
        }
        if (string[i] != 0) {
            diag("OSC_Parser->DataAfterAlignedString: Error, incorrectly padded string.");
            return nullptr;
        }
    }
    // May equal end when the string is the last thing in the data; callers must check for room
    // before they read there.
    return string + padded;
}

bool IsNiceString(const uint8_t* string, const uint8_t* end) {
    if (!string || !end || end < string || (end - string) % 4 != 0) {
        diag("OSC_Parser->IsNiceString: Internal error: IsNiceString: bad boundary");
        return false;
    }
    const ptrdiff_t nul = nul_offset(string, end);
    if (nul < 0) return false;
    // An empty string skips this loop and passes if its padding is zero.
    for (ptrdiff_t i = 0; i < nul; ++i)
        if (!printable(string[i])) return false;
    const ptrdiff_t padded = (nul + 4) & ~ptrdiff_t{3};
    for (ptrdiff_t i = nul + 1; i < padded; ++i)
        if (string + i >= end || string[i] != 0) return false;
    return true;
}

// Moves two cursors: tag along the type-tag string and data along the arguments behind it. For
// ",if" the tags fill bytes 0..3, the integer lies at 4 and the float at 8, so the size must be
// 12. When an argument fails its check the parsing stops, and the arguments added before it stay
// in the message.
void TypeTaggedArgs(const uint8_t* args, size_t size, OscMessage* message) {
    if (!args || !message) return;
    const uint8_t* end = args + size;
    // Without a well-formed string in front there are no tags to go by. A size that isn't a
    // multiple of four ends up here too.
    if (!IsNiceString(args, end)) {
        HeuristicallyTypeGuessedArgs(args, size, 0, message);
        return;
    }
    const uint8_t* data = DataAfterAlignedString(args, end);
    if (!data) return;
    // The tags follow the leading ','; the nice string ends with its NUL inside the message.
    for (const uint8_t* tag = args + (args[0] ? 1 : 0); *tag; ++tag) {
        switch (*tag) {
        case 'h':
        case 't':
        case 'd':
            diag(*tag == 'd' ? "OSC_Parser::TypeTaggedArgs: [A 64-bit float] "
                             : "OSC_Parser::TypeTaggedArgs: [A 64-bit int] ");
            if (!room(data, end, 8)) return;
            // The number isn't read, but its entry keeps the places of the arguments after it.
            add(message, 0, *tag == 'd' ? OSC_FLOAT64 : OSC_INT64);
            data += 8;
            break;
        case 'f':
        case 'i':
        case 'c':
        case 'r':
        case 'm':
            if (!room(data, end, 4)) return;
            // A float travels as its bits: 1.0 arrives as 3F 80 00 00 and is stored as 0x3F800000,
            // to be turned back by the reader.
            add(message, static_cast<int32_t>(big_endian_word(data)), *tag == 'f' ? OSC_FLOAT32 : OSC_INT32);
            data += 4;
            break;
        // This tag and the next three carry their meaning in the tag itself, so data doesn't move.
        case 'T':
        case 'F': add(message, *tag == 'T' ? 1 : 0, OSC_BOOL); break;
        case 'N': add(message, 0, OSC_NIL); break;
        case 'I': add(message, 0, OSC_INFINITUM); break;
        case 's':
        case 'S':
            // A string goes to the diagnostics only and adds no entry, so for ",si" the integer is
            // argument 0.
            if (!IsNiceString(data, end)) {
                diag("OSC_Parser::TypeTaggedArgs: Type tag said this arg is a string but it's not!");
                return;
            }
            diag("OSC_Parser::TypeTaggedArgs: [A string] \"%s\" ", reinterpret_cast<const char*>(data));
            data = DataAfterAlignedString(data, end);
            if (!data) return;
            break;
        // The length of an unknown argument can't be told, so nothing behind it could be located.
        default: diag("OSC_Parser::TypeTaggedArgs: [Unrecognized type tag %c]", *tag); return;
        }
    }
}

// Tries each word as an integer, then as a float, then as the start of a string, and takes the
// first that is plausible; strings and leftovers are only reported.
void HeuristicallyTypeGuessedArgs(const uint8_t* args, size_t size, int32_t flag, OscMessage* message) {
    if (!args || !message) return;
    // One to three bytes after the last whole word are ignored.
    const size_t words = size / 4;
    const uint8_t* end = args + words * 4; // strings are looked for among whole words
    for (size_t i = 0; i < words; ++i) {
        const uint8_t* at = args + 4 * i;
        const uint32_t word = big_endian_word(at);
        const int32_t as_int = static_cast<int32_t>(word);
        float as_float;
        // Copies the bits, since reading the integer through a float pointer would break the
        // aliasing rules.
        std::memcpy(&as_float, &word, sizeof as_float);
        // Tested first because common floats are huge as integers: 1.0 is 1065353216 and goes on
        // to the float test. 0.0 has no bits set and is added as the integer 0. The text "abcd" is
        // too large for either range and reaches the string test.
        if (as_int >= -1000 && as_int <= 1000000) {
            add(message, as_int, OSC_INT32);
            diag("OSC_Parser::HeuristicallyTypeGuessedArgs: Added intetger value");
        } else if (as_float >= -1000.0f && as_float <= 1000000.0f &&
                   (as_float <= 0.0f || as_float >= 0.000001f)) {
            add(message, as_int, OSC_FLOAT32);
            diag("OSC_Parser::HeuristicallyTypeGuessedArgs: Added float value");
        } else if (IsNiceString(at, end)) {
            const char* text = reinterpret_cast<const char*>(at);
            if (i == 0 && flag && text[0]) ++text;
            diag("OSC_Parser->HeuristicallyTypeGuessedArgs: [A string] \"%s\" ", text);
        } else {
            diag("OSC_Parser->HeuristicallyTypeGuessedArgs: 0x%x ", word);
        }
    }
}

} // namespace tv
