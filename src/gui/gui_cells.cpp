/*
 * Keeps a text grid as wanted and shown planes and paints only cells with a repaint count.
 * Printing parses markup into the wanted planes; gui_cells_render copies differences to the shown
 * planes, raises the counts, then draws and counts down. The text cursor is drawn straight onto
 * the surface after the cells and erased by repainting its cell. All state is in the global CELLS:
 * gui_cells_init must succeed before anything appears, and a null want_char turns printing,
 * filling and rendering into no-ops.
 */
#include "gui/gui_cells.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "base/mem.h"
#include "base/show_time.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "platform/dirty_rects.h"

namespace tv {

const char* const GUI_FONT_NAME = "tarvelin\\gui\\guidev4.fnt";
CellScreen CELLS{};

namespace {

constexpr uint32_t FG_PALETTE[16] = {0xFFFFFF, 0xFFA000, 0xA0E0FF, 0xA0FFCD, 0xCFE477, 0xD0D0D0,
                                     0xFFECAB, 0x000000, 0xD1FDFB, 0xFF0BC8, 0xF1C44B, 0xBAFF00,
                                     0x729370, 0xFFFFFF, 0xFFE0E0, 0x808080};
constexpr uint32_t BG_PALETTE[16] = {0x000000, 0xC08000, 0x808080, 0xFFA000, 0xFF0000, 0x00FF00,
                                     0x0000FF, 0xFFFFFF, 0xC00000, 0x008000, 0x0000C0, 0x00A0FF,
                                     0xC600FF, 0x000000, 0xC0C0C0, 0xE8E8E8};
constexpr uint8_t TRANSPARENT_BIT = 0x80, COUNT_BITS = 0x7F;
// A markup group ('#' colour or '~' glyph) holds up to 8 characters before its closing mark.
constexpr int32_t GROUP_MAX = 8;

int32_t hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Position of the closing mark of a group opened at text[0], or 0 when it does not close in time.
int32_t group_end(const char* text, char mark) {
    // The limit lets eight characters stand before the mark, which then sits at index 9. The scan
    // also stops at the end of the text.
    for (int32_t j = 1; j <= GROUP_MAX + 1 && text[j]; ++j)
        if (text[j] == mark) return j;
    return 0;
}

// A '#' colour code at text[0] (not "##"): the colour byte of its first two digits, and the
// characters it takes. Without a closing '#' in time only '#' and the digits right after it count.
int32_t colour_code(const char* text, uint8_t* colour) {
    // "#1F#" closes at index 3, gives 0x1F and takes 4 characters. "#7 a" does not close, gives 7
    // and takes 2. In a closed group a character that is not a hex digit counts as 0.
    int32_t end = group_end(text, '#');
    int32_t digits = end ? std::min(end - 1, 2) : 0;
    if (!end)
        while (digits < 2 && hex_value(text[1 + digits]) >= 0) ++digits;
    int32_t value = 0;
    for (int32_t k = 0; k < digits; ++k) value = value * 16 + std::max(hex_value(text[1 + k]), 0);
    *colour = static_cast<uint8_t>(value);
    return end ? end + 1 : 1 + digits;
}

// A '~' glyph number at text[0] (not "~~"): the glyph and the characters it takes; glyph 1 when the
// group does not close in time.
int32_t glyph_code(const char* text, uint8_t* glyph) {
    int32_t end = group_end(text, '~');
    if (!end) {
        *glyph = 1;
        // Only the '~' is consumed, so the characters after it print as ordinary text.
        return 1;
    }
    int32_t value = 0;
    // Stops at the first character that is not a digit and keeps the last three digits. "~65~"
    // gives glyph 65; "~300~" gives 44, since just the low byte is kept.
    for (int32_t k = 1; k < end && text[k] >= '0' && text[k] <= '9'; ++k)
        value = (value * 10 + text[k] - '0') % 1000;
    *glyph = static_cast<uint8_t>(value & 0xFF);
    return end + 1;
}

inline bool cell_valid(int32_t cx, int32_t cy) {
    return cx >= 0 && cy >= 0 && cx < CELLS.cols && cy < CELLS.rows;
}

// Clips a cell rectangle to the grid; false when nothing is left.
bool clip_cells(int32_t& cx, int32_t& cy, int32_t& w, int32_t& h) {
    // The right and bottom ends are taken before cx and cy are clamped, so cells cut off on the
    // left shorten w: cx = -2, w = 5 gives cx = 0, w = 3. The 64-bit sum avoids overflow.
    int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{cx} + w, CELLS.cols));
    int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{cy} + h, CELLS.rows));
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    w = x1 - cx;
    h = y1 - cy;
    return w > 0 && h > 0 && CELLS.want_char;
}

// Pitch is in bytes, and a cell is 8 pixels of 4 bytes wide, hence cx * 32. Colour 0x1F takes
// foreground 15 and background 1. In transparent mode clear bits leave the surface as it was. The
// cell must lie inside the target; nothing is clipped here.
void draw_glyph(uint32_t* target, int32_t pitch, int32_t cx, int32_t cy, uint8_t glyph, uint8_t colour,
                bool transparent) {
    const uint32_t fg = CELLS.fg[colour & 15], bg = CELLS.bg[colour >> 4];
    const uint8_t* rows = CELLS.font + glyph * 8;
    uint8_t* base = reinterpret_cast<uint8_t*>(target) + static_cast<size_t>(cy) * 8 * pitch + cx * 32;
    for (int32_t r = 0; r < 8; ++r) {
        uint32_t* p = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(r) * pitch);
        const uint8_t bits = rows[r];
        if (transparent) {
            for (int32_t b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) p[b] = fg;
        } else {
            for (int32_t b = 0; b < 8; ++b) p[b] = (bits & (0x80 >> b)) ? fg : bg;
        }
    }
}

void build_masks() {
    // Four sides and two of the diagonals, so a lone glyph pixel gets six border pixels.
    static const int32_t DIRS[6][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}};
    for (int32_t g = 0; g < 256; ++g) {
        Picture& m = CELLS.masks[g];
        uint8_t* px = gfx_pic_alloc8(&m, 10, 10);
        if (!px) continue;
        // The glyph is shifted by one pixel each way to leave room for the border inside the 10 x
        // 10 mask.
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t c = 0; c < 8; ++c)
                if (CELLS.font[g * 8 + r] & (0x80 >> c)) px[(1 + r) * 10 + 1 + c] = 255;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                if (px[y * 10 + x]) continue;
                for (const auto& d : DIRS) {
                    int32_t nx = x + d[0], ny = y + d[1];
                    // Compares with 255 rather than nonzero, so border pixels already set to 1 do
                    // not spread the border further.
                    if (nx >= 0 && ny >= 0 && nx < 10 && ny < 10 && px[ny * 10 + nx] == 255) {
                        px[y * 10 + x] = 1;
                        break;
                    }
                }
            }
    }
}

} // namespace

void gui_cells_init(int32_t width, int32_t height) {
    // Frees the planes and masks of an earlier init, so the grid can be set up again for another
    // size.
    gui_cells_release();
    // Cleared first, so a missing or short font file leaves the remaining glyphs blank. A longer
    // file is cut at GUI_FONT_BYTES.
    std::memset(CELLS.font, 0, sizeof CELLS.font);
    uint8_t* data = nullptr;
    int32_t size = file_read_all(file_dat_name(FileOrigin{"gui_cells"}, GUI_FONT_NAME), &data);
    if (size > 0 && data) std::memcpy(CELLS.font, data, static_cast<size_t>(std::min(size, GUI_FONT_BYTES)));
    std::free(data);
    // Partial cells are dropped: 805 x 600 pixels give 100 x 75 cells. Negative sizes count as 0.
    CELLS.cols = std::max(width, 0) / 8;
    CELLS.rows = std::max(height, 0) / 8;
    CELLS.count = CELLS.cols * CELLS.rows;
    // At least one byte per plane, so a grid without cells still gets planes that are not null.
    const uint32_t n = static_cast<uint32_t>(std::max(CELLS.count, 1));
    for (uint8_t** plane :
         {&CELLS.want_char, &CELLS.want_colour, &CELLS.shown_char, &CELLS.shown_colour, &CELLS.attr})
        mem_alloc(plane, n);
    // One failed allocation releases all planes, so the other functions never meet a half-built
    // screen.
    if (!CELLS.want_char || !CELLS.want_colour || !CELLS.shown_char || !CELLS.shown_colour || !CELLS.attr) {
        gui_cells_release();
        return;
    }
    // Wanted and shown glyphs start equal, so the glyph comparison does not mark untouched cells
    // for painting.
    std::memset(CELLS.want_char, 255, n);
    std::memset(CELLS.shown_char, 255, n);
    std::copy(FG_PALETTE, FG_PALETTE + 16, CELLS.fg);
    std::copy(BG_PALETTE, BG_PALETTE + 16, CELLS.bg);
    CELLS.cursor = GuiTextCursor{};
    // Needs the font loaded above.
    build_masks();
}

void gui_cells_release() {
    for (uint8_t** plane :
         {&CELLS.want_char, &CELLS.want_colour, &CELLS.shown_char, &CELLS.shown_colour, &CELLS.attr}) {
        // Nulling the pointers makes a second release harmless and switches off the functions that
        // test want_char.
        std::free(*plane);
        *plane = nullptr;
    }
    for (Picture& m : CELLS.masks) gfx_pic_free(&m);
    CELLS.cols = CELLS.rows = CELLS.count = 0;
}

// Colour, transparency, forcing and digit mode start afresh on each call. Text may begin left of
// the grid: its markup is still read and its hidden cells counted, so the visible part lands in
// the right columns. Reading stops at the right edge; there is no line wrap.
void gui_cells_put(int32_t cx, int32_t cy, const char* text) {
    if (!CELLS.want_char || !text || cy < 0 || cy >= CELLS.rows) return;
    uint8_t colour = 0, force = 0;
    bool transparent = false, digits = false;
    int32_t col = cx, first = -1, last = -1;
    auto emit = [&](uint8_t glyph) {
        if (col >= 0 && col < CELLS.cols) {
            const int32_t i = cy * CELLS.cols + col;
            CELLS.want_char[i] = glyph;
            CELLS.want_colour[i] = colour;
            // The remaining repaint count is kept and the forced count is merged in by OR, so
            // forced cells repaint even when glyph and colour are unchanged. The transparent bit
            // is replaced by the current mode.
            CELLS.attr[i] = static_cast<uint8_t>((CELLS.attr[i] & COUNT_BITS) | force |
                                                 (transparent ? TRANSPARENT_BIT : 0));
            if (first < 0) first = col;
            last = col;
        }
        ++col;
    };
    for (const char* p = text; *p && col < CELLS.cols;) {
        const char c = *p;
        if (c == '#' || c == '~') {
            if (p[1] == c) {
                emit(static_cast<uint8_t>(c));
                p += 2;
            } else if (c == '#') {
                p += colour_code(p, &colour);
            } else {
                uint8_t glyph;
                p += glyph_code(p, &glyph);
                emit(glyph);
            }
        } else if (c == '^') {
            switch (p[1]) {
            case '^': emit('^'); break;
            case '+': force = static_cast<uint8_t>(std::clamp(GUI_REDRAW_FRAMES, 0, 127)); break;
            case '-': force = 0; break;
            case '0': transparent = true; break;
            case '1': transparent = false; break;
            case 'O': digits = true; break;
            case 'o': digits = false; break;
            default: break;
            }
            // An unknown letter after '^' is swallowed with it. A '^' at the very end takes one
            // character, so the end of the text is not stepped over.
            p += p[1] ? 2 : 1;
        } else {
            emit(digits && c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : static_cast<uint8_t>(c));
            ++p;
        }
    }
    // Reports the span between the first and last cell written; text that is wholly hidden reports
    // nothing.
    if (first >= 0) gui_report(first * 8, cy * 8, (last - first + 1) * 8, 8);
}

void gui_cells_vprint(int32_t cx, int32_t cy, const char* format, va_list args) {
    // Longer results are cut to 1023 characters. Markup is read after formatting, so '#', '~' and
    // '^' inside the arguments act as markup too.
    char text[GUI_TEXT_MAX];
    std::vsnprintf(text, sizeof text, format, args);
    gui_cells_put(cx, cy, text);
}

void gui_cells_print(int32_t cx, int32_t cy, const char* format, ...) {
    va_list args;
    va_start(args, format);
    gui_cells_vprint(cx, cy, format, args);
    va_end(args);
}

void gui_cells_fill(int32_t cx, int32_t cy, int32_t w, int32_t h, uint8_t ch, uint8_t colour) {
    if (!clip_cells(cx, cy, w, h)) return;
    const uint8_t count = static_cast<uint8_t>(std::clamp(GUI_REDRAW_FRAMES, 0, 127));
    for (int32_t y = cy; y < cy + h; ++y)
        for (int32_t x = cx; x < cx + w; ++x) {
            const int32_t i = y * CELLS.cols + x;
            // Wanted and shown are set alike, so the render pass sees no difference and the count
            // set below alone causes the repaint. That count also clears the transparent bit.
            CELLS.want_char[i] = CELLS.shown_char[i] = ch;
            CELLS.want_colour[i] = CELLS.shown_colour[i] = colour;
            CELLS.attr[i] = count;
        }
    gui_report(cx * 8, cy * 8, w * 8, h * 8);
}

void gui_cells_clear(int32_t cx, int32_t cy, int32_t w, int32_t h) {
    if (!clip_cells(cx, cy, w, h)) return;
    for (int32_t y = cy; y < cy + h; ++y)
        for (int32_t x = cx; x < cx + w; ++x) {
            const int32_t i = y * CELLS.cols + x;
            // Both planes agree and the count is 0, so the renderer leaves these cells' pixels
            // alone until something else is printed there.
            CELLS.want_char[i] = CELLS.shown_char[i] = 255;
            CELLS.want_colour[i] = CELLS.shown_colour[i] = 0;
            CELLS.attr[i] = 0;
        }
    gui_report(cx * 8, cy * 8, w * 8, h * 8);
}

void gui_cells_mark_dirty(int32_t cx, int32_t cy, int32_t w, int32_t h) {
    if (!clip_cells(cx, cy, w, h)) return;
    // Changes only what is recorded as shown; a cell wanting a colour other than 255 then differs,
    // and the next render repaints it with its wanted contents.
    for (int32_t y = cy; y < cy + h; ++y)
        std::fill_n(CELLS.shown_colour + y * CELLS.cols + cx, w, uint8_t{255});
    gui_report(cx * 8, cy * 8, w * 8, h * 8);
}

void gui_cells_render(uint32_t* target, int32_t pitch) {
    if (!CELLS.want_char || !target) return;
    const int32_t n = CELLS.count;
    const int32_t redraw = std::clamp(GUI_REDRAW_FRAMES, 0, 127);
    // Changed cells gain the redraw count on top of what is left, capped at 127 so that it cannot
    // spill into the transparent bit.
    for (int32_t i = 0; i < n; ++i) {
        if (CELLS.want_char[i] == CELLS.shown_char[i] && CELLS.want_colour[i] == CELLS.shown_colour[i])
            continue;
        const int32_t count = std::min((CELLS.attr[i] & COUNT_BITS) + redraw, 127);
        CELLS.attr[i] = static_cast<uint8_t>((CELLS.attr[i] & TRANSPARENT_BIT) | count);
        CELLS.shown_char[i] = CELLS.want_char[i];
        CELLS.shown_colour[i] = CELLS.want_colour[i];
    }
    GuiTextCursor& cur = CELLS.cursor;
    const bool moved = cur.x != cur.prev_x || cur.y != cur.prev_y;
    // Runs before the paint loop, so the old cursor cell is repainted in this same frame. State 0
    // then allows drawing at the new position.
    if (cur.state == 2 || (cur.enabled && moved)) {
        if (cell_valid(cur.prev_x, cur.prev_y)) {
            uint8_t& a = CELLS.attr[cur.prev_y * CELLS.cols + cur.prev_x];
            a = static_cast<uint8_t>((a & TRANSPARENT_BIT) | redraw);
        }
        cur.state = 0;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint8_t& a = CELLS.attr[i];
        if (!(a & COUNT_BITS)) continue;
        const int32_t cx = i % CELLS.cols, cy = i / CELLS.cols;
        if (GUI.dirty_reporting) window_dirty_extend(cx * 8, cy * 8, 8, 8);
        // The count is at least 1 here, so the subtraction leaves bit 7 untouched.
        a = static_cast<uint8_t>(a - 1);
        draw_glyph(target, pitch, cx, cy, CELLS.shown_char[i], CELLS.shown_colour[i],
                   (a & TRANSPARENT_BIT) != 0);
    }
    if (cur.enabled && cell_valid(cur.x, cur.y)) {
        const int32_t t = SHOW_TIME_MS.load();
        // Folds the time into 0..999 even when negative: -250 gives 750. The cursor is drawn in
        // phases 0 to 499 and erased from 501 on.
        const int32_t phase = ((t % 1000) + 1000) % 1000;
        if (phase >= 501 && cur.state == 1) {
            uint8_t& a = CELLS.attr[cur.y * CELLS.cols + cur.x];
            // The paint loop has already run, so the cell is repainted from the next frame on.
            a = static_cast<uint8_t>((a & TRANSPARENT_BIT) | redraw);
            cur.state = 0;
        } else if (phase < 500 && cur.state == 0) {
            uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                                        static_cast<size_t>(cur.y * 8 + 7) * pitch);
            // Inverts six pixels on the cell's bottom row. A second XOR would undo it, so it
            // happens just on the change from state 0 to 1.
            for (int32_t x = cur.x * 8 + 1; x <= cur.x * 8 + 6; ++x) row[x] ^= 0xFFFFFFu;
            gui_report(cur.x * 8, cur.y * 8 + 7, 8, 1);
            cur.state = 1;
        }
    }
    cur.prev_x = cur.x;
    cur.prev_y = cur.y;
}

void gui_cells_set_fg(int32_t index, uint32_t rgb) {
    // Cells already painted keep the old colour until something repaints them, as no cell is
    // marked here.
    if (index >= 0 && index < 16) CELLS.fg[index] = rgb & 0xFFFFFFu;
}

void gui_cells_set_bg(int32_t index, uint32_t rgb) {
    if (index >= 0 && index < 16) CELLS.bg[index] = rgb & 0xFFFFFFu;
}

// Counts cells, not characters, using the same group parsers as gui_cells_put: "#1F#AB~65~" is 3
// wide and "##" is 1. Null gives 0.
int32_t gui_text_width(const char* text) {
    int32_t n = 0;
    if (!text) return 0;
    for (const char* p = text; *p;) {
        if ((*p == '#' || *p == '~') && p[1] == *p) {
            ++n;
            p += 2;
        } else if (*p == '#') {
            uint8_t colour;
            p += colour_code(p, &colour);
        } else if (*p == '~') {
            uint8_t glyph;
            p += glyph_code(p, &glyph);
            ++n;
        } else {
            ++n;
            ++p;
        }
    }
    return n;
}

// Rewrites the text in place, turning digits into the glyph numbers 1 to 9. Digits between '~'
// marks stay, as they are a glyph number: in "~65~7" only the 7 changes.
void gui_text_upper(char* text) {
    if (!text) return;
    bool in_glyph = false;
    for (char* p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        if (*p == '~')
            in_glyph = !in_glyph;
        else if (!in_glyph && *p >= '1' && *p <= '9')
            *p = static_cast<char>(*p - '0');
        else if (!in_glyph && *p == '0')
            *p = 10;
    }
}

void gui_text_cursor_pos(int32_t cx, int32_t cy) {
    // Only stores the position; the renderer notices the move by comparing it with the previous
    // one.
    CELLS.cursor.x = cx;
    CELLS.cursor.y = cy;
}

void gui_text_cursor_show() {
    CELLS.cursor.enabled = 1;
    CELLS.cursor.state = 0;
}

int32_t gui_text_cursor_hide() {
    // Only a cursor now on screen needs erasing, so state 1 becomes 2 and the next render repaints
    // its cell. The caller gets the state from before the call.
    const int32_t previous = CELLS.cursor.state;
    CELLS.cursor.enabled = 0;
    if (previous == 1) CELLS.cursor.state = 2;
    return previous;
}

} // namespace tv
