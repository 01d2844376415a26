// The soft-edge ramp store: seven slots, each over positions p = -256..511 (entry p at index p + 256).
// The fader set-up fills it; the keyed crossfade and the key transitions read it.
#pragma once

#include <cstdint>

namespace tv {

constexpr int32_t RAMP_SLOT_COUNT = 7;
constexpr int32_t RAMP_POSITIONS = 768;              // p = -256..511
constexpr int32_t RAMP_TRIPLES = 3 * RAMP_POSITIONS; // 2304: three identical words per position

// row3: blend-table row offsets 256 x level (level 0..127), three words per position, so that the word
// at 6 v + (b + g + r) lies in the entry of position 2 v - 256 + (b + g + r) / 3.
extern int32_t RAMP_ROW3[RAMP_SLOT_COUNT][RAMP_TRIPLES];
// row: the same value, one word per position.
extern int32_t RAMP_ROW[RAMP_SLOT_COUNT][RAMP_POSITIONS];
// pair3: L | L << 16 with L = 0..255, three words per position; slots follow one another, so the word of
// slot s at index i is word 2304 s + i of the whole array.
extern uint32_t RAMP_PAIR3[RAMP_SLOT_COUNT][RAMP_TRIPLES];

// Index of position p (-256..511) in a slot's row array.
inline int32_t ramp_index(int32_t p) {
    return p + 256;
}

} // namespace tv
