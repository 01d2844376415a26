// The mixer's keys: row and fader selection, transitions, maps and blur modes by hotkey, sequences,
// rotation and borders, source presets, state browsing and the typed command line.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv {

// Key codes of the keys that are not letters or digits.
enum MixerKeyCode : uint8_t {
    VKEY_TAB = 0x09,
    VKEY_PAUSE = 0x13,
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_F1 = 0x70,
    VKEY_F10 = 0x79,
};

constexpr int COMMAND_LINE_SIZE = 65;
extern uint8_t COMMAND_LINE_MODE;
extern uint8_t COMMAND_LINE_ACTIVE;
extern char COMMAND_LINE_TEXT[COMMAND_LINE_SIZE];
extern int32_t BROWSE_INDEX;
extern int32_t RIGHT_KEY_TIME;
// Raised by the display key; the thread that owns the displays rebuilds them (mixer_display_poll).
extern std::atomic<uint8_t> DISPLAY_REBUILD_REQUEST;

void mixer_hotkeys();
// The keys' own state back to the start: no command line (nor its typed-character hook), browsing
// from the first state file, no right Ctrl + Right press remembered.
void mixer_keys_clear();
void mixer_type_char(char ch);
void mixer_fader_key(int32_t set);
// On the display thread: rebuilds the displays when the key asked for it.
void mixer_display_poll();

// The right-Ctrl keys of a fader row (part of mixer_hotkeys).
void mixer_right_ctrl_key(uint8_t key);

} // namespace tv
