/*
 * Draws lines, frames, solid fills and patterned fills straight into the 32-bit surface described
 * by GUI.target, GUI.pitch, GUI.width and GUI.height. Lines and frames end in line_steps, which
 * tests every pixel against the surface, while the fills settle their bounds once and then write
 * whole rows. Whatever was drawn goes to gui_report, which trims the rectangle and passes it to
 * the dirty list. GUI.target has to be set before drawing, as the line and fill routines return
 * early without it. Text and pictures are placed in cells relative to GUI_ORIGIN.
 */
#include "gui/gui_draw.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "gui/gui_cells.h"
#include "platform/dirty_rects.h"

namespace tv {

GuiContext GUI{};
GuiOrigin GUI_ORIGIN{0, 0, 128, 96};
GuiMouse GUI_MOUSE{};
GuiCapture GUI_CAPTURE{};
int32_t GUI_REDRAW_FRAMES = 2;

namespace {

inline uint32_t pixel_of(const uint8_t* rgb) {
    return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast back. y is
// not tested here: callers pass only rows within the surface.
inline uint32_t* row_at(int32_t y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(GUI.target) +
                                       static_cast<size_t>(y) * GUI.pitch);
}

inline void put(int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < GUI.width && y < GUI.height) row_at(y)[x] = c;
}

// Both kinds of line: the major axis steps one pixel (or step pixels) at a time, the minor one in
// 16.16 fixed point. Pixels off the surface are skipped.
void line_steps(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t step, const uint8_t* rgb) {
    if (!GUI.target) return;
    if (step < 1) step = 1;
    const uint32_t c = pixel_of(rgb);
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    // Equal lengths count as y-major, which includes 45-degree lines and single points.
    const bool x_major = std::llabs(dy) < std::llabs(dx);
    // Both ends are swapped together so that the major axis runs upwards; otherwise n would be
    // negative and the loop would draw nothing.
    if ((x_major && x0 > x1) || (!x_major && y0 > y1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t n = x_major ? int64_t{x1} - x0 : int64_t{y1} - y0;
    const int64_t d = x_major ? int64_t{y1} - y0 : int64_t{x1} - x0;
    // From (0, 0) to (4, 2), n is 4, d is 2 and the slope is 32768, half a pixel per step, giving
    // rows 0, 0, 1, 1, 2. A single point has n = 0, and the test avoids dividing by it.
    const int64_t slope = n ? d * 65536 / n : 0;
    int64_t minor = (x_major ? int64_t{y0} : int64_t{x0}) * 65536;
    // The minor axis advances by the slope times step, so dots lie on the path of the solid line.
    // The end point is hit only when step divides n: n = 10 with step 4 draws at 0, 4 and 8.
    for (int64_t i = 0; i <= n; i += step, minor += slope * step) {
        const int64_t m = minor >> 16;
        if (x_major)
            put(static_cast<int32_t>(x0 + i), static_cast<int32_t>(m), c);
        else
            put(static_cast<int32_t>(m), static_cast<int32_t>(y0 + i), c);
    }
    // The report covers the whole bounding box, gaps between dots included.
    gui_report(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
}

} // namespace

void gui_report(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!GUI.dirty_reporting || w <= 0 || h <= 0) return;
    int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is taken in 64 bits, so a large x + w cannot wrap before it is cut to the surface.
    int32_t x1 = std::min<int64_t>(int64_t{x} + w, GUI.width),
            y1 = std::min<int64_t>(int64_t{y} + h, GUI.height);
    if (x1 > x0 && y1 > y0) window_dirty_add(x0, y0, x1 - x0, y1 - y0);
}

void gui_layout_default() {
    GUI_ORIGIN = GuiOrigin{0, 0, 128, 96};
}

void gui_set_cursor(int32_t x, int32_t y) {
    // The inner max keeps the upper bound at 0 while the surface has no width, because std::clamp
    // needs its bounds in order.
    GUI.cursor_x = std::clamp(x, 0, std::max(GUI.width - 1, 0));
    GUI.cursor_y = std::clamp(y, 0, std::max(GUI.height - 1, 0));
}

int32_t gui_mouse_in_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return GUI_MOUSE.x >= x0 && GUI_MOUSE.x <= x1 && GUI_MOUSE.y >= y0 && GUI_MOUSE.y <= y1 ? 1 : 0;
}

void gui_print(int32_t cx, int32_t cy, const char* format, ...) {
    va_list args;
    va_start(args, format);
    gui_cells_vprint(GUI_ORIGIN.x + cx, GUI_ORIGIN.y + cy, format, args);
    va_end(args);
}

void gui_set_text_pos(int32_t cx, int32_t cy) {
    gui_text_cursor_pos(GUI_ORIGIN.x + cx, GUI_ORIGIN.y + cy);
}

void gui_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* rgb) {
    line_steps(x0, y0, x1, y1, 1, rgb);
}

void gui_dotted_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t step, const uint8_t* rgb) {
    line_steps(x0, y0, x1, y1, step, rgb);
}

void gui_rect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    gui_dotted_rect(x, y, w, h, 1, rgb);
}

// Opposite sides start at the same offset, so their dots line up: w = 10 with step 4 puts dots at
// x, x + 4 and x + 8 on top and bottom alike.
void gui_dotted_rect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t step, const uint8_t* rgb) {
    line_steps(x, y, x + w - 1, y, step, rgb);
    line_steps(x + w - 1, y, x + w - 1, y + h - 1, step, rgb);
    line_steps(x, y + h - 1, x + w - 1, y + h - 1, step, rgb);
    line_steps(x, y, x, y + h - 1, step, rgb);
}

void gui_fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!GUI.target || w <= 0 || h <= 0) return;
    // A rectangle reaching the last column or row is refused too: on a surface 100 wide, x = 0
    // with w = 99 is drawn and w = 100 is not.
    if (x < 0 || y < 0 || int64_t{x} + w >= GUI.width || int64_t{y} + h >= GUI.height) return;
    const uint32_t c = pixel_of(rgb);
    for (int32_t j = 0; j < h; ++j) std::fill_n(row_at(y + j) + x, w, c);
    gui_report(x, y, w, h);
}

void gui_draw_picture(int32_t cx, int32_t cy, const Picture* pic) {
    if (!pic) return;
    const int32_t x = (GUI_ORIGIN.x + cx) * 8, y = (GUI_ORIGIN.y + cy) * 8;
    if (pic->kind == PIC_32)
        gui_blit(x, y, -1, -1, pic, 0, 0);
    else if (pic->kind == PIC_8)
        gui_blit8(x, y, -1, -1, pic, 0, 0);
}

// Frees the pixels only; the Picture itself stays with the caller. Clearing the pointer turns a
// repeated call into a free of null, which does nothing.
void gui_picture_free(Picture* pic) {
    if (!pic) return;
    std::free(pic->pixels);
    pic->pixels = nullptr;
}

void gui_fill_pattern(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pattern) {
    if (!GUI.target || !GUI_PATTERNS.pixels || pattern < 0 || pattern >= GUI_PATTERN_COUNT) return;
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, GUI.width));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, GUI.height));
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t* bank = GUI_PATTERNS.pixels32();
    const int32_t bank_w = GUI_PATTERNS.width;
    for (int32_t py = y0; py < y1; ++py) {
        uint32_t* row = row_at(py);
        // Pattern 3 at surface row 37 reads bank row 5 (37 & 15) from column 48 on.
        const uint32_t* tile = bank + static_cast<size_t>(py & 15) * bank_w + pattern * 16;
        for (int32_t px = x0; px < x1; ++px)
            if (uint32_t p = tile[px & 15]) row[px] = p;
    }
    gui_report(x0, y0, x1 - x0, y1 - y0);
}

// The strips overlap in the corners, which doesn't show: the tile is anchored to the surface, so
// both passes write the same pixels there.
void gui_pattern_frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pattern) {
    gui_fill_pattern(x, y, w, 4, pattern);
    gui_fill_pattern(x, y + h - 4, w, 4, pattern);
    gui_fill_pattern(x, y, 4, h, pattern);
    gui_fill_pattern(x + w - 4, y, 4, h, pattern);
}

void panel_paint_background(int32_t x, int32_t y, const uint8_t* rgb) {
    // gui_fill_rect refuses a partly outside rectangle, so with y below 4 no background is painted
    // at all.
    gui_fill_rect(x + 1, y - 4, 374, 187, rgb);
}

} // namespace tv
