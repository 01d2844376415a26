// The script events of the mixer's triggered pieces: scene cuts, overlay effects and the logo show.
#pragma once

namespace tv {

// Executes "fx_scene_fade", "fx_overlay" or "morvax"; false when the key is none of them.
bool mixer_fx_event_dispatch(const char* key, const char* value);

} // namespace tv
