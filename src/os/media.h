// Media players: a sound file decoded once when it opens and played, stopped and played on through the
// sound layer's output. A player opens without a running output; it plays once the output runs.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

using MediaHandle = uint32_t; // 0 is no player

// Decodes the file at path (as given); 0 with the reason in error when it holds no decodable sound.
MediaHandle media_player_open(const char* path, std::string* error);
// Plays on from where the player stopped, from the start once it has played to its end; false when
// the handle is unknown or the sound output does not run.
bool media_player_run(MediaHandle player);
bool media_player_stop(MediaHandle player);
bool media_player_playing(MediaHandle player);
// Bytes of output-format sound played so far (see os/audio.h), -1 for an unknown handle.
int64_t media_player_position(MediaHandle player);
void media_player_close(MediaHandle player);

} // namespace tv
