// Network sockets: the few calls the OSC receiver's socket holder makes.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t NET_NO_SOCKET = -1;

// Closes a socket the holder owns; NET_NO_SOCKET (and any negative value) is left alone.
void net_socket_close(int32_t socket);

} // namespace tv
