// The lava plug: 80 columns of a tall picture that slide or scatter, a trace along their tops and a
// text that builds up out of boxes.
#include <cstring>
#include <mutex>

#include "base/fields.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "gfx/blit.h"
#include "gfx/line2d.h"
#include "gfx/picture_ops.h"
#include "modules/module_lines.h"
#include "modules/module_pictures.h"
#include "modules/presentation/_krond_/krond.h"
#include "platform/input_devices.h"

namespace tv {

LavaState KROND_LAVA{};
Picture LAVA_BACKDROP{}, LAVA_TEXT{}, LAVA_BOX{}, LAVA_BOX_HALF{};

namespace {

constexpr int32_t CELL = 16;
constexpr int32_t WRAP = 720;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr Rgb BLACK{0, 0, 0};

std::mutex LOCK;

// Keys Y T R E W Q scatter the columns 1..6, A S D F G H slide them 1..6.
constexpr char SCATTER_KEYS[] = "YTREWQ";
constexpr char SLIDE_KEYS[] = "ASDFGH";

// Returns the position counted from 1, so that 0 can mean "not in the list" and input() can test
// the result directly: 'T' in SCATTER_KEYS gives 2.
int32_t key_step(const char* keys, uint8_t key) {
    for (int32_t i = 0; keys[i]; ++i)
        if (keys[i] == key) return i + 1;
    return 0;
}

// Byte i of the text mask's pixel data; 0 past its end or without the picture.
uint8_t mask_byte(int64_t i) {
    return LAVA_TEXT.pixels && i < gfx_pic_bytes(&LAVA_TEXT) ? LAVA_TEXT.pixels[i] : 0;
}

// Scatter stores offsets without regard to the wrap, so the drawing code reads them through here.
int32_t top_of(int32_t column) {
    return util_mod0(KROND_LAVA.offset[column], WRAP);
}

// Rendering also changes state: it consumes a pending scatter and advances the text, so the text
// builds up per rendered frame and not per tick.
void render(uint32_t* frame) {
    LavaState& s = KROND_LAVA;
    const int32_t H = FRAME_HEIGHT;
    if (s.scatter != 0) {
        // The divisor falls with the scatter: 6 flattens every column, above 6 it turns negative.
        for (int32_t& o : s.offset) o = util_mod0(rand_next(), 721 - 120 * s.scatter);
        // The request is cleared once applied, so its strength is kept here for saving.
        s.last_scatter = s.scatter;
        s.scatter = 0;
    }
    // Each render raises 192 random cells and lowers 2 out of 45 x 80 = 3600, so the boxes fill in
    // quickly while a few keep dropping back. Levels stay within 0..2. With any other value of
    // text the levels freeze, but the boxes are still drawn below.
    if (s.text == 1) {
        for (int32_t i = 0; i < 192; ++i) {
            const int32_t r = rand_next() % KROND_CELL_ROWS, c = rand_next() % KROND_COLUMNS;
            if (s.boxes[r][c] < 2) ++s.boxes[r][c];
        }
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t r = rand_next() % KROND_CELL_ROWS, c = rand_next() % KROND_COLUMNS;
            if (s.boxes[r][c] != 0) --s.boxes[r][c];
        }
    }
    // The backdrop goes first, as the boxes and the trace lie over it. A column reads its rows
    // from top_of(c) downwards.
    for (int32_t c = 0; c < KROND_COLUMNS; ++c)
        gfx_blit(frame, CELL * c, 0, CELL, H, &LAVA_BACKDROP, CELL * c, top_of(c));
    for (int32_t r = 0; r < KROND_CELL_ROWS; ++r)
        for (int32_t c = 0; c < KROND_COLUMNS; ++c) {
            const uint8_t level = s.boxes[r][c];
            // The mask is read as one byte per cell, row by row: row 2, column 5 is byte 165.
            // Cells with a zero byte stay empty although their level is counted as well.
            if (level == 0 || mask_byte(int64_t{r} * KROND_COLUMNS + c) == 0) continue;
            if (level == 1)
                gfx_blit_key(frame, CELL * c, CELL * r, -1, -1, &LAVA_BOX_HALF, 0, 0, WHITE);
            else
                gfx_blit(frame, CELL * c, CELL * r, -1, -1, &LAVA_BOX, 0, 0);
        }
    // The last column has no neighbour: its segment ends at its own height.
    for (int32_t c = 0; c < KROND_COLUMNS; ++c) {
        const int32_t next = c + 1 < KROND_COLUMNS ? c + 1 : c;
        // The same offset that picks the backdrop row serves as the trace's height, so the line
        // moves with the columns.
        gfx_line_aa(frame, CELL * c, top_of(c), CELL * c + CELL, top_of(next), &BLACK, 255, 0);
    }
}

// The scatter keys only leave a request for the next render, while a slide key takes effect from
// the next tick.
void input(const ModuleCall* call) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    if (const int32_t n = key_step(SCATTER_KEYS, ev->key))
        KROND_LAVA.scatter = static_cast<uint8_t>(n);
    else if (const int32_t m = key_step(SLIDE_KEYS, ev->key))
        KROND_LAVA.slide = static_cast<uint8_t>(m);
    else if (ev->key == 'L')
        KROND_LAVA.text = static_cast<uint8_t>(1 - KROND_LAVA.text);
}

void parse(ModuleCall* call) {
    const ModuleLine l = module_line_split(call);
    // Converted on demand, so the value of an unknown line is not read as a number.
    const auto v = [&] { return static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 255)); };
    if (l.name == "pos_random")
        KROND_LAVA.scatter = v(); // applied by the next render
    else if (l.name == "pos_shift")
        KROND_LAVA.slide = v();
    else if (l.name == "text")
        KROND_LAVA.text = v();
    else
        module_line_unknown(call);
}

} // namespace

void krond_lava_dispatch(uint8_t command, ModuleCall* call) {
    // Keeps input, ticks and rendering from different rows apart, since they share one state. The
    // helpers expect the lock to be held already.
    std::lock_guard<std::mutex> hold(LOCK);
    switch (command) {
    case MODCMD_INIT:
        module_pictures_load({{&LAVA_BACKDROP, "krond\\lava\\lava.tga"},
                              {&LAVA_TEXT, "krond\\lava\\text.tga"},
                              {&LAVA_BOX, "krond\\lava\\box.tga"},
                              {&LAVA_BOX_HALF, "krond\\lava\\box_.tga"}});
        break;
    case MODCMD_RESET: KROND_LAVA = LavaState{}; break;
    case MODCMD_TICK:
        // Each step moves column c by c % slide rows: with slide 3 the columns move 0, 1, 2, 0, 1,
        // 2 and so on, and with slide 1 none moves. The test for 0 also prevents a division by
        // zero.
        for (int32_t n = 0; n < call->time_ms; ++n)
            if (KROND_LAVA.slide != 0)
                for (int32_t c = 0; c < KROND_COLUMNS; ++c)
                    KROND_LAVA.offset[c] = util_mod0(KROND_LAVA.offset[c] + c % KROND_LAVA.slide, WRAP);
        break;
    case MODCMD_INPUT: input(call); break;
    case MODCMD_RENDER:
        if (call->frame && *call->frame) render(*call->frame);
        break;
    case MODCMD_SAVE:
        // Saves the last applied strength, not the offsets. Loading it scatters the columns again
        // with new random rows.
        module_writef(call, "pos_random,%d", KROND_LAVA.last_scatter);
        module_writef(call, "pos_shift,%d", KROND_LAVA.slide);
        module_writef(call, "text,%d", KROND_LAVA.text);
        break;
    case MODCMD_PARSE: parse(call); break;
    case MODCMD_RELEASE:
        module_pictures_free({&LAVA_BACKDROP, &LAVA_TEXT, &LAVA_BOX, &LAVA_BOX_HALF});
        KROND_LAVA = LavaState{};
        break;
    default: break;
    }
}

} // namespace tv
