// The capture source record, shared by the pattern and the camera halves of the capture layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "os/capture.h"

namespace tv {

struct CaptureMapping {
    void* start = nullptr;
    size_t length = 0;
};

struct CaptureSource {
    CaptureKind kind = CAPTURE_PATTERN;
    CaptureFormat format{};
    CaptureDeliver deliver = nullptr;
    void* user = nullptr;
    std::vector<uint32_t> frame; // the converted or drawn frame handed to deliver
    int32_t counter = 0;         // the pattern's next frame number
    // The camera.
    int fd = -1;
    int32_t stride = 0; // bytes of a YUYV row
    std::vector<CaptureMapping> mappings;
    bool streaming = false;
    std::thread thread;
    std::atomic<bool> stop{false};
};

// Opens the camera at path into the source (size, buffers mapped and queued); false, with everything
// released again, when it is not a capture device that streams YUYV.
bool capture_device_open(CaptureSource* s, const char* path);
bool capture_device_start(CaptureSource* s);
// Stops the thread and the stream, unmaps the buffers and closes the device.
void capture_device_close(CaptureSource* s);

} // namespace tv
