// Displays and full-screen screens on SDL2: each screen is a desktop-full-screen window on one display
// with a vsync renderer, a back buffer in memory that is locked with its pitch, and a flip that uploads
// it and presents at the vertical blank. A renderer reset makes the screen lost until it is restored.
// A null back end (memory only, counted flips, scripted failures) serves the tests.
#pragma once

#include <cstdint>

#include "os/window.h"

namespace tv {

struct OsScreen;

// Number of displays attached to the desktop (0 when there is no video).
int32_t os_display_count();

// Opens display `index` full-screen with a w x h back buffer; the window's messages go into `owner`'s
// queue. Null on failure (`error` gets a negative code).
OsScreen* os_screen_open(int32_t index, int32_t w, int32_t h, OsWindow* owner, int32_t* error);
void os_screen_close(OsScreen* screen);
bool os_screen_lost(OsScreen* screen);
// Re-creates what a reset took; 0, or a negative code when the screen stays lost.
int32_t os_screen_restore(OsScreen* screen);
// Locks the back buffer: 0 with the pixels and the pitch in bytes, or a negative code.
int32_t os_screen_lock(OsScreen* screen, uint32_t** pixels, int32_t* pitch);
// Unlocks it; an SDL screen's unlock and flip are queued for the video thread without waiting.
void os_screen_unlock(OsScreen* screen);
// Shows the back buffer at the next vertical blank; 0 or a negative code (an SDL screen's failed flip
// is reported by the next flip, as its flips run while the caller goes on).
int32_t os_screen_flip(OsScreen* screen);
// The back buffer as last flipped (tests and checks): pixels, width, height and pitch in bytes.
const uint32_t* os_screen_front(OsScreen* screen, int32_t* w, int32_t* h, int32_t* pitch);

// The null back end and its script.
struct OsNullDisplays {
    int32_t count = 1;         // displays reported
    int32_t fail_opens = 0;    // the next this many opens fail
    int32_t fail_locks = 0;    // the next this many locks fail
    int32_t lose_next = 0;     // the next this many presents find the screen lost
    int32_t restore_fails = 0; // restores that leave it lost
    int32_t opens = 0;         // counters
    int32_t flips = 0;
    int32_t last_w = 0, last_h = 0;
};
void os_display_use_null(bool on);
OsNullDisplays& os_display_null();

} // namespace tv
