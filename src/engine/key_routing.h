// Key routing to the rows: the row names, the delivery of the current input event to a row's module
// and posteffects, the recording of keys that go down and up, and the clearing of the per-frame input.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

// Row numbers of texts besides 0..3: rows 0 and 1 together, and all rows.
constexpr int32_t ROW_DOWNUP = 4;
constexpr int32_t ROW_ALL = 32;

// The last non-zero key character and key code seen at the end of a frame (for the GUI).
extern uint8_t LAST_KEY;
extern int32_t LAST_CODE;

// The row words a caller takes, as bits. The tool row has no word, and no number names a row.
enum RowWords : uint8_t {
    ROW_WORDS_CHANNELS = 1, // "down"/"s1" 0, "up"/"s2" 1, "right"/"s3" 2, "master"/"mst" 3
    ROW_WORDS_DOWNUP = 2,   // "downup", "updown", "s1s2": ROW_DOWNUP
    ROW_WORDS_ALL = 4,      // "all": ROW_ALL
    // The channel names as the rows carry them now (a swap of rows 0 and 1 exchanges them with the
    // rows' content) in place of the rows' fixed places.
    ROW_WORDS_CARRIED = 8,
};
// Every word, at the fixed places: the key events' rows.
constexpr uint8_t ROW_WORDS_KEYS = ROW_WORDS_CHANNELS | ROW_WORDS_DOWNUP | ROW_WORDS_ALL;

// The row the text names among the words taken, else -1.
int32_t keys_parse_row(std::string_view text, uint8_t words);

// Makes the current layout's pointer set current, then sends the input event (command 3) to the
// module and the posteffects of CURRENT_ROW (0..3), of no row (4), or of rows 0 and 1 (any other value).
void keys_route();
// Pointer input of pointer set 3..6 to the module and posteffects of row 0..3.
void keys_send_row_input(int32_t pointer_type);
// A key that went down: a row's key is recorded as a done "key_down" event and routed, any other key
// goes to the mixer's keys. A key that went up: a row's key is recorded and routed, any other dropped.
void keys_post_down();
void keys_post_up();
// End of frame: knob steps and flags, the key, the wheel, the Enter flag and the joystick buttons.
void keys_clear_frame();

} // namespace tv
