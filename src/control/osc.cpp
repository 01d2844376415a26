#include "control/osc.h"

#include "os/net.h"
#include "os/time.h"

namespace tv {

OscReceiver OSC_RECEIVER{NET_NO_SOCKET, 0, 0, 0, 0};
OscMessage OSC_MESSAGE;

namespace {

constexpr int32_t OSC_PORT = 9000;
constexpr int32_t OSC_BUFFER_SIZE = 4096;
// Time a receiving thread gets to notice that running went to 0.
constexpr uint32_t OSC_CLOSE_WAIT_MS = 1000;

// The receiver and the message are set up before the program starts; the receiver is closed once
// more when the program ends.
struct OscLifetime {
    OscLifetime() {
        osc_receiver_init(&OSC_RECEIVER);
        osc_message_init(&OSC_MESSAGE);
    }
    ~OscLifetime() { osc_socket_close(&OSC_RECEIVER); }
};
const OscLifetime OSC_LIFETIME;

} // namespace

void osc_receiver_init(OscReceiver* receiver) {
    receiver->socket = NET_NO_SOCKET;
    osc_socket_set(receiver, OSC_PORT, OSC_BUFFER_SIZE);
}

void osc_socket_set(OscReceiver* receiver, int32_t port, int32_t size) {
    receiver->port = port;
    receiver->buffer_size = size;
    receiver->word = 0;
    receiver->running = 1;
}

void osc_socket_close(OscReceiver* receiver) {
    receiver->running = 0;
    if (receiver->socket == NET_NO_SOCKET) return;
    os_sleep_ms(OSC_CLOSE_WAIT_MS);
    net_socket_close(receiver->socket);
    receiver->socket = NET_NO_SOCKET;
}

void osc_shutdown() {
    osc_socket_close(&OSC_RECEIVER);
}

} // namespace tv
