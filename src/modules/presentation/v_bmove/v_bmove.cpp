/*
 * Owns the data that all rows of the module share, advances it and answers the host's commands.
 * Init scatters the blocks, sorts them by height and loads the pictures; each tick then moves the
 * blocks and rewrites the hexadecimal digits, which the render function picks from and logs. Both
 * init and tick hold the lock while they touch this data, because rendering reads and changes it
 * too. Settings and the wave position belong to each row, and start from the template filled by
 * reset.
 */
#include <algorithm>
#include <cstring>

#include "base/fields.h"
#include "base/random.h"
#include "base/startup_state.h"
#include "modules/module_lines.h"
#include "modules/module_panel.h"
#include "modules/module_pictures.h"
#include "modules/presentation/v_bmove/v_bmove_parts.h"

namespace tv {

BmoveBlock BMOVE_BLOCK[BMOVE_BLOCKS];
char BMOVE_LOG[BMOVE_LOG_LINES][BMOVE_LINE_CHARS];
char BMOVE_HEX[BMOVE_HEX_ROWS][BMOVE_LINE_CHARS];

namespace bmove {
Picture block{}, red{}, panel{}, font{};
std::mutex lock;
} // namespace bmove

using namespace bmove;

namespace {

BmoveState TEMPLATE{};

struct BmovePanel {
    Panel panel;
    CustomWidget background;
    ToggleWidget only_hex;
};
BmovePanel PANEL{};

void init() {
    const int32_t H = FRAME_HEIGHT;
    std::lock_guard<std::mutex> hold(lock);
    for (BmoveBlock& b : BMOVE_BLOCK) {
        // Blocks are at most 71 pixels wide, so at -96 they start wholly outside the left edge.
        b.x = -96;
        b.y = static_cast<float>((rand_next() % H) & ~15);
        b.h = 4;
        b.w = rand_next() % 64 + 8;
        // Gives 0.1 to about 0.598, in steps of 1/512.
        b.speed = static_cast<float>((rand_next() % 256) * 0.001953125 + 0.1);
        b.red = rand_next() % 16 == 1 ? 1 : 0;
    }
    // The index after sorting is the block's place in the light wave and in the links, so both run
    // down the picture. Rows are multiples of 16, so the cast to int loses nothing and the
    // comparison stays a valid ordering.
    std::stable_sort(
        std::begin(BMOVE_BLOCK), std::end(BMOVE_BLOCK),
        [](const BmoveBlock& a, const BmoveBlock& b) { return static_cast<int32_t>(a.y - b.y) < 0; });
    std::memset(BMOVE_LOG, 0, sizeof BMOVE_LOG);
    std::memset(BMOVE_HEX, 0, sizeof BMOVE_HEX);
    module_pictures_load({{&block, "vokt\\blockmove\\block.tga"},
                          {&red, "vokt\\blockmove\\red.tga"},
                          {&panel, "vokt\\blockmove\\bgdata.tga"},
                          {&font, "vokt\\blockmove\\fontterminal12.tga"}});
}

void release() {
    module_pictures_free({&block, &red, &panel, &font});
    TEMPLATE = BmoveState{};
}

void build_panel(ModuleCall* call) {
    module_panel_begin(&PANEL.panel, "BLOCKMOVE", &PANEL.background);
    PANEL.only_hex = ToggleWidget{
        &TEMPLATE.only_hex, -1, "only hex~166~#05#~160~~161~", "", "only hex~166~#01#~162~~163~", ""};
    panel_add_widget(&PANEL.panel, 1, 11, &PANEL.only_hex, WK_TOGGLE);
    module_panel_finish(&PANEL.panel, call);
}

void reset() {
    TEMPLATE = BmoveState{};
    TEMPLATE.panel_y = 750;
    // Leaves 32 pixels on each side at 8 pixels a character: a width of 1920 gives 232 columns.
    // The upper limit keeps one byte for the terminator.
    TEMPLATE.hex_cols = std::clamp((FRAME_WIDTH - 64) / 8, 0, BMOVE_MAX_HEX_COLS);
    TEMPLATE.hex_rows = BMOVE_HEX_ROWS;
}

void tick(BmoveState* st, int32_t t) {
    const float W = static_cast<float>(FRAME_WIDTH);
    std::lock_guard<std::mutex> hold(lock);
    for (BmoveBlock& b : BMOVE_BLOCK) {
        // At speed 0.3 a 16 ms tick moves a block 2.4 pixels. The blocks are shared, so a tick for
        // any row moves them for all.
        const float nx = b.x + 0.5f * t * b.speed;
        if (nx < W) {
            b.x = nx;
        } else {
            // Slow blocks slow down on every pass, but never below their slowest start speed.
            b.x = -20;
            if (b.speed < 0.2f) b.speed = std::max(0.1f, b.speed - 0.05f);
        }
    }
    st->wave += t / 4;
    const int32_t cols = std::clamp(st->hex_cols, 0, BMOVE_MAX_HEX_COLS);
    for (int32_t r = 0; r < std::clamp(st->hex_rows, 0, BMOVE_HEX_ROWS); ++r) {
        // One character in four is a letter, and the letters lie on diagonals because the row
        // number shifts the pattern.
        for (int32_t j = 0; j < cols; ++j)
            BMOVE_HEX[r][j] =
                static_cast<char>((r + j) % 4 != 0 ? '0' + rand_next() % 10 : 'A' + rand_next() % 6);
        BMOVE_HEX[r][cols] = 0;
    }
}

} // namespace

bool bmove_pick(int32_t hex_cols, int32_t* n, int32_t* b) {
    // With 9 columns the modulo below would divide by zero. With 10, n is 8 and b is 0 or 1, so
    // the piece ends before the row's last character at the latest.
    if (hex_cols <= 9) return false;
    *n = rand_next() % (hex_cols - 9) + 8;
    *b = rand_next() % (hex_cols - *n);
    return true;
}

void v_bmove_dispatch(uint8_t command, ModuleCall* call) {
    auto* row = static_cast<BmoveState*>(call->layer_state);
    switch (command) {
    case MODCMD_INIT: init(); break;
    case MODCMD_RESET: reset(); break;
    case MODCMD_TICK:
        if (row) tick(row, call->time_ms);
        break;
    case MODCMD_RENDER:
        if (row && call->frame && *call->frame) render(*call->frame, row);
        break;
    case MODCMD_SAVE:
        // Only this setting is saved; the wave, marks and sizes are running state.
        if (row) module_writef(call, "only_hex,%d", row->only_hex);
        break;
    case MODCMD_PARSE:
        if (row) {
            const ModuleLine l = module_line_split(call);
            if (l.name == "only_hex")
                row->only_hex = static_cast<uint8_t>(module_line_clamped(call, l.value, 0, 1));
            else
                module_line_unknown(call);
        }
        break;
    case MODCMD_RELEASE: release(); break;
    case MODCMD_BUILD_PANEL: build_panel(call); break;
    default: break;
    }
    call->state = &TEMPLATE;
    call->state_size = sizeof TEMPLATE;
}

} // namespace tv
