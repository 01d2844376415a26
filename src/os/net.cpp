/*
 * Shuts down both directions of a socket, then closes its descriptor.
 */
#include "os/net.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tv {

void net_socket_close(int32_t socket) {
    if (socket < 0) return;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

} // namespace tv
