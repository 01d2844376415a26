// The state scripts the control script inserts: short patterns timed to the music's beat.
#include <string>

#include "tvcontent.h"

namespace tv {

std::string beat_flashes_script() {
    const int32_t beat_ms = 60000 / MUSIC_BPM;
    std::string text = "# Flashes on the beats of two bars, the first beat of each bar the brightest.\n";
    // The flash fades out well inside one beat, so the next one can start; its peak stays low enough
    // that the stained glass under it keeps its colours.
    text += "$define,flash_ms," + std::to_string(beat_ms * 3 / 5) + "\n";
    for (int32_t beat = 0; beat < 8; ++beat) {
        const int32_t peak = beat % 4 == 0 ? 30 : 15;
        text += beat == 0 ? "" : "+" + std::to_string(beat_ms) + ",";
        text += "fx_overlay,0-40-$flash_ms,0-" + std::to_string(peak) + ",flash,0\n";
    }
    return text;
}

bool content_state_scripts(const std::string& pack) {
    return content_write(pack, "states/beat_flashes.tvs", beat_flashes_script());
}

} // namespace tv
