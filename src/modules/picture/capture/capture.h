// capture: live video on a channel. A capture source (a camera, or the test pattern without one) fills
// a module-wide ring of recent frames; each row shows the newest frame, a delayed one, a random one or
// one stepped by hand, enlarged to the channel frame, optionally flipped, letterboxed to 16:9 or
// cropped to fill. The last shown picture is published as "<live-capture>" (group "capture").
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/module_call.h"
#include "gfx/picture.h"

namespace tv {

struct CaptureSource;

constexpr int32_t CAPTURE_RING_MAX = 128;
constexpr int32_t CAPTURE_ROWS = 4;
constexpr int32_t CAPTURE_PREVIEW_W = 80, CAPTURE_PREVIEW_H = 60;

// The row state.
struct CaptureState {
    int32_t display_mode; // 320 x 240 on a 640 x 480 frame: 0 norm, 1 smooth, 2 mesh 2x2, 3 mesh 4x4
    int32_t frame_delay;  // frames behind the newest
    uint8_t random;       // a random ring frame each render
    uint8_t step_back, step_forward;
    int32_t held_index; // the ring slot used while stepping
};

void capture_dispatch(uint8_t command, ModuleCall* call);
// Command 11: the panel, the edited row's preview.
void capture_panel(ModuleCall* call);

// The ring slot a render of the row shows (stepping moves held_index on).
int32_t capture_ring_index(CaptureState* st, int32_t write_index, int32_t ring_size);
// The size of the test pattern the next initialisation opens (640 x 480 unless set).
void capture_pattern_size(int32_t width, int32_t height);

// The module-wide capture record, shared by every row and the capture source's thread.
namespace capture {
extern uint8_t ready;
extern std::atomic<int32_t> users;
extern int32_t capture_width, capture_height, bits_per_pixel;
extern int32_t frame_bytes, frame_pixels;
extern uint8_t size_mode; // 0: 320 x 240 on 640 x 480; 1: 640 x 480 on 640 x 480; 2: any other pair
extern int32_t ring_size;
extern std::atomic<uint8_t> freeze;
extern uint8_t flip, letterbox_16_9, wide_full;
extern uint8_t no_window;
extern uint32_t* ring[CAPTURE_RING_MAX];
extern int32_t* remap_table;
extern std::mutex ring_lock;
extern std::atomic<int32_t> write_index;
extern Picture live_picture;
extern CaptureSource* source;
extern uint32_t* preview[CAPTURE_ROWS];
extern uint8_t preview_made[CAPTURE_ROWS]; // the render made the row's preview since the panel showed it
} // namespace capture

} // namespace tv
