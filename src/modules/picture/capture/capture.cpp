/*
 * Copies frames from a capture source into a ring and lets each row pick which of them to display.
 * Init opens the source and sizes the buffers from its format; after that deliver fills the next
 * slot and moves write_index, and capture_ring_index turns a row's delay, stepping or random
 * choice into a slot. The source, the ring and the view flags are shared by all rows, while
 * CaptureState holds what belongs to one row. The ring is written and freed under ring_lock, and
 * release closes the source before it frees anything.
 */
#include "modules/picture/capture/capture.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "base/config.h"
#include "base/fields.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/random.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/picture_ops.h"
#include "gfx/registry.h"
#include "modules/module_lines.h"
#include "modules/picture/capture/capture_parts.h"
#include "os/capture.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace capture {
// Set once init has all the buffers it needs; deliver drops frames while it is 0.
uint8_t ready = 0;
// Raised by each reset, lowered by each detach and zeroed by release.
std::atomic<int32_t> users{0};
int32_t capture_width = 0, capture_height = 0, bits_per_pixel = 0;
int32_t frame_bytes = 0, frame_pixels = 0;
// 0 for a 320 x 240 capture and 1 for 640 x 480, both with a 640 x 480 engine frame; 2 for other
// pairs, which go through remap_table.
uint8_t size_mode = 2;
int32_t ring_size = 16;
std::atomic<uint8_t> freeze{0};
uint8_t flip = 0, letterbox_16_9 = 0, wide_full = 0;
uint8_t no_window = 1;
// The first ring_size slots are allocated, the rest stay null.
uint32_t* ring[CAPTURE_RING_MAX] = {};
// One entry per engine pixel: the byte offset, not the pixel index, of its source pixel in the
// captured frame.
int32_t* remap_table = nullptr;
std::mutex ring_lock;
// The slot last filled, moved on after the copy so that it names a complete frame.
std::atomic<int32_t> write_index{0};
Picture live_picture{};
CaptureSource* source = nullptr;
uint32_t* preview[CAPTURE_ROWS] = {};
uint8_t preview_made[CAPTURE_ROWS] = {};
uint32_t* row_copy[CAPTURE_ROWS] = {};
std::atomic<int32_t> live_time{0};
} // namespace capture

using namespace capture;

namespace {

constexpr int32_t RING_DEFAULT = 16;
constexpr int32_t PATTERN_STEP_MS = 40; // the test pattern runs at 25 frames a second of show time

CaptureState TEMPLATE{};
int32_t PATTERN_W = 640, PATTERN_H = 480;
// -1 lies before step 0, so the first tick at show time 0 already makes a frame.
int32_t PATTERN_DUE = -1; // the show-time step of the pattern's last frame

// The capture source's delivery: the next ring slot takes the frame, unless the capture is held.
void deliver(void*, const uint32_t* frame) {
    if (freeze.load()) return;
    std::lock_guard<std::mutex> lock(ring_lock);
    // Checked under the lock, since release clears it there together with the slots.
    if (!ready) return;
    // Slots are reused in a circle: with 16 of them, slot 0 follows slot 15 and the oldest frame
    // is overwritten.
    const int32_t next = (write_index.load() + 1) % ring_size;
    std::memcpy(ring[next], frame, static_cast<size_t>(capture::frame_bytes));
    write_index.store(next);
}

// Engine frame pixel (x, y), top-down, from the bottom-up capture frame stretched over it.
void build_remap_table() {
    const int64_t w = FRAME_WIDTH, h = FRAME_HEIGHT;
    mem_alloc(&remap_table, static_cast<uint32_t>(w * h * 4));
    if (!remap_table) return;
    for (int64_t y = 0; y < h; ++y) {
        // Scaling by size - 1 makes the edges meet exactly. For an 800 x 600 capture on a 640 x
        // 480 frame, y = 0 gives row 599 and x = 639 gives column 799, so the top right entry is
        // (599 * 800 + 799) * 4 = 1919996.
        const int64_t sy = (h - 1 - y) * (capture_height - 1) / (h - 1);
        for (int64_t x = 0; x < w; ++x) {
            const int64_t sx = x * (capture_width - 1) / (w - 1);
            remap_table[y * w + x] = static_cast<int32_t>((sy * capture_width + sx) * 4);
        }
    }
}

void release() {
    if (source) capture_close(source); // joins the camera's thread: no delivery after this
    source = nullptr;
    {
        std::lock_guard<std::mutex> lock(ring_lock);
        ready = 0;
        for (uint32_t*& frame : ring) mem_release(&frame);
    }
    mem_release(&remap_table);
    for (uint32_t*& p : preview) mem_release(&p);
    for (uint32_t*& p : row_copy) mem_release(&p);
    // The registry was given the address of live_picture, so the entry goes before the pixels are
    // freed.
    picreg_remove_group("capture");
    gfx_pic_free(&live_picture);
    write_index.store(0);
    users.store(0);
    freeze.store(0);
    PATTERN_DUE = -1;
}

// Gives false when no source opens or a required buffer is missing; in the second case release
// undoes what was done so far.
bool init() {
    release(); // what an earlier initialisation left
    letterbox_16_9 = config_has("capture_16:9") ? 1 : 0;
    wide_full = config_has("capture_wide_full") ? 1 : 0;
    flip = config_has("capture_flip_vert") ? 1 : 0;
    ring_size = config_has("capture_buffer_size")
                    ? util_clamp(config_int("capture_buffer_size"), 1, CAPTURE_RING_MAX)
                    : RING_DEFAULT;
    const char* device = config_has("capture_device") ? config_text("capture_device") : nullptr;
    // The pattern size is read here, so capture_pattern_size has to be called before init to have
    // an effect.
    source = capture_open(device, PATTERN_W, PATTERN_H);
    if (!source) {
        log("> capture < no capture source");
        return false;
    }
    const CaptureFormat format = capture_format(source);
    no_window = 1; // our sources have no window: the source is closed at release
    capture_width = format.width;
    capture_height = format.height;
    bits_per_pixel = format.bits_per_pixel;
    frame_pixels = capture_width * capture_height;
    // Multiplied in 64 bits before the division: 640 x 480 at 32 bits gives 1228800 bytes.
    capture::frame_bytes = static_cast<int32_t>(int64_t{frame_pixels} * bits_per_pixel / 8);
    const bool vga_frame = FRAME_WIDTH == 640 && FRAME_HEIGHT == 480;
    if (vga_frame && capture_width == 320 && capture_height == 240) {
        size_mode = 0;
    } else if (vga_frame && capture_width == 640 && capture_height == 480) {
        size_mode = 1;
    } else {
        size_mode = 2;
        build_remap_table();
    }
    for (int32_t i = 0; i < ring_size; ++i) mem_alloc(&ring[i], static_cast<uint32_t>(capture::frame_bytes));
    for (uint32_t*& p : row_copy) mem_alloc(&p, static_cast<uint32_t>(capture::frame_bytes));
    for (uint32_t*& p : preview) mem_alloc(&p, CAPTURE_PREVIEW_W * CAPTURE_PREVIEW_H * 4);
    gfx_pic_alloc(&live_picture, FRAME_WIDTH, FRAME_HEIGHT);
    // The previews are not part of this check: one that could not be allocated stays null and init
    // still succeeds.
    bool complete = live_picture.pixels && (size_mode != 2 || remap_table);
    for (int32_t i = 0; i < ring_size; ++i) complete = complete && ring[i];
    for (uint32_t* p : row_copy) complete = complete && p;
    if (!complete) {
        release();
        return false;
    }
    live_time.store(INT32_MIN);
    // Set before the source starts, or the first frames delivered would be dropped.
    ready = 1;
    picreg_add(&live_picture, "<live-capture>", "capture");
    // A source that does not start is logged, but the module stays initialised.
    if (!capture_start(source, deliver, nullptr)) log("> capture < the capture source does not start");
    log("> capture < %d x %d, %d frames in the ring", static_cast<int>(capture_width),
        static_cast<int>(capture_height), static_cast<int>(ring_size));
    return true;
}

// Prepares the state a new row begins with, which dispatch hands back through the call, and counts
// that row as a user. Stepping begins at the newest frame.
void reset() {
    TEMPLATE = CaptureState{};
    TEMPLATE.display_mode = 1;
    TEMPLATE.held_index = write_index.load();
    users.fetch_add(1);
}

void tick() {
    std::this_thread::yield();
    // The test pattern moves on with the show clock, so that a replayed show shows the same frames.
    const int32_t due = SHOW_TIME_MS.load() / PATTERN_STEP_MS;
    // The division gives the step, 95 ms being step 2. Several ticks within one step make one
    // frame, and a jump over several steps also makes just one.
    if (ready && capture_kind(source) == CAPTURE_PATTERN && due != PATTERN_DUE) {
        PATTERN_DUE = due;
        capture_step(source);
    }
}

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

// Random and the two steps exclude each other: turning one on turns the others off.
void toggle_exclusive(CaptureState* st, uint8_t* flag) {
    // Read before the clearing below, because flag points at one of the three fields being
    // cleared.
    const bool on = !*flag;
    if (on) st->random = st->step_back = st->step_forward = 0;
    *flag = on ? 1 : 0;
}

void key_down(const InputEvent& ev, CaptureState* st) {
    constexpr int32_t DELAYS[10] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 32};
    const uint8_t key = ev.key;
    // With Ctrl held no other key gets through; the digits need the left one, Ctrl+7 setting a
    // delay of 12 frames. A delay beyond the ring is allowed, as capture_ring_index wraps it.
    if (ev.ctrl) {
        if (ev.lctrl && key >= '0' && key <= '9') st->frame_delay = DELAYS[key - '0'];
        return;
    }
    if (key >= '1' && key <= '4') {
        st->display_mode = key - '1';
        return;
    }
    switch (key) {
    case 'R': toggle_exclusive(st, &st->random); break;
    case 'B': toggle_exclusive(st, &st->step_back); break;
    case 'F': toggle_exclusive(st, &st->step_forward); break;
    case 'C':
        // The freeze stops delivery for all rows, while held_index, where stepping goes on from,
        // is set for this row alone.
        freeze.store(freeze.load() ? 0 : 1);
        st->held_index = write_index.load();
        break;
    // These three flags belong to the module, so a key press in one row changes them for all.
    case 'V': toggle(&flip); break;
    case 'W': toggle(&letterbox_16_9); break;
    case 'Q': toggle(&wide_full); break;
    default: break;
    }
}

void input(ModuleCall* call, CaptureState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    if (ev->type == INPUT_KEY_DOWN) {
        key_down(*ev, st);
    } else if (ev->type == INPUT_POINTER) {
        // A positive wheel value shortens the delay. The result is held to 0..ring_size - 1: in a
        // ring of 16, delay 15 with wheel -1 gives 16 and is cut back to 15.
        const int64_t delay = int64_t{st->frame_delay} - mixer_pointer()->wheel;
        st->frame_delay = static_cast<int32_t>(delay < 0 ? 0 : delay > ring_size - 1 ? ring_size - 1 : delay);
    }
}

constexpr const char* MODE_WORDS[4] = {"320240_display_norm", "320240_display_smooth",
                                       "320240_display_mesh2x2", "320240_display_mesh4x4"};

void save(ModuleCall* call, const CaptureState* st) {
    // A mode outside the table writes no word; random and stepping are not saved either.
    if (st->display_mode >= 0 && st->display_mode < 4)
        module_writef(call, "%s", MODE_WORDS[st->display_mode]);
    module_writef(call, "frame_delay,%d", static_cast<int>(st->frame_delay));
}

// The delay is stored as given, without a range check, because the ring index wraps any value.
void parse(ModuleCall* call, CaptureState* st) {
    const ModuleLine line = module_line_split(call);
    for (int32_t m = 0; m < 4; ++m)
        if (line.name == MODE_WORDS[m]) {
            module_line_alone(call); // a mode's word takes no value
            st->display_mode = m;
            return;
        }
    if (line.name == "frame_delay")
        st->frame_delay = module_line_int(call, line.value);
    else
        module_line_unknown(call);
}

} // namespace

void capture_pattern_size(int32_t width, int32_t height) {
    PATTERN_W = width;
    PATTERN_H = height;
}

// Picks the slot to display, with stepping taking precedence over random and random over the
// newest slot. Each call with a step on moves held_index, so an extra call skips a frame. With
// newest slot 3, delay 5 and 16 slots, 3 - 5 = -2 becomes slot 14.
int32_t capture_ring_index(CaptureState* st, int32_t write_index_now, int32_t size) {
    if (size <= 0) return 0;
    int64_t i = write_index_now;
    if (st->random) i = rand_next() % size;
    if (st->step_back) st->held_index = st->held_index - 1 < 0 ? size - 1 : st->held_index - 1;
    if (st->step_forward) st->held_index = static_cast<int32_t>((int64_t{st->held_index} + 1) % size);
    if (st->step_back || st->step_forward) i = st->held_index;
    // True modulo in 64 bits: any delay, however large or negative, lands inside the ring.
    i = (i - st->frame_delay) % size;
    // The remainder keeps the sign of its left side in C++, so a negative one is lifted by one
    // ring length.
    return static_cast<int32_t>(i < 0 ? i + size : i);
}

void capture_dispatch(uint8_t command, ModuleCall* call) {
    auto* st = static_cast<CaptureState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT:
        if (!init()) call->init_error = 1;
        break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK: tick(); break;
    case MODCMD_INPUT:
        if (st) input(call, st);
        break;
    case MODCMD_RENDER:
        if (st) capture_render(call, st);
        break;
    case MODCMD_SAVE:
        if (st) save(call, st);
        break;
    case MODCMD_PARSE:
        if (st) parse(call, st);
        break;
    case MODCMD_DETACH: users.fetch_sub(1); break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: capture_panel(call); break;
    default: break;
    }
    // Set after every command, even an unknown one, so the caller always gets the template and its
    // size.
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
