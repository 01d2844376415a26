// The loader splash: while the engine loads, a thread of its own redraws a 384 x 256 picture over a
// darkened background in a borderless window at the centre of the screen, until the engine stops it.
#pragma once

#include <atomic>
#include <cstdint>

#include "gfx/picture.h"

namespace tv {

constexpr int32_t SPLASH_WIDTH = 384;
constexpr int32_t SPLASH_HEIGHT = 256;
constexpr int32_t SPLASH_PIXELS = SPLASH_WIDTH * SPLASH_HEIGHT; // 98 304
constexpr int32_t SPLASH_BAND_PIXELS = SPLASH_WIDTH * 64;       // the first 64 rows, blended through the mask
constexpr int32_t SPLASH_BITS_SIZE = SPLASH_PIXELS * 3;         // 294 912

extern Picture SPLASH_PIC;  // "tarvelin\splash.tga", 32-bit
extern Picture SPLASH_MASK; // "tarvelin\splash_mask.tga", 8-bit grey
// The splash area, 3 bytes a pixel (blue, green, red), rows in the pictures' order (top-down).
extern uint8_t SPLASH_BITS[SPLASH_BITS_SIZE];
extern uint8_t* SPLASH_SAVED;                 // the darkened background, same layout
extern uint8_t* SPLASH_WORK;                  // the band's colours, 3 bytes a pixel
extern uint32_t SPLASH_BITMAP[SPLASH_PIXELS]; // what the window shows: 0x00RRGGBB, rows top-down

extern std::atomic<uint8_t> SPLASH_RUNNING; // the thread runs
extern std::atomic<uint8_t> SPLASH_CLEAR;   // blacken the background at the next redraw
extern std::atomic<uint8_t> SPLASH_STOP;    // the thread is asked to end
extern std::atomic<uint8_t> SPLASH_ACK;     // the thread has left its loop

// The window the splash draws in; every call comes from the splash thread.
struct SplashWindow {
    bool (*open)(int32_t width, int32_t height); // borderless, centred on the screen
    void (*present)(const uint32_t* pixels, int32_t width, int32_t height);
    void (*close)();
};
// Null puts back the splash's own window of the window layer.
void splash_set_window(const SplashWindow* window);

// The splash thread's sleep (tests put one of their own in).
using SplashSleep = void (*)(int32_t ms);
extern SplashSleep SPLASH_SLEEP;

// Loads the two pictures and starts the splash; a missing picture, or one of another size or kind,
// means no splash.
void splash_start();
// True when both pictures are 384 x 256, the colour picture 32-bit and the mask 8-bit.
bool splash_pictures_fit(const Picture& pic, const Picture& mask);
// Starts the splash with SPLASH_PIC and SPLASH_MASK in place; false when it does not start.
bool splash_launch();
// Prepares the background and the buffers; false when memory runs out.
bool splash_grab_desktop();
void splash_thread();
void splash_blend();
void splash_show();
// Stops the thread, joins it and closes the window.
void splash_stop();
void splash_restore_desktop();
// The first redraw delay: 25 ms, or 25 x "loader_priority" (0..20).
int32_t splash_first_delay();

} // namespace tv
