/*
 * Copies a later fader's settings over fader 1's fields in MIXER and returns the old ones, which
 * the caller must hand back after rendering. The same put-back function does both writes.
 */
#include "mixer/fader_settings.h"

#include <cstring>

#include "mixer/mixer_state.h"

namespace tv {

namespace {
FaderSettings fader1_now() {
    const FaderGroup& g = MIXER.fader[0];
    return {MIXER.fader_map, MIXER.fader_map_3rd,     g.outline, g.outline_fade, g.outline_fade_dir, g.rotate,
            g.angle_byte,    MIXER.fader_key_level[0]};
}
} // namespace

void fader_settings_put_back(const FaderSettings& s) {
    FaderGroup& g = MIXER.fader[0];
    MIXER.fader_map = s.map;
    MIXER.fader_map_3rd = s.map_3rd;
    g.outline = s.outline;
    g.outline_fade = s.outline_fade;
    g.outline_fade_dir = s.outline_fade_dir;
    g.rotate = s.rotate;
    g.angle_byte = s.angle_byte;
    MIXER.fader_key_level[0] = s.key_level;
}

FaderSettings fader_settings_take(int32_t fader) {
    // Read before anything is overwritten, or fader 1's own values would be lost.
    const FaderSettings kept = fader1_now();
    const FaderGroup& g = MIXER.fader[fader];
    // The third map is set to 0 here. Any fader other than 1 takes fader 3's map, so only 1 and 2
    // are meaningful.
    fader_settings_put_back({fader == 1 ? MIXER.fader2_map : MIXER.fader3_map, 0, g.outline, g.outline_fade,
                             g.outline_fade_dir, g.rotate, g.angle_byte, MIXER.fader_key_level[fader]});
    std::memcpy(MIXER.outline_now[0], MIXER.outline_now[fader], 3);
    return kept;
}

} // namespace tv
