/*
 * Joins the path lookup under dat/ to the sound layer's file stream, passing the handle and the
 * failure reason straight back.
 */
#include "platform/clip_sound.h"

namespace tv {

AudioHandle clip_sound_open(const DatName& name, std::string* why) {
    return audio_stream_create_file(name.ok() ? file_dat_path(name).c_str() : "", 0, why);
}

} // namespace tv
