/*
 * Collects the changed areas of the GUI bitmap in one fixed array and hands them to the window in
 * a single copy. Additions append an entry or widen the last one, and either blit empties the
 * list. While FULL_REDRAW is set, additions are turned away.
 */
#include "platform/dirty_rects.h"

#include <algorithm>
#include <vector>

#include "base/startup_state.h"
#include "os/window.h"
#include "platform/windows.h"

namespace tv {

DirtyRect DIRTY_RECTS[DIRTY_CAPACITY];
int32_t DIRTY_COUNT = 0;

namespace {
// Only the part of the bitmap that the window shows goes to it.
void shown_size(int32_t* w, int32_t* h) {
    *w = GUI_DIB.shown_w > 0 ? std::min(GUI_DIB.width, GUI_DIB.shown_w) : GUI_DIB.width;
    *h = GUI_DIB.shown_h > 0 ? std::min(GUI_DIB.height, GUI_DIB.shown_h) : GUI_DIB.height;
}

// Checked before each write to the array: the count may reach 0x4000, but the last index written
// is 0x3FFF. A full list also refuses widening.
bool dirty_refused() {
    return FULL_REDRAW.load() != 0 || DIRTY_COUNT >= DIRTY_CAPACITY || DIRTY_COUNT < 0;
}
} // namespace

void window_dirty_add(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (dirty_refused()) return;
    DIRTY_RECTS[DIRTY_COUNT++] = DirtyRect{x, y, w, h};
}

void window_dirty_extend(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (dirty_refused()) return;
    if (DIRTY_COUNT > 0) {
        DirtyRect& last = DIRTY_RECTS[DIRTY_COUNT - 1];
        // Text drawn left to right collapses into one entry: {0, 0, 8, 16} followed by {8, 0, 4,
        // 16} becomes {0, 0, 12, 16}. Only the newest entry is compared, so neighbours added in
        // another order stay separate.
        if (x == last.x + last.w && y == last.y && h == last.h) {
            last.w += w;
            return;
        }
    }
    DIRTY_RECTS[DIRTY_COUNT++] = DirtyRect{x, y, w, h};
}

void window_dirty_blit() {
    if (!GUI_DIB_READY || !GUI_DIB.bits || DIRTY_COUNT <= 0) return;
    std::vector<OsRect> rects(static_cast<size_t>(DIRTY_COUNT));
    for (int32_t i = 0; i < DIRTY_COUNT; ++i)
        rects[i] = OsRect{DIRTY_RECTS[i].x, DIRTY_RECTS[i].y, DIRTY_RECTS[i].w, DIRTY_RECTS[i].h};
    int32_t w, h;
    shown_size(&w, &h);
    // The pitch stays at the full bitmap width times 4 bytes even when fewer columns are shown,
    // because it describes the memory rows and not the visible part.
    os_window_blit(GUI_DIB.window_dc, GUI_DIB.bits, w, h, GUI_DIB.width * 4, rects.data(), DIRTY_COUNT);
    // What was copied is shown: the next copy takes only what changes from now on.
    DIRTY_COUNT = 0;
}

void window_full_blit() {
    if (!GUI_DIB_READY || !GUI_DIB.bits) return;
    int32_t w, h;
    shown_size(&w, &h);
    os_window_blit(GUI_DIB.window_dc, GUI_DIB.bits, w, h, GUI_DIB.width * 4);
    DIRTY_COUNT = 0;
}

} // namespace tv
