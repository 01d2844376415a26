// Live video capture: one interface over a V4L2 camera (memory-mapped streaming of YUYV frames) and a
// test pattern (moving colour bars and a frame counter). A source knows its frame size and depth once
// it is open; frames reach the caller as width x height 32-bit pixels (blue, green, red, 0), rows
// bottom-up: a camera delivers them from its own thread, the pattern delivers one each time it is
// stepped, on the stepping thread.
#pragma once

#include <cstdint>

namespace tv {

struct CaptureSource;

enum CaptureKind : int32_t {
    CAPTURE_PATTERN = 0,
    CAPTURE_DEVICE = 1,
};

struct CaptureFormat {
    int32_t width;
    int32_t height;
    int32_t bits_per_pixel; // of the delivered frames: 32
};

using CaptureDeliver = void (*)(void* user, const uint32_t* frame);

constexpr int32_t CAPTURE_SIZE_MAX = 4096;

// Opens a source. device "pattern": the test pattern of pattern_width x pattern_height; a path such as
// "/dev/video2", or a bare number n for /dev/video<n>: that camera; null or empty: the first camera
// that streams YUYV. A camera that cannot be had gives the pattern (logged). Null only when the
// pattern's size is impossible.
CaptureSource* capture_open(const char* device, int32_t pattern_width, int32_t pattern_height);
CaptureKind capture_kind(const CaptureSource* source);
CaptureFormat capture_format(const CaptureSource* source);
// Starts the delivery into the callback (a camera starts streaming); false when it cannot start.
bool capture_start(CaptureSource* source, CaptureDeliver deliver, void* user);
// The pattern: draws its next frame and delivers it now. Nothing for a camera.
void capture_step(CaptureSource* source);
// Stops streaming (the camera's thread is joined, so the callback runs no more) and frees the source.
void capture_close(CaptureSource* source);

// One YUYV image (two pixels in four bytes Y0 U Y1 V, rows of stride bytes, top-down) as bottom-up
// 32-bit pixels (BT.601 studio range).
void capture_yuyv_to_bgra(const uint8_t* yuyv, int32_t width, int32_t height, int32_t stride, uint32_t* out);
// Frame n of the test pattern of width x height, bottom-up 32-bit pixels.
void capture_pattern_draw(int32_t n, int32_t width, int32_t height, uint32_t* out);

} // namespace tv
