/*
 * Shows a splash picture from a thread of its own. splash_start loads the two pictures;
 * splash_launch prepares the buffers and starts splash_thread, which blends, presents and sleeps
 * until SPLASH_STOP is set. splash_stop waits for SPLASH_ACK, joins the thread and only then frees
 * the buffers. The pixel buffers have no lock: the launch fills them before the thread exists, and
 * atomic flags carry the requests between threads.
 */
#include "platform/splash.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/config.h"
#include "base/files.h"
#include "base/log.h"
#include "base/mem.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "os/window.h"

namespace tv {

Picture SPLASH_PIC{};
Picture SPLASH_MASK{};
uint8_t SPLASH_BITS[SPLASH_BITS_SIZE];
uint8_t* SPLASH_SAVED = nullptr;
uint8_t* SPLASH_WORK = nullptr;
uint32_t SPLASH_BITMAP[SPLASH_PIXELS];
std::atomic<uint8_t> SPLASH_RUNNING{0};
std::atomic<uint8_t> SPLASH_CLEAR{0};
std::atomic<uint8_t> SPLASH_STOP{0};
std::atomic<uint8_t> SPLASH_ACK{0};

namespace {

// Sleeps in short steps so that a stop request ends the wait early.
void splash_sleep_default(int32_t ms) {
    // Steps of at most 20 ms keep the reaction to a stop short: 50 ms is slept as 20, 20 and 10.
    while (ms > 0 && !SPLASH_STOP) {
        int32_t step = ms < 20 ? ms : 20;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
        ms -= step;
    }
}

// The splash's own borderless window, centred on the screen and kept on top.
OsWindow* SPLASH_OS_WINDOW = nullptr;

bool splash_window_open(int32_t width, int32_t height) {
    SPLASH_OS_WINDOW =
        os_window_create("", 0, 0, width, height, OSWIN_BORDERLESS | OSWIN_TOPMOST | OSWIN_CENTERED);
    return SPLASH_OS_WINDOW != nullptr;
}
void splash_window_present(const uint32_t* pixels, int32_t width, int32_t height) {
    os_window_blit(SPLASH_OS_WINDOW, pixels, width, height, width * 4);
}
void splash_window_close() {
    os_window_destroy(SPLASH_OS_WINDOW);
    SPLASH_OS_WINDOW = nullptr;
}

const SplashWindow SPLASH_WINDOW_DEFAULT{splash_window_open, splash_window_present, splash_window_close};
const SplashWindow* SPLASH_WINDOW = &SPLASH_WINDOW_DEFAULT;
std::thread SPLASH_THREAD;

// Sums fold back above 255: R[s] = s up to 255, 511 - s from 256 to 511.
struct ReflectTable {
    // A sum of two bytes is at most 510, so 512 entries cover every index the blend can form.
    uint8_t r[512];
    ReflectTable() {
        for (int s = 0; s < 512; ++s) r[s] = uint8_t(s <= 255 ? s : 511 - s);
    }
};
const ReflectTable REFLECT;

} // namespace

SplashSleep SPLASH_SLEEP = splash_sleep_default;

void splash_set_window(const SplashWindow* window) {
    SPLASH_WINDOW = window ? window : &SPLASH_WINDOW_DEFAULT;
}

bool splash_pictures_fit(const Picture& pic, const Picture& mask) {
    return pic.kind == PIC_32 && pic.pixels && pic.width == SPLASH_WIDTH && pic.height == SPLASH_HEIGHT &&
           mask.kind == PIC_8 && mask.pixels && mask.width == SPLASH_WIDTH && mask.height == SPLASH_HEIGHT;
}

void splash_start() {
    // A running thread reads the pictures, so they must not be freed or reloaded under it.
    if (SPLASH_RUNNING) return;
    gfx_pic_free(&SPLASH_PIC);
    gfx_pic_free(&SPLASH_MASK);
    const FileOrigin own{"splash"};
    bool loaded = file_load_picture(file_dat_name(own, "tarvelin\\splash.tga"), &SPLASH_PIC) == 0 &&
                  file_load_picture(file_dat_name(own, "tarvelin\\splash_mask.tga"), &SPLASH_MASK) == 0;
    if (!loaded || !splash_pictures_fit(SPLASH_PIC, SPLASH_MASK)) {
        log("splash: pictures missing or not %d x %d, no splash", SPLASH_WIDTH, SPLASH_HEIGHT);
        gfx_pic_free(&SPLASH_PIC);
        gfx_pic_free(&SPLASH_MASK);
        return;
    }
    splash_launch();
}

bool splash_launch() {
    if (SPLASH_RUNNING || !splash_pictures_fit(SPLASH_PIC, SPLASH_MASK)) return false;
    if (!splash_grab_desktop()) {
        splash_restore_desktop();
        return false;
    }
    SPLASH_THREAD = std::thread(splash_thread);
    SPLASH_RUNNING = 1;
    return true;
}

bool splash_grab_desktop() {
    // Both flags may still be set from an earlier run; a leftover stop would end the new thread
    // before its first redraw.
    SPLASH_STOP = 0;
    SPLASH_ACK = 0;
    // The screen behind the window cannot be read here, so the background is black.
    std::memset(SPLASH_BITS, 0, sizeof SPLASH_BITS);
    mem_alloc(&SPLASH_SAVED, SPLASH_BITS_SIZE);
    mem_alloc(&SPLASH_WORK, SPLASH_BAND_PIXELS * 3);
    if (!SPLASH_SAVED || !SPLASH_WORK) return false;
    std::memcpy(SPLASH_SAVED, SPLASH_BITS, SPLASH_BITS_SIZE);
    const uint8_t* mask = SPLASH_MASK.pixels;
    // The mask scales each colour byte: mask 128 turns 200 into 128 * 200 >> 8 = 100.
    for (int32_t i = 0; i < SPLASH_PIXELS; ++i)
        for (int c = 0; c < 3; ++c) SPLASH_SAVED[3 * i + c] = uint8_t(mask[i] * SPLASH_SAVED[3 * i + c] >> 8);
    // Inverts the band's mask in place for splash_blend. This must follow the darkening, which
    // needs the original values: where the mask is 255 and keeps the background, the picture now
    // gets weight 0.
    for (int32_t i = 0; i < SPLASH_BAND_PIXELS; ++i) SPLASH_MASK.pixels[i] = uint8_t(255 - mask[i]);
    return true;
}

void splash_thread() {
    int32_t delay = splash_first_delay();
    if (SPLASH_WINDOW->open(SPLASH_WIDTH, SPLASH_HEIGHT)) {
        while (!SPLASH_STOP) {
            splash_blend();
            splash_show();
            // Each wait is 1 ms longer than the one before: 26, 27, 28 from a first delay of 25.
            ++delay;
            SPLASH_SLEEP(delay);
        }
        SPLASH_WINDOW->close();
    }
    // Set even when the window did not open, because splash_stop waits for it.
    SPLASH_ACK = 1;
}

void splash_blend() {
    const uint8_t* r = REFLECT.r;
    const uint8_t* pic = SPLASH_PIC.pixels; // blue, green, red, unused
    const uint8_t* mask = SPLASH_MASK.pixels;
    if (SPLASH_CLEAR.exchange(0)) std::memset(SPLASH_SAVED, 0, SPLASH_BITS_SIZE);
    std::memcpy(SPLASH_BITS, SPLASH_SAVED, SPLASH_BITS_SIZE);
    // Below the band the picture is added at full strength: 200 + 100 = 300 folds back to 211.
    for (int32_t i = SPLASH_BAND_PIXELS; i < SPLASH_PIXELS; ++i)
        for (int c = 0; c < 3; ++c) SPLASH_BITS[3 * i + c] = r[SPLASH_BITS[3 * i + c] + pic[4 * i + c]];
    for (int32_t i = 0; i < SPLASH_BAND_PIXELS; ++i)
        for (int c = 0; c < 3; ++c) SPLASH_WORK[3 * i + c] = pic[4 * i + c];
    // In the band the inverted mask weighs the picture first: colour 200 with mask 128 adds 200 *
    // 128 / 256 = 100.
    for (int32_t i = 0; i < SPLASH_BAND_PIXELS; ++i)
        for (int c = 0; c < 3; ++c)
            SPLASH_BITS[3 * i + c] = r[SPLASH_BITS[3 * i + c] + SPLASH_WORK[3 * i + c] * mask[i] / 256];
}

void splash_show() {
    for (int32_t i = 0; i < SPLASH_PIXELS; ++i)
        SPLASH_BITMAP[i] = uint32_t(SPLASH_BITS[3 * i]) | uint32_t(SPLASH_BITS[3 * i + 1]) << 8 |
                           uint32_t(SPLASH_BITS[3 * i + 2]) << 16;
    SPLASH_WINDOW->present(SPLASH_BITMAP, SPLASH_WIDTH, SPLASH_HEIGHT);
}

void splash_stop() {
    SPLASH_STOP = 1;
    // The engine thread and the Esc path may both stop the splash; one of them joins.
    static std::mutex stopping;
    std::lock_guard<std::mutex> hold(stopping);
    // A second caller gets the lock after the first has cleared SPLASH_RUNNING, and returns here.
    if (!SPLASH_RUNNING) return;
    while (!SPLASH_ACK) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (SPLASH_THREAD.joinable()) SPLASH_THREAD.join();
    splash_restore_desktop();
}

void splash_restore_desktop() {
    // std::free accepts null, so this also cleans up after a grab that got only one buffer.
    std::free(SPLASH_SAVED);
    std::free(SPLASH_WORK);
    SPLASH_SAVED = nullptr;
    SPLASH_WORK = nullptr;
    SPLASH_RUNNING = 0;
}

int32_t splash_first_delay() {
    if (!config_has("loader_priority")) return 25;
    // A setting of 4 gives 100 ms; with 0 the first wait is 1 ms, as splash_thread adds one before
    // sleeping.
    return 25 * config_int_clamped("loader_priority", 0, 20);
}

} // namespace tv
