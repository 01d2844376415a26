/*
 * Gives MIDI inputs and outputs one handle table over two backends, RtMidi and a fake one held in
 * memory. Opening copies the selected backend into the slot, and sending and closing then follow
 * the slot, not the current selection. An RtMidi input delivers straight to the caller's callback,
 * while a fake one is fed by midi_fake_send, which walks the table. One lock guards the table and
 * the fake ports; native ports are opened and closed outside it, but sent to under it.
 */
#include "os/midi.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "os/midi_rtmidi.h"

namespace tv {

namespace {

constexpr int MIDI_PORT_SLOTS = 16;

// The native port belongs to the slot and stays null for the fake backend, where index alone says
// which fake port is meant.
struct OpenPort {
    uint32_t gen = 0; // 0: slot free
    bool output = false;
    MidiBackend backend = MIDI_BACKEND_RTMIDI;
    int32_t index = -1;
    MidiInProc proc = nullptr;
    void* user = nullptr;
    RtMidiPort* native = nullptr;
};

struct FakePort {
    std::string name;
    std::vector<uint32_t> sent;
};

// The open ports and the fake backend's ports. A fake delivery runs under the lock, so a close that
// takes it waits for a delivery under way.
std::mutex LOCK;
OpenPort PORTS[MIDI_PORT_SLOTS];
uint32_t NEXT_GEN = 1;
std::vector<FakePort> FAKE_PORTS;
std::atomic<MidiBackend> BACKEND{MIDI_BACKEND_RTMIDI};

// Slot 2 at generation 5 gives 0x503: the generation above the low byte, the slot plus one in it.
// The added one keeps the low byte from being 0.
MidiHandle handle_of(int slot) {
    return (PORTS[slot].gen << 8) | uint32_t(slot + 1);
}

// The generation must match too, so a handle to a closed port does not reach a later port in the
// same slot. A low byte of 0 wraps round and fails the range check.
OpenPort* find_locked(MidiHandle h) {
    uint32_t slot = (h & 0xFF) - 1;
    if (h == 0 || slot >= MIDI_PORT_SLOTS) return nullptr;
    OpenPort& p = PORTS[slot];
    return p.gen && p.gen == (h >> 8) ? &p : nullptr;
}

// A free slot filled with the port, or 0 when every slot is taken.
MidiHandle add_locked(const OpenPort& port, std::string* error) {
    for (int slot = 0; slot < MIDI_PORT_SLOTS; ++slot) {
        if (PORTS[slot].gen) continue;
        PORTS[slot] = port;
        PORTS[slot].gen = NEXT_GEN;
        // Stays within 24 bits, the room a handle has above its low byte, and never gives 0, the
        // mark of a free slot.
        NEXT_GEN = NEXT_GEN % 0xFFFFFF + 1;
        return handle_of(slot);
    }
    if (error) *error = "more than " + std::to_string(MIDI_PORT_SLOTS) + " open MIDI ports";
    return 0;
}

bool all_digits(const char* text) {
    if (!text || !*text) return false;
    for (const char* c = text; *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    return true;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The fake backend ignores the direction and cannot fail; RtMidi may fail and then gives the
// reason in error.
bool port_names(bool output, std::vector<std::string>* names, std::string* error) {
    if (BACKEND.load() == MIDI_BACKEND_RTMIDI) return rtmidi_port_names(output, names, error);
    std::lock_guard<std::mutex> hold(LOCK);
    names->clear();
    for (const FakePort& p : FAKE_PORTS) names->push_back(p.name);
    return true;
}

// Packs one to three bytes into a short message.
uint32_t pack(const uint8_t* bytes, size_t length) {
    uint32_t packed = 0;
    for (size_t i = 0; i < length; ++i) packed |= uint32_t(bytes[i]) << (8 * i);
    return packed;
}

// The length of the short message a status byte starts.
size_t short_length(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 2;
    // System messages use the low four bits as a type instead of a channel, so the whole byte
    // decides: 0xF2 takes two data bytes, 0xF1 and 0xF3 take one, the others none.
    case 0xF0: return status == 0xF1 || status == 0xF3 ? 2 : status == 0xF2 ? 3 : 1;
    default: return 3;
    }
}

MidiHandle open_port(bool output, int32_t index, MidiInProc proc, void* user, std::string* error) {
    OpenPort port;
    port.output = output;
    port.backend = BACKEND.load();
    port.index = index;
    port.proc = proc;
    port.user = user;
    if (port.backend == MIDI_BACKEND_RTMIDI) {
        // The native port opens before the slot is taken, so an input's callback may run before
        // the caller has the handle.
        port.native = output ? rtmidi_out_open(index, error) : rtmidi_in_open(index, proc, user, error);
        if (!port.native) return 0;
        std::lock_guard<std::mutex> hold(LOCK);
        MidiHandle h = add_locked(port, error);
        // With the table full no slot owns the native port, so it is closed here.
        if (!h) rtmidi_close(port.native);
        return h;
    }
    std::lock_guard<std::mutex> hold(LOCK);
    // Checked under the lock, because midi_fake_set_ports can replace the list at any time.
    if (index < 0 || index >= static_cast<int32_t>(FAKE_PORTS.size())) {
        if (error) *error = "no port " + std::to_string(index);
        return 0;
    }
    return add_locked(port, error);
}

// The slot is emptied under the lock first, so no later send can find the native port about to be
// freed, and of two closes only one gets it. A handle of the other direction is left open. For a
// fake port native is null and rtmidi_close returns at once.
void close_port(MidiHandle handle, bool output) {
    RtMidiPort* native = nullptr;
    {
        std::lock_guard<std::mutex> hold(LOCK);
        OpenPort* p = find_locked(handle);
        if (!p || p->output != output) return;
        native = p->native;
        *p = OpenPort{};
    }
    // Closing an RtMidi input waits for its thread, which never takes the lock.
    rtmidi_close(native);
}

} // namespace

void midi_backend_select(MidiBackend backend) {
    BACKEND = backend;
}

MidiBackend midi_backend() {
    return BACKEND.load();
}

// Drops the reason for a failure; callers that need it get it from midi_port_find.
std::vector<std::string> midi_port_names(bool output) {
    std::vector<std::string> names;
    std::string error;
    port_names(output, &names, &error);
    return names;
}

// A text of digits is never tried as a name: "7" with two ports gives -1 even if a port's name
// holds a 7. An empty or null text finds nothing.
int32_t midi_port_find(bool output, const char* text, std::string* error) {
    std::vector<std::string> names;
    if (!port_names(output, &names, error)) return -1;
    const int32_t count = static_cast<int32_t>(names.size());
    if (all_digits(text)) {
        const int32_t index = std::atoi(text);
        if (std::string(text).size() < 6 && index < count) return index;
    } else if (text && *text) {
        const std::string wanted = lower(text);
        for (int32_t i = 0; i < count; ++i)
            if (lower(names[i]).find(wanted) != std::string::npos) return i;
    }
    if (error)
        *error = std::string("no ") + (output ? "output" : "input") + " port \"" + (text ? text : "") + "\"";
    return -1;
}

MidiHandle midi_in_open(int32_t index, MidiInProc proc, void* user, std::string* error) {
    return open_port(false, index, proc, user, error);
}

void midi_in_close(MidiHandle handle) {
    close_port(handle, false);
}

MidiHandle midi_out_open(int32_t index, std::string* error) {
    return open_port(true, index, nullptr, nullptr, error);
}

bool midi_out_short(MidiHandle handle, uint32_t message) {
    uint8_t bytes[3] = {uint8_t(message), uint8_t(message >> 8), uint8_t(message >> 16)};
    // The status byte decides how many bytes count: 0x7F05C0 goes out as C0 05, and a fake port
    // records 0x05C0.
    const size_t length = short_length(bytes[0]);
    std::lock_guard<std::mutex> hold(LOCK);
    OpenPort* p = find_locked(handle);
    if (!p || !p->output) return false;
    if (p->backend == MIDI_BACKEND_RTMIDI) return rtmidi_out_send(p->native, bytes, length);
    // The list may have become shorter since the port was opened, so the index is checked again.
    if (p->index < 0 || p->index >= static_cast<int32_t>(FAKE_PORTS.size())) return false;
    FAKE_PORTS[p->index].sent.push_back(pack(bytes, length));
    return true;
}

void midi_out_close(MidiHandle handle) {
    close_port(handle, true);
}

// Open fake ports keep their index, and so refer to whatever port now stands at that place in the
// new list.
void midi_fake_set_ports(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> hold(LOCK);
    FAKE_PORTS.clear();
    for (const std::string& n : names) FAKE_PORTS.push_back(FakePort{n, {}});
}

bool midi_fake_send(int32_t port, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> hold(LOCK);
    if (port < 0 || port >= static_cast<int32_t>(FAKE_PORTS.size())) return false;
    if (bytes.empty() || bytes.size() > 3) return true; // as an input delivers it: nothing
    const uint32_t packed = pack(bytes.data(), bytes.size());
    // The callbacks run with the lock held, and std::mutex is not recursive: a callback that
    // called a locking function here would block on itself. The backend test keeps out RtMidi
    // inputs that happen to have the same index.
    for (const OpenPort& p : PORTS)
        if (p.gen && !p.output && p.backend == MIDI_BACKEND_FAKE && p.index == port && p.proc)
            p.proc(packed, static_cast<int32_t>(bytes.size()), p.user);
    return true;
}

std::vector<uint32_t> midi_fake_take_output(int32_t port) {
    std::lock_guard<std::mutex> hold(LOCK);
    std::vector<uint32_t> out;
    // The swap hands over the trace and leaves an empty one under the same lock, so no message is
    // lost or returned twice.
    if (port >= 0 && port < static_cast<int32_t>(FAKE_PORTS.size())) out.swap(FAKE_PORTS[port].sent);
    return out;
}

} // namespace tv
