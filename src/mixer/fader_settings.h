// The transitions read only fader 1's settings; for faders 2 and 3 the compose puts that fader's
// settings in their place for the length of its render call.
#pragma once

#include <cstdint>

namespace tv {

struct FaderSettings {
    int32_t map, map_3rd, outline, outline_fade, outline_fade_dir, rotate, angle_byte, key_level;
};

// Keeps fader 1's settings and writes fader k's (1 or 2) in their place, its current border colour
// included; returns the kept values.
FaderSettings fader_settings_take(int32_t fader);
// Puts the kept fader-1 settings back (the current border colour stays as written).
void fader_settings_put_back(const FaderSettings& kept);

} // namespace tv
