// Open Sound Control: the receiver's socket holder and the message parser. The parser reads the
// argument part of an OSC 1.0 message (strings ended by NUL and padded to four bytes, big-endian
// words, a type-tag string beginning with ','), by its type tags or, without them, by guessing each
// word's type. Every size, string end, padding byte and type tag is checked against the message's
// end before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

struct OscReceiver {
    int32_t socket;      // -1 while no socket is open
    int32_t port;        // 9000
    int32_t buffer_size; // 4096
    int32_t word;
    uint8_t running; // 1 while open
};
extern OscReceiver OSC_RECEIVER;

enum OscArgType : int32_t {
    OSC_NIL = 1,
    OSC_BOOL = 2,
    OSC_INT32 = 3,
    OSC_FLOAT32 = 4, // value holds the float's bits
    OSC_FLOAT64 = 5, // value not read (0)
    OSC_INT64 = 6,   // 64-bit integer or time tag, value not read (0)
    OSC_INFINITUM = 7,
};

struct OscArg {
    int32_t value;
    int32_t high; // 0
    int32_t type; // OscArgType
};

constexpr int32_t OSC_DATA_SIZE = 255;

struct OscMessage {
    uint8_t data[OSC_DATA_SIZE];
    int32_t state; // -1 until a message is held
    std::vector<OscArg> args;
    int32_t count;
};
extern OscMessage OSC_MESSAGE;

// The parser's diagnostic lines go here; nothing shows them unless a sink is set.
using OscDiagnosticSink = void (*)(const char* text);
extern OscDiagnosticSink OSC_DIAGNOSTIC;

void osc_receiver_init(OscReceiver* receiver);
void osc_socket_set(OscReceiver* receiver, int32_t port, int32_t size);
// Stops the receiver: running 0, a wait for a receiving thread to notice (only while a socket is
// open), and the socket closed. Closing a closed receiver does nothing.
void osc_socket_close(OscReceiver* receiver);
void osc_shutdown();

void osc_message_init(OscMessage* message);
void osc_add_arg(OscMessage* message, const OscArg& arg);

// The first byte after the NUL-ended string at `string` and its zero padding, or null.
const uint8_t* DataAfterAlignedString(const uint8_t* string, const uint8_t* end);
// Whether the bytes at `string` form a printable, correctly padded string before end.
bool IsNiceString(const uint8_t* string, const uint8_t* end);
// Parses the argument part of a message: size bytes at args.
void TypeTaggedArgs(const uint8_t* args, size_t size, OscMessage* message);
void HeuristicallyTypeGuessedArgs(const uint8_t* args, size_t size, int32_t flag, OscMessage* message);

} // namespace tv
