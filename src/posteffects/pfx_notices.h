// Warnings the effects give once per run: an effect that cannot work for want of content (a font, the
// emboss light picture, a fader map, an offset map) says so the first time and then stays idle quietly.
// Cleared when the posteffects start and when they are released.
#pragma once

#include <cstdint>

namespace tv {

enum PfxNotice : uint8_t {
    NOTICE_OFFSET_IDLE,
    NOTICE_FONT_MISSING,
    NOTICE_EMBOSS_LIGHT,
    NOTICE_FADER_SNAP,
    NOTICE_COUNT
};

// True the first time it is asked for the notice since the last clear.
bool pfx_notice_first(PfxNotice notice);
void pfx_notices_clear();

} // namespace tv
