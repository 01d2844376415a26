// The script events of the mixer's triggered pieces: scene cuts, overlay effects and the logo show.
#pragma once

#include "base/line_fault.h"
#include "mixer/mixer_events.h"

namespace tv {

// Executes "fx_scene_fade", "fx_overlay" or "morvax"; MIXER_EVENT_OTHER when the key is none of them.
// The fault record, when one is given, gets the field of an unknown cut or effect name (answered
// MIXER_EVENT_NO_CUT or MIXER_EVENT_NO_EFFECT), of a time or level that does not read wholly, or of a
// parameter that its effect's or cut's reader cannot use as it stands; it also learns the fields of
// the value the event reads (the logo show's, none).
MixerEventResult mixer_fx_event_dispatch(const char* key, const char* value, LineFault* fault = nullptr);

} // namespace tv
