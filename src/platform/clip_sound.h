// The sound of a video clip: a file stream of the sound layer, opened by the clip's checked name.
#pragma once

#include <string>

#include "base/file_names.h"
#include "os/audio.h"

namespace tv {

// The stream of the name's loose file under dat/ (clip sounds are never read from the pack); 0 when
// it does not open, with the reason in *why when given.
AudioHandle clip_sound_open(const DatName& name, std::string* why = nullptr);

} // namespace tv
