// The dirty-rectangle list: the parts of the windowed GUI's bitmap that changed since the last copy.
#pragma once

#include <cstdint>

namespace tv {

struct DirtyRect {
    int32_t x, y, w, h;
};

constexpr int32_t DIRTY_CAPACITY = 0x4000;
extern DirtyRect DIRTY_RECTS[DIRTY_CAPACITY];
extern int32_t DIRTY_COUNT;

void window_dirty_add(int32_t x, int32_t y, int32_t w, int32_t h);
void window_dirty_extend(int32_t x, int32_t y, int32_t w, int32_t h);
// Copies the listed rectangles of the windowed GUI's bitmap to its window, then empties the list.
void window_dirty_blit();
// Copies the whole bitmap to the window and empties the list.
void window_full_blit();

} // namespace tv
