// The information panel: five tabs over a 148 x 35 window that shows the output's colour scope, the
// recorded events around the show time, the newest log lines or the MIDI monitor.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/config.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/show_time.h"
#include "control/event.h"
#include "control/midi_inputs.h"
#include "control/midi_monitor.h"
#include "gfx/bitmap_font.h"
#include "gfx/histogram.h"
#include "gfx/picture_ops.h"
#include "gui/gui_draw.h"
#include "gui_live/live_layout.h"
#include "gui_live/live_pictures.h"
#include "gui_live/live_screen.h"

namespace tv {

namespace {

constexpr int32_t WINDOW_W = 148, WINDOW_H = 35, PICTURE_W = 152;
constexpr int32_t SCOPE_ROWS = 34, TEXT_LINES = 5, TEXT_INK = 200;

int32_t INFO_TAB = 0;
// The newest entry the text tab showed (an event, a log cell), so that it is drawn again only when
// something was added; null after a tab change.
const void* WATCHED = nullptr;
Picture SCOPE{}, TEXT{};
int32_t HISTOGRAM[HISTOGRAM_BINS];
uint8_t COLUMN_BIN[WINDOW_W];
uint8_t INTENSITY[SCOPE_ROWS][SCOPE_ROWS];
uint32_t WATCHED_MIDI = 0; // the MIDI monitor's message count the tab showed

const PicsEntry TAB_ENTRIES[5] = {{0, 0, 32, 6, "colour scope of the output"},
                                  {35, 0, 75, 6, "empty window"},
                                  {79, 0, 109, 6, "recorded events"},
                                  {113, 0, 128, 6, "log lines"},
                                  {132, 0, 151, 6, "MIDI monitor"}};

void tab_select(int32_t tab);
PicsWidget TABS{5, 0, 4, &LIVE_PICS.info_tabs, 7, 0, tab_select, 0, TAB_ENTRIES};

void frame_draw(int32_t x, int32_t y, CustomWidget*) {
    static const uint8_t COLOURS[5][3] = {
        {226, 208, 8}, {101, 138, 0}, {8, 141, 226}, {216, 122, 0}, {182, 23, 105}};
    static const uint8_t WHITE[3] = {255, 255, 255};
    gui_rect(x, y + 4, PICTURE_W, 44, INFO_TAB >= 0 && INFO_TAB < 5 ? COLOURS[INFO_TAB] : WHITE);
    for (const int32_t dx : {32, 76, 110, 129}) gui_blit(x + dx, y + 4, 3, 7, &LIVE_PICS.info_tabs, dx, 7);
}
CustomWidget FRAME{0, frame_draw, nullptr, nullptr, 0};

// Bars of the three histograms up from the window's bottom, each colour in its own channel.
void scope_fill() {
    if (!OUTPUT_FRAME) return;
    gfx_histogram(HISTOGRAM, OUTPUT_FRAME);
    gfx_histogram_scale(HISTOGRAM, SCOPE_ROWS - 1);
    uint32_t* out = SCOPE.pixels32();
    for (int32_t r = 0; r < SCOPE_ROWS; ++r)
        for (int32_t c = 0; c < WINDOW_W; ++c) {
            const auto level = [&](int32_t colour) {
                const int32_t n = std::clamp(HISTOGRAM[colour * 256 + COLUMN_BIN[c]], 0, SCOPE_ROWS - 1);
                return uint32_t{INTENSITY[r][n]};
            };
            // The histogram holds blue, then green, then red.
            out[r * PICTURE_W + c] = level(2) << 16 | level(1) << 8 | level(0);
        }
}

void text_line(int32_t line, const char* text) {
    font_printf_pic(&TEXT, TEXT_INK, 0, 28 - 7 * line, 0, "%s", text);
}

void events_fill() {
    if (!EVENT_RECORDING || config_has("norecord")) {
        font_printf_pic(&TEXT, TEXT_INK, 40, 20, 0, "RECORD DISABLED");
        return;
    }
    // From the newest event back to the last one that is due by the show time, then older ones upward.
    const int32_t now = SHOW_TIME_MS.load();
    const Event* e = EVENT_HEAD == EVENT_FIRST ? nullptr : EVENT_HEAD->next;
    while (e && e != EVENT_FIRST && e->time_ms > now) e = e->next;
    WATCHED = EVENT_HEAD == EVENT_FIRST ? nullptr : EVENT_HEAD->next;
    for (int32_t line = 0; line < TEXT_LINES && e && e->key; ++line, e = e->next) {
        char text[64];
        if (e->value)
            std::snprintf(text, sizeof text, "%d,%s,%s", e->time_ms, e->key, e->value);
        else
            std::snprintf(text, sizeof text, "%d,%s", e->time_ms, e->key);
        text_line(line, text);
        if (e == EVENT_FIRST) break;
    }
}

void log_fill() {
    std::lock_guard<std::mutex> lock(LOG_LOCK);
    const LogCell* cell = LOG_TAIL ? LOG_TAIL->prev : nullptr;
    WATCHED = cell;
    for (int32_t line = 0; line < TEXT_LINES && cell && cell->text; ++line, cell = cell->prev)
        text_line(line, cell->text);
}

void midi_fill() {
    if (!MIDI_ON) {
        font_printf_pic(&TEXT, TEXT_INK, 40, 20, 0, "NO MIDI PRESENT");
        return;
    }
    WATCHED_MIDI = MIDI_MONITOR.count;
    for (int32_t line = 0; line < TEXT_LINES; ++line)
        if (const char* text = midi_monitor_line(line)) text_line(line, text);
}

void contents_draw(int32_t x, int32_t y, CustomWidget*) {
    if (INFO_TAB == 0) {
        if (!SCOPE.pixels) return;
        std::memset(SCOPE.pixels, 0, size_t(PICTURE_W) * WINDOW_H * 4);
        scope_fill();
        gui_blit(x + 2, y + 12, WINDOW_W, WINDOW_H, &SCOPE, 0, 0);
        return;
    }
    if (!TEXT.pixels) return;
    std::memset(TEXT.pixels, 0, size_t(PICTURE_W) * WINDOW_H);
    if (INFO_TAB == 2) events_fill();
    if (INFO_TAB == 3) log_fill();
    if (INFO_TAB == 4) midi_fill();
    gui_blit8(x + 2, y + 12, WINDOW_W, WINDOW_H, &TEXT, 0, 0);
}
CustomWidget CONTENTS{0, contents_draw, nullptr, nullptr, 0};

void tab_select(int32_t tab) {
    INFO_TAB = std::clamp(tab, 0, 4);
    FRAME.draw_countdown = CONTENTS.draw_countdown = GUI_REDRAW_FRAMES;
    WATCHED = nullptr;
}

// The newest entry of the list the tab shows.
const void* newest_entry() {
    if (INFO_TAB == 2) return EVENT_HEAD == EVENT_FIRST ? nullptr : EVENT_HEAD->next;
    if (INFO_TAB == 3) {
        std::lock_guard<std::mutex> lock(LOG_LOCK);
        return LOG_TAIL ? LOG_TAIL->prev : nullptr;
    }
    return nullptr;
}

void change_watch(uint8_t) {
    if (INFO_TAB == 0 || ((INFO_TAB == 2 || INFO_TAB == 3) && newest_entry() != WATCHED) ||
        (INFO_TAB == 4 && MIDI_MONITOR.count != WATCHED_MIDI))
        CONTENTS.draw_countdown = GUI_REDRAW_FRAMES;
}
CallbackWidget WATCH{1u << WIDGET_UPDATE, change_watch};

const WidgetLayoutEntry INFO_LIST[] = {
    {WK_CALLBACK, 0, 0, &WATCH}, {WK_CUSTOM, 0, 0, &FRAME},        {WK_CUSTOM, 0, 0, &CONTENTS},
    {WK_PICS, 0, 0, &TABS},      {LAYOUT_END_KIND, 0, 0, nullptr},
};

} // namespace

void live_info_build() {
    INFO_TAB = 0;
    TABS.selected = 0;
    WATCHED = nullptr;
    FRAME.draw_countdown = CONTENTS.draw_countdown = 0;
    gfx_pic_alloc(&SCOPE, PICTURE_W, WINDOW_H);
    gfx_pic_alloc8(&TEXT, PICTURE_W, WINDOW_H);
    for (int32_t c = 0; c < WINDOW_W; ++c) COLUMN_BIN[c] = static_cast<uint8_t>(c * 256 / WINDOW_W);
    // Row r of the bars is lit where the scaled count reaches it from the bottom, brighter lower down.
    for (int32_t r = 0; r < SCOPE_ROWS; ++r)
        for (int32_t n = 0; n < SCOPE_ROWS; ++n)
            INTENSITY[r][n] = n >= SCOPE_ROWS - 1 - r && n > 0 ? static_cast<uint8_t>(150 + r * 3) : 0;
    live_panel_build(&LIVE_INFO, "LIVE INFO", LIVE_INFO_X, LIVE_INFO_Y, 19, 6, INFO_LIST);
}

void live_info_release() {
    gfx_pic_free(&SCOPE);
    gfx_pic_free(&TEXT);
    WATCHED_MIDI = 0;
}

int32_t live_info_tab() {
    return INFO_TAB;
}

} // namespace tv
