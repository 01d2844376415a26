/*
 * Draws one frame of the data picture from the shared blocks, log and digits together with the
 * row's own marks. It is not read-only: drawing clears the red flag of dark blocks, and picking
 * pieces of the digit rows sets red flags, scrolls the log and records marks. The render function
 * therefore holds the lock throughout and calls the passes from back to front. A piece picked in
 * this frame shows in the log and marks from the next one, since those are drawn earlier.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/blend.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "gfx/shapes.h"
#include "modules/presentation/v_bmove/v_bmove_parts.h"

namespace tv {

using namespace bmove;

namespace {

constexpr Rgb GREY{192, 192, 192}, ORANGE{255, 192, 0}, PINK{255, 128, 128}, RED{255, 32, 32}, BLACK{0, 0, 0};
constexpr int32_t COLUMN_BANDS = 128, SPEED_BANDS = 20, BAND_WIDTH = 128;

void draw_marks(uint32_t* frame, const BmoveState* st) {
    const int32_t W = FRAME_WIDTH;
    for (int32_t y = 0; y < BMOVE_MARK_ROWS; ++y) {
        const int32_t len = st->mark_len[y];
        // Centres the mark at 12 pixels a character: a length of 10 in a 1920-pixel frame runs
        // from 900 to 1020.
        const int32_t x0 = (W - 12 * len) / 2;
        gfx_line_aa(frame, x0, y, x0 + 12 * len, y, &ORANGE, 64, 0);
    }
}

void draw_log(uint32_t* frame, const BmoveState* st) {
    const int32_t lines = st->only_hex ? BMOVE_LOG_LINES : 48;
    for (int32_t i = 0; i < lines; ++i) {
        const char* line = BMOVE_LOG[i];
        // The line's length is also its x position, so a piece of 40 characters starts at column
        // 40 and longer ones sit further right.
        if (line[0])
            gfx_text_strip(frame, &font, static_cast<int32_t>(std::strlen(line)), 12 * i, line, PINK);
    }
}

// The blocks in their sorted order, lit by the wave; the first bright one marks its row.
void draw_blocks(uint32_t* frame, const BmoveState* st) {
    const int32_t W = FRAME_WIDTH;
    bool marked = false;
    int32_t mark = 0;
    for (int32_t k = 0; k < BMOVE_BLOCKS; ++k) {
        BmoveBlock& b = BMOVE_BLOCK[k];
        // Brightness grows with the distance from the wave in sorted order and drops back to 0
        // every 512 places. With the wave at 400, block 400 has 0, block 200 has 99 and block 0
        // has 199.
        const int32_t v = (std::abs(k - st->wave) % 512) * 255 / 512;
        // A red block keeps its colour until the wave leaves it dark, at 0 to 32 places in the
        // cycle, so the change is barely visible.
        if (v < 16) b.red = 0;
        // Faster blocks are drawn taller, by 2 to 14 pixels at the starting speeds; half of this
        // is taken off the top to keep them on their row.
        const int32_t s = util_float_to_int(b.speed * 24);
        gfx_blit_alpha(frame, util_float_to_int(b.x), util_float_to_int(b.y - (s >> 1)), b.w, b.h + s,
                       b.red ? &red : &block, 0, 0, 1, 0, static_cast<uint8_t>(v));
        // The ring fades in over the upper half of the brightness: v = 129 gives alpha 2 and v =
        // 254 gives 252.
        if (b.red && v > 128)
            gfx_circle_alpha(frame, util_float_to_int(b.x + (b.w >> 1)), util_float_to_int(b.y),
                             (b.w >> 1) + 8, &RED, static_cast<uint8_t>((2 * v - 256) % 256));
        if (!marked && v > 191) {
            marked = true;
            mark = util_float_to_int(b.y);
        }
    }
    // Can happen early on: with the wave at 256 no block is more than 256 places away, so the
    // highest brightness is 127.
    if (!marked) return;
    gfx_rect(frame, 22, mark - 16, W - 22, mark + 16, &BLACK);
    gfx_line_dotted(frame, 48, mark, W - 48, mark, 2, &GREY);
}

void draw_panel(uint32_t* frame, const BmoveState* st) {
    const int32_t W = FRAME_WIDTH, py = st->panel_y;
    gfx_blit_alpha(frame, 22, py - 200, W - 44, 134, &panel, 0, 0, 1, 0, 192);
    gfx_rect(frame, 22, py - 200, W - 22, py - 66, &BLACK);
    gfx_rect(frame, 21, py - 201, W - 23, py - 65, &BLACK);
}

// Random pieces of the hexadecimal rows are picked: a block turns red, the piece is highlighted in the
// panel, scrolls into the log and leaves a mark of its length. Then the rows' characters.
void pick_and_draw_rows(uint32_t* frame, BmoveState* st) {
    const int32_t cols = st->hex_cols, py = st->panel_y;
    for (int32_t r = 0; r < st->hex_rows && r < BMOVE_HEX_ROWS; ++r) {
        int32_t n = 0, b = 0;
        // Rows of 9 characters or fewer leave no room for a piece: no picks then.
        if (rand_next() % 17 == 3 && cols > 9) {
            BMOVE_BLOCK[rand_next() % BMOVE_BLOCKS].red = 1;
            bmove_pick(cols, &n, &b);
            // The offset advances by the row count each frame, so with 10 rows the marks work
            // through all 720 positions in 72 frames. A position without a pick keeps its old
            // mark.
            st->mark_len[util_mod0(r + st->mark_pos, BMOVE_MARK_ROWS)] = n;
            // Painted before this row's characters, on the same 8 by 12 pixel grid, so the digits
            // stay readable on top of it.
            if (!st->only_hex) gfx_blit(frame, 32 + 8 * b, py - 192 + 12 * r, 8 * n, 12, &red, 0, 0);
            std::memmove(BMOVE_LOG[0], BMOVE_LOG[1], sizeof BMOVE_LOG - sizeof BMOVE_LOG[0]);
            // Clearing the whole line first supplies the terminator, as the copy below brings
            // none; n is at most 253 of the 256 bytes.
            std::memset(BMOVE_LOG[BMOVE_LOG_LINES - 1], 0, BMOVE_LINE_CHARS);
            std::memcpy(BMOVE_LOG[BMOVE_LOG_LINES - 1], BMOVE_HEX[r] + b, static_cast<size_t>(n));
        }
        if (st->only_hex) continue;
        for (int32_t j = 0; j < cols && BMOVE_HEX[r][j]; ++j) {
            const char one[2] = {BMOVE_HEX[r][j], 0};
            gfx_text_strip(frame, &font, 32 + 8 * j, py - 192 + 12 * r, one, BLACK);
        }
    }
    st->mark_pos = util_mod0(st->mark_pos + st->hex_rows, BMOVE_MARK_ROWS);
}

} // namespace

// Takes no lock itself: render already holds the non-recursive mutex, so locking here again would
// be an error. Any other caller must keep the blocks from changing meanwhile.
void bmove_draw_links(uint32_t* frame) {
    // The speed bands start at 0.0, 0.1, ... as the sums of 0.1 give them.
    double band[SPEED_BANDS];
    double s = 0.0;
    for (double& b : band) {
        // Adding 0.1 repeatedly makes each band's upper limit the very same double as the next
        // band's start, so no speed falls between two bands or into both.
        b = s;
        s += 0.1;
    }
    // Each block in every (column band, speed band) it falls in, ordered by the bands and then by the
    // block's place in the sorted order, as a scan of all blocks per band pair would meet them.
    constexpr int32_t KEYS = COLUMN_BANDS * SPEED_BANDS;
    // Kept per thread so that their memory is reused from frame to frame.
    static thread_local std::vector<uint16_t> members, first;
    static thread_local std::vector<int32_t> keys;
    first.assign(KEYS + 1, 0);
    keys.clear();
    members.clear();
    for (int32_t k = 0; k < BMOVE_BLOCKS; ++k) {
        const BmoveBlock& b = BMOVE_BLOCK[k];
        // Written as a negation so that a NaN position is rejected too, before the cast to int.
        // Blocks still left of the frame get no links.
        if (!(b.x >= 0) || b.x >= COLUMN_BANDS * BAND_WIDTH) continue;
        const int32_t column = static_cast<int32_t>(b.x) / BAND_WIDTH;
        for (int32_t j = 0; j < SPEED_BANDS; ++j)
            if (b.speed >= band[j] && b.speed < band[j] + 0.1) {
                // The band pair sits above bit 16 and the block index below it. A block at x = 300
                // with speed 0.25 is in column 2 and speed band 2, so its pair number is 42.
                keys.push_back((column * SPEED_BANDS + j) << 16 | k);
                ++first[column * SPEED_BANDS + j + 1];
            }
    }
    // Turns the counts into start positions: the members of a pair lie from first[key] up to, not
    // including, first[key + 1]. Counts were stored one place higher for this.
    for (int32_t i = 0; i < KEYS; ++i) first[i + 1] += first[i];
    members.resize(keys.size());
    static thread_local std::vector<uint16_t> at;
    at.assign(first.begin(), first.end() - 1);
    // Keys were collected in block order, so filling each group from its start keeps the blocks
    // sorted within it.
    for (const int32_t key : keys) members[at[key >> 16]++] = static_cast<uint16_t>(key & 0xFFFF);
    for (int32_t key = 0; key < KEYS; ++key) {
        // Faster bands get stronger lines, from 128 up to about 250, which still fits a byte.
        const uint8_t alpha = static_cast<uint8_t>(util_float_to_int(band[key % SPEED_BANDS] * 64 + 128));
        int32_t px = 0, py = 0;
        for (int32_t m = first[key]; m < first[key + 1]; ++m) {
            const BmoveBlock& b = BMOVE_BLOCK[members[m]];
            const int32_t cx = util_float_to_int(b.x + (b.w / 2)), cy = util_float_to_int(b.y + (b.h / 2));
            // Each block is joined to the one before it in its group, so the first draws nothing
            // and a lone block has no link.
            if (m > first[key]) {
                if (b.red)
                    gfx_line_dotted(frame, px, py, cx, cy, 2, &RED);
                else
                    gfx_line_aa(frame, px, py, cx, cy, &BLACK, alpha, 0);
            }
            px = cx;
            py = cy;
        }
    }
}

namespace bmove {

void render(uint32_t* frame, BmoveState* st) {
    std::lock_guard<std::mutex> hold(lock);
    gfx_fill(frame, st->only_hex ? BLACK : GREY);
    draw_marks(frame, st);
    draw_log(frame, st);
    // With only_hex the marks are still drawn and pieces still picked, so the log keeps scrolling.
    if (!st->only_hex) {
        draw_blocks(frame, st);
        draw_panel(frame, st);
    }
    pick_and_draw_rows(frame, st);
    if (!st->only_hex) bmove_draw_links(frame);
}

} // namespace bmove

} // namespace tv
