/*
 * Checks how SDL scancodes become Windows virtual keys with set one scan codes and an extended
 * flag, and how os_key_lparam packs a scan code and flags into the key message word.
 */
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include "os/keycodes.h"
#include "os/window.h"

namespace tv {
namespace {

TEST(Keycodes, TranslatesToVirtualKeyAndSetOneScanCode) {
    // Some rows differ in one field only: Return and keypad Enter share 0x0D and 0x1C and are told
    // apart by the extended flag.
    struct Row {
        int32_t scancode;
        uint8_t vk, scan;
        bool extended;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},     {SDL_SCANCODE_A, 'A', 0x1E, false},
        {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},      {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
        {SDL_SCANCODE_LCTRL, 0xA2, 0x1D, false},      {SDL_SCANCODE_RCTRL, 0xA3, 0x1D, true},
        {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},     {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true}, {SDL_SCANCODE_F12, 0x7B, 0x58, false},
        {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},        {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
        {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},      {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
    };
    for (const Row& r : rows) {
        OsKeyCode code = os_key_from_scancode(r.scancode);
        EXPECT_EQ(code.vk, r.vk) << r.scancode;
        EXPECT_EQ(code.scan, r.scan) << r.scancode;
        EXPECT_EQ(code.extended, r.extended) << r.scancode;
    }
}

TEST(Keycodes, UnknownAndOutOfRangeKeysHaveNoCode) {
    EXPECT_EQ(os_key_from_scancode(SDL_SCANCODE_UNKNOWN).vk, 0);
    EXPECT_EQ(os_key_from_scancode(-5).vk, 0);
    EXPECT_EQ(os_key_from_scancode(100000).vk, 0);
}

TEST(Keycodes, KeyWordCarriesScanExtendedAltAndUp) {
    uint32_t l = os_key_lparam(0x1D, true, false, true);
    EXPECT_EQ((l >> 16) & 0xFF, 0x1Du);
    EXPECT_EQ((l >> 24) & 1, 1u);
    EXPECT_EQ((l >> 29) & 1, 0u);
    EXPECT_EQ(l >> 31, 1u);
    // Shifting by 29 leaves the top three bits, so a result of 1 means Alt is set while bits 30
    // and 31 are clear.
    EXPECT_EQ(os_key_lparam(0x38, false, true, false) >> 29, 1u);
}

} // namespace
} // namespace tv
