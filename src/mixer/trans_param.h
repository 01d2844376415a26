// What the transitions read from a fader's parameter text: the key transitions' mode word and the
// stripe's band height, and whether a text is one the named transition can use.
#pragma once

#include <cstdint>

#include "base/line_fault.h"

namespace tv {

enum KeyMode : uint8_t { KEY_NONE, KEY_LUMA, KEY_RGB };

// The mode of the key transitions: "luma" or the empty text the luma mode ("lumacut" too where the
// transition takes that word), "rgb" the channel mode, any other text none (nothing is mixed).
KeyMode trans_key_mode(const char* param, bool lumacut_word);
// The band height of "stripe": the parameter as a number, 1 when empty, not a number or below 1.
int32_t trans_stripe_height(const char* param);

// Notes, as field `field` of a line, a parameter text that the transition of that name reads and cannot
// use as it stands: a word the key transitions do not have (a name of nothing), or a band height that is
// not wholly a number (read as its leading part, or as 1 when no number begins it). The text of a
// transition that reads none, or of an unknown name, is usable. False when the text was noted.
bool trans_param_usable(const char* transition, const char* param, LineFault* fault, int32_t field);

} // namespace tv
