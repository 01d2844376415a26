// The joystick on SDL2, read the way the multimedia joystick call reports it: x and y 0..65535
// (centre 32767), a 32-bit button word, an error code when no joystick is there. Keys and the pointer
// arrive as window messages (os/window.h).
#pragma once

#include <cstdint>

namespace tv {

struct OsJoyPos {
    uint32_t x, y;
    uint32_t buttons;
};

constexpr int32_t OS_JOYERR_UNPLUGGED = 167;

// 0 and the position of joystick `index` (0 the first), or OS_JOYERR_UNPLUGGED.
int32_t os_joystick_read(int32_t index, OsJoyPos* pos);

// A stand-in device for tests: while on, reads give `error` and `pos`.
void os_joystick_fake(bool on, int32_t error = 0, OsJoyPos pos = {32767, 32767, 0});

} // namespace tv
