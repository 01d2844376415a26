/*
 * Opens, lists, feeds and closes ALSA sequencer ports through RtMidi, turning its exceptions and
 * error callbacks into return values with a text. Each call that lists or opens makes its own
 * client, after a check that the sequencer's device node is there. An opened port lives on the
 * heap until rtmidi_close, because RtMidi keeps its address for the input callback and the address
 * of its last_error for errors.
 */
#include "os/midi_rtmidi.h"

#include <RtMidi.h>
#include <unistd.h>

#include <memory>

namespace tv {

namespace {

constexpr const char* CLIENT_NAME = "tarvelin";
// The sequencer's device node: without it RtMidi cannot start, and it would say so on stderr itself.
constexpr const char* SEQUENCER_NODE = "/dev/snd/seq";

bool sequencer_present(std::string* error) {
    if (::access(SEQUENCER_NODE, R_OK | W_OK) == 0) return true;
    if (error) *error = std::string("no ALSA sequencer (") + SEQUENCER_NODE + " cannot be opened)";
    return false;
}

// Errors after construction come here instead of being thrown or printed.
void keep_error(RtMidiError::Type, const std::string& text, void* user) {
    if (user) *static_cast<std::string*>(user) = text;
}

// The RtMidi constructors throw when the client cannot start, before an error callback can be set,
// so the exceptions are caught here and become null with a reason.
template <class Api> std::unique_ptr<Api> make_client(std::string* error) {
    if (!sequencer_present(error)) return nullptr;
    try {
        return std::make_unique<Api>(RtMidi::LINUX_ALSA, CLIENT_NAME);
    } catch (const RtMidiError& e) {
        if (error) *error = e.getMessage();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

} // namespace

// Either in or out is set, never both, and the sending and closing functions go by which one it
// is.
struct RtMidiPort {
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    MidiInProc proc = nullptr;
    void* user = nullptr;
    std::string last_error;
};

namespace {

// RtMidi's input thread: every message of one to three bytes, packed.
void deliver(double, std::vector<unsigned char>* message, void* user) {
    auto* port = static_cast<RtMidiPort*>(user);
    // Empty and longer messages are dropped whole, not cut. The bytes 90 3C 7F are packed as
    // 0x7F3C90.
    if (!message || message->empty() || message->size() > 3 || !port->proc) return;
    uint32_t packed = 0;
    for (size_t i = 0; i < message->size(); ++i) packed |= uint32_t((*message)[i]) << (8 * i);
    port->proc(packed, static_cast<int32_t>(message->size()), port->user);
}

// The error callback goes in first, so a failure in openPort lands in last and not in an
// exception. With two ports, index 2 is refused before RtMidi sees it.
template <class Api>
bool open_port(Api& api, int32_t index, const char* name, std::string* last, std::string* error) {
    api.setErrorCallback(keep_error, last);
    if (index < 0 || static_cast<unsigned>(index) >= api.getPortCount()) {
        if (error) *error = "no port " + std::to_string(index);
        return false;
    }
    // openPort returns nothing, so success is read from isPortOpen.
    api.openPort(static_cast<unsigned>(index), name);
    if (api.isPortOpen()) return true;
    if (error) *error = last->empty() ? "the port did not open" : *last;
    return false;
}

} // namespace

bool rtmidi_port_names(bool output, std::vector<std::string>* names, std::string* error) {
    names->clear();
    // Generic so that one body serves input and output clients. The client is temporary and goes
    // away once the names are copied.
    auto list = [&](auto client) {
        if (!client) return false;
        std::string last;
        client->setErrorCallback(keep_error, &last);
        for (unsigned i = 0, n = client->getPortCount(); i < n; ++i) names->push_back(client->getPortName(i));
        return true;
    };
    return output ? list(make_client<RtMidiOut>(error)) : list(make_client<RtMidiIn>(error));
}

RtMidiPort* rtmidi_in_open(int32_t index, MidiInProc proc, void* user, std::string* error) {
    auto port = std::make_unique<RtMidiPort>();
    port->in = make_client<RtMidiIn>(error);
    if (!port->in) return nullptr;
    port->proc = proc;
    port->user = user;
    // Only short messages reach the callback: no system-exclusive, timing or active sensing.
    port->in->ignoreTypes(true, true, true);
    // Set before the port opens, so that the first messages go to the callback and not into
    // RtMidi's own queue.
    port->in->setCallback(deliver, port.get());
    // On failure the unique_ptr frees the port and its client; on success release hands it to the
    // caller, who must give it to rtmidi_close.
    if (!open_port(*port->in, index, "tarvelin in", &port->last_error, error)) return nullptr;
    return port.release();
}

RtMidiPort* rtmidi_out_open(int32_t index, std::string* error) {
    auto port = std::make_unique<RtMidiPort>();
    port->out = make_client<RtMidiOut>(error);
    if (!port->out) return nullptr;
    if (!open_port(*port->out, index, "tarvelin out", &port->last_error, error)) return nullptr;
    return port.release();
}

bool rtmidi_out_send(RtMidiPort* port, const uint8_t* bytes, size_t length) {
    if (!port || !port->out) return false;
    // sendMessage returns no result, so the text is emptied first and anything found in it
    // afterwards means this send failed.
    port->last_error.clear();
    port->out->sendMessage(bytes, length);
    return port->last_error.empty();
}

void rtmidi_close(RtMidiPort* port) {
    if (!port) return;
    if (port->in) {
        // The callback is cancelled and the port closed before the delete, since deliver reads
        // proc and user from this object.
        port->in->cancelCallback();
        port->in->closePort();
    }
    if (port->out) port->out->closePort();
    delete port;
}

} // namespace tv
