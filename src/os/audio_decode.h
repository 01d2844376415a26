// Decoding a sound file (MP3, WAV, Ogg, FLAC or AIFF) into the output format of the sound layer:
// 16-bit signed stereo at 44100 Hz, interleaved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_FRAME_BYTES = 4; // one stereo frame of two 16-bit samples
// Decoding stops at this many output bytes (about 100 minutes), so a damaged or huge file cannot
// take all memory.
constexpr uint64_t AUDIO_DECODE_MAX_BYTES = uint64_t{1} << 30;

// Decodes the first audio stream of the file at path. False with a reason in error when the file
// does not open, is of another kind (a playlist, a list of files to join) or holds no decodable
// sound; a path that names no regular file (a FIFO, a device, a folder) is refused at once with a log
// line, never waited on. Only that file is read: no file or address it names is opened.
bool audio_decode_file(const char* path, std::vector<int16_t>* out, std::string* error);

} // namespace tv
