// Translation of keyboard positions (SDL scancodes) into Windows virtual-key codes and set-1 scan codes.
#pragma once

#include <cstdint>

namespace tv {

struct OsKeyCode {
    uint8_t vk;    // virtual-key code, 0 for a key without one
    uint8_t scan;  // set-1 scan code (without the E0 prefix)
    bool extended; // the E0-prefixed keys
};

// From an SDL scancode value.
OsKeyCode os_key_from_scancode(int32_t sdl_scancode);

// Virtual-key codes the engine tests.
enum OsVirtualKey : uint8_t {
    VK_BACK_KEY = 0x08,
    VK_RETURN_KEY = 0x0D,
    VK_CAPITAL_KEY = 0x14,
    VK_ESCAPE_KEY = 0x1B,
    VK_TAB_KEY = 0x09,
    VK_SNAPSHOT_KEY = 0x2C,
    VK_LWIN_KEY = 0x5B,
    VK_RWIN_KEY = 0x5C,
    VK_F4_KEY = 0x73,
    VK_F12_KEY = 0x7B,
    VK_LSHIFT_KEY = 0xA0,
    VK_RSHIFT_KEY = 0xA1,
    VK_LCONTROL_KEY = 0xA2,
    VK_RCONTROL_KEY = 0xA3,
    VK_LMENU_KEY = 0xA4,
    VK_RMENU_KEY = 0xA5,
};

} // namespace tv
