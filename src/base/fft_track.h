// The sound-analysis track "fft_25.data": spectrum frames of 256 floats with the show time each
// applies from. The frame buffer always holds at least two frames, since the live spectrum of the
// recording is written over the first two.
#pragma once

#include <cstdint>

#include "base/file_names.h"

namespace tv {

constexpr int FFT_BINS = 256;
constexpr int FFT_MIN_FRAMES = 2;

extern int32_t FFT_FRAME_COUNT; // frames read from the file (0 when it is absent or damaged)
extern int32_t* FFT_TIMES;      // FFT_FRAME_COUNT times, ascending
extern float* FFT_FRAMES;       // max(FFT_FRAME_COUNT, 2) x 256 values
extern int32_t FFT_FRAME_INDEX;

// Reads the track from the pack or dat/; a missing or damaged file leaves an empty track.
void fft_track_load(const DatName& name);
// Parses a whole track file; false when its count does not fit its length.
bool fft_track_parse(const uint8_t* data, int32_t length);
void fft_track_free();
// The track frame of a show time: 0 up to the first time, else the first from 1 whose time is at
// least the show time, else the last.
int32_t fft_track_index(int32_t show_time);
// The 256 values of frame FFT_FRAME_INDEX.
float* sound_fft_frame();

} // namespace tv
