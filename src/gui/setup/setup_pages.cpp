/*
 * Carries the setup's pages, MIDI monitor and exit prompt through widget records and their
 * callbacks. A tab selection reaches setup_page_switch, which opens the page's panel and arms
 * SETUP_PAGE_FRAME, whose callbacks read SETUP_PAGE to choose what they draw. SETUP_MIDI is
 * shared: setup_midi_names adds key names and asks for a redraw, and setup_midi_page shows the
 * messages and tries the learning. setup_main_text is more than a text source, since its calls
 * also advance the reconnect counter or the exit action; setup_service acts on that counter, so
 * both have to run.
 */
#include "gui/setup/setup_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/picture_file.h"
#include "gfx/picture_ops.h"
#include "gui/gui_cells.h"
#include "gui/gui_draw.h"
#include "gui/gui_hooks.h"
#include "gui/setup/config_schema.h"
#include "gui/setup/setup_main.h"
#include "os/time.h"

namespace tv {

uint8_t SETUP_ACTION = 0;
int32_t SETUP_ACTION_TIME = 0;
uint8_t SETUP_CONFIRMED = 0;
uint8_t SETUP_PAGE = 0;
// Zero when idle. Any other value is a step count: setup_main_text adds one per call, and
// setup_service acts at 5, 15 and 20, the last of which returns it to 0.
uint8_t SETUP_MIDI_RECONNECT = 0;

const char* const SETUP_TABS_NAME = "tarvelin\\gui\\setup_tabs.tga";
Picture SETUP_TABS_PICTURE{};
Panel SETUP_PAGES[SETUP_PAGE_COUNT]{};
uint8_t SETUP_FRAME_REPAINT = 1;
SetupPageItem SETUP_PAGE_ITEMS[SETUP_PAGE_COUNT][SETUP_PAGE_ITEMS_MAX]{};
int32_t SETUP_PAGE_ITEM_COUNT[SETUP_PAGE_COUNT]{};
SetupMidiMonitor SETUP_MIDI{};

namespace {

const PicsEntry TAB_ENTRIES[SETUP_PAGE_COUNT] = {
    {0, 0, 45, 7, ""}, {50, 0, 105, 7, ""}, {110, 0, 179, 7, ""}, {184, 0, 244, 7, ""}, {261, 0, 310, 7, ""},
};

// The entry's index plus one becomes SETUP_ACTION, so this order has to match ACTION_TEXTS from
// its second element on.
const ListEntry ACTION_ENTRIES[3] = {
    {0, 0, "#09#~175~save~181~&~181~exit~134~", ""},
    {16, 0, "#09#~175~save~181~&~181~run~134~", ""},
    {31, 0, "#09#~175~lose~181~&~181~exit~134~", ""},
};

const BoxEntry DISPLAY_NAMES[3] = {{"<none>", ""}, {"#0a#~183~~182~#00#gui#0a#~182~", ""}, {"output", ""}};

const uint8_t PAGE_BACKGROUND[3] = {0x10, 0x10, 0x18};
const uint8_t ITEM_COLOUR[3] = {0x70, 0x70, 0x80};
const uint8_t MIDI_HEADER[3] = {0x30, 0x30, 0x40};
const uint8_t MIDI_BODY[3] = {0x08, 0x08, 0x10};
const uint8_t MIDI_COLUMNS[3] = {0x50, 0x50, 0x60};
const uint8_t TINT_CONTROLLER[3] = {0xFF, 0xA0, 0x00};
const uint8_t TINT_VALUE[3] = {0xA0, 0xE0, 0xFF};
const uint8_t TINT_CHANNEL[3] = {0xA0, 0xFF, 0xCD};
const uint8_t TINT_TEXT[3] = {0xD0, 0xD0, 0xD0};

constexpr int32_t MIDI_PAGE_X = 728, MIDI_PAGE_Y = 72;
constexpr int32_t MIDI_LINE_STEP = 7;
constexpr int32_t MIDI_TEXT_FONT = 1; // the 6 x 6 bitmap font
constexpr int32_t REPORT_LAST_ROW = 70;
constexpr uint32_t REPORT_FRAME_FG = 0xFFA000;

Picture MIDI_TEXT{}; // one 208 x 6 line of the MIDI page
int32_t MIDI_DRAWN_DEVICES = -1;
int32_t MIDI_NAMED_COUNTER = -1;
uint8_t REPORT_BLANKED = 0;

const char* const ANSWER_FRAMES[14] = {"(  Y)", "( Y/)", "(Y/N)", "(/N )", "(N  )", "(   )", "(Y  )",
                                       "( / )", "(  N)", "(   )", "(Y/N)", "(   )", "(Y/N)", "(   )"};
// Indexed by SETUP_ACTION. The three prompts are padded to 24 characters so that the 5-character
// answer frame stays in one place whichever action is up.
const char* const ACTION_TEXTS[4] = {"", "    SAVE CONFIG & EXIT? ", "SAVE CONFIG & RUN TARV? ",
                                     " FORGET CHANGES & EXIT? "};

// Draws one line of the MIDI page's small text at (x, y).
void midi_text(int32_t x, int32_t y, const uint8_t* tint, const char* text) {
    if (!MIDI_TEXT.pixels && !gfx_pic_alloc8(&MIDI_TEXT, 208, 6)) return;
    // One picture serves every text, so the letters of the previous one must go first.
    std::memset(MIDI_TEXT.pixels, 0, 208 * 6);
    font_printf_pic(&MIDI_TEXT, 255, 0, 0, MIDI_TEXT_FONT, "%s", text);
    gui_blit8_tint(x, y, 208, 6, &MIDI_TEXT, 0, 0, tint);
}

inline int32_t page_pattern(int32_t page) {
    return page < SETUP_REPORT_PAGE ? 11 + page : 15;
}

} // namespace

PicsWidget SETUP_TABS{SETUP_PAGE_COUNT, 0, 0, &SETUP_TABS_PICTURE, 8, 0, setup_page_switch, 0, TAB_ENTRIES};
CustomWidget SETUP_PAGE_FRAME{0, setup_page_frame, setup_report_page, nullptr, 0};
CustomWidget SETUP_MIDI_FRAME{0, setup_midi_page, setup_clear_strip, nullptr, 0};
CallbackWidget SETUP_MIDI_NAMES{1u << WIDGET_UPDATE, setup_midi_names};
TextWidget SETUP_MAIN_TEXT{{}, setup_main_text, nullptr, nullptr, "", 0};
TextRowWidget SETUP_ACTION_ROW{3, setup_choose_action, ACTION_ENTRIES};
BoxWidget SETUP_DISPLAY_PRIMARY{3, nullptr, -1, DISPLAY_NAMES};
BoxWidget SETUP_DISPLAY_SECONDARY{3, nullptr, -1, DISPLAY_NAMES};
CallbackWidget SETUP_SERVICE{1u << WIDGET_UPDATE, setup_service};

void setup_page_switch(int32_t page) {
    if (page < 0 || page >= SETUP_PAGE_COUNT || page == SETUP_PAGE) return;
    if (page == SETUP_REPORT_PAGE) {
        config_error_report();
        REPORT_BLANKED = 0;
    }
    SETUP_PAGE = static_cast<uint8_t>(page);
    for (int32_t p = 0; p < SETUP_PAGE_COUNT; ++p)
        if (p != page) panel_close(&SETUP_PAGES[p]);
    panel_open(&SETUP_PAGES[page]);
    // The frame has to draw at least twice: one call only fills the background, the next adds the
    // borders. The paint countdown is for setup_report_page, which clears the cells when another
    // page is shown.
    SETUP_FRAME_REPAINT = 1;
    SETUP_PAGE_FRAME.draw_countdown = GUI_REDRAW_FRAMES;
    SETUP_PAGE_FRAME.paint_countdown = GUI_REDRAW_FRAMES;
}

void setup_page_frame(int32_t x, int32_t y, CustomWidget*) {
    if (SETUP_FRAME_REPAINT) {
        // The fill runs 2 pixels under the right and bottom borders (4 + 952 = 956, the right
        // border begins at 954), so the borders must be drawn after it.
        gui_fill_rect(x + 4, y + 4, 952, 568, PAGE_BACKGROUND);
        SETUP_FRAME_REPAINT = 0;
        return;
    }
    const int32_t page = SETUP_PAGE, pattern = page_pattern(page);
    gui_fill_pattern(x, y, 958, 4, pattern);
    gui_fill_pattern(x, y + 570, 958, 4, pattern);
    gui_fill_pattern(x, y, 4, 574, pattern);
    gui_fill_pattern(x + 954, y, 4, 574, pattern);
    if (page < 2) {
        gui_fill_pattern(x + 478, y, 4, 574, pattern);
    } else if (page < SETUP_REPORT_PAGE) {
        gui_fill_pattern(x + 358, y, 4, 574, pattern);
        gui_fill_pattern(x + 718, y, 4, 574, pattern);
    }
    const int32_t n = std::min(SETUP_PAGE_ITEM_COUNT[page], SETUP_PAGE_ITEMS_MAX);
    for (int32_t i = 0; i < n; ++i) {
        const SetupPageItem& it = SETUP_PAGE_ITEMS[page][i];
        if (it.picture && it.picture->pixels) gui_blit8(x + it.x, y + it.y - 6, -1, -1, it.picture, 0, 0);
        gui_dotted_rect(x + it.x, y + it.y, it.w, it.h, 2, ITEM_COLOUR);
        for (int32_t d = 0; d < std::min(it.dividers, 8); ++d)
            gui_dotted_line(x + it.x, y + it.y + it.divider_y[d], x + it.x + it.w - 1,
                            y + it.y + it.divider_y[d], 2, ITEM_COLOUR);
    }
}

// The box grows upward from a fixed bottom row: 3 rows cover 68 to 70, and the full 71 begin at
// row 0.
void setup_report_frame(int32_t cx, int32_t cy, int32_t rows) {
    rows = std::clamp(rows, 0, REPORT_LAST_ROW + 1);
    gui_cells_set_fg(13, REPORT_FRAME_FG);
    const int32_t top = REPORT_LAST_ROW + 1 - rows;
    for (int32_t r = top; r <= REPORT_LAST_ROW; ++r) {
        gui_cells_print(cx + 1, cy + r, "#F7# ~147~| ");
        gui_cells_print(cx + 115, cy + r, "#F7# |~147~ ");
    }
    if (rows > 0) gui_cells_fill(cx + 5, cy + top, 110, rows, ' ', 0xF7);
}

void setup_report_text(int32_t cx, int32_t cy, int32_t rows) {
    rows = std::clamp(rows, 0, REPORT_LAST_ROW + 1);
    const int32_t top = REPORT_LAST_ROW + 1 - rows;
    size_t start = 0;
    for (int32_t line = 0; line < 70 && start <= CONFIG_REPORT.size(); ++line) {
        size_t end = CONFIG_REPORT.find('\n', start);
        if (end == std::string::npos) end = CONFIG_REPORT.size();
        const int32_t row = top + line;
        if (row > REPORT_LAST_ROW) break;
        gui_cells_print(cx + 4, cy + row, "#F7# %s", CONFIG_REPORT.substr(start, end - start).c_str());
        if (end == CONFIG_REPORT.size()) break;
        start = end + 1;
    }
}

void setup_report_page(int32_t cx, int32_t cy, CustomWidget* record) {
    if (SETUP_PAGE != SETUP_REPORT_PAGE) {
        gui_cells_fill(cx, cy, 120, 72, ' ', 0);
        return;
    }
    if (!REPORT_BLANKED) {
        gui_cells_fill(cx, cy, 120, 72, ' ', 0);
        REPORT_BLANKED = 1;
    }
    // One more row opens every 40 ms: 0 ms gives 1, 100 ms gives 3, 2799 ms gives 70, and from
    // 2800 ms on all 71 are open. A negative elapsed time also shows the whole box.
    const int32_t elapsed = SHOW_TIME_MS.load() - CONFIG_REPORT_TIME;
    if (elapsed >= 0 && elapsed < SETUP_REPORT_UNROLL_MS) {
        CONFIG_REPORT_ROWS = elapsed / 40 + 1;
        // Rearmed during the unroll, or painting could stop with the box half open.
        if (record) record->paint_countdown = GUI_REDRAW_FRAMES;
    } else {
        CONFIG_REPORT_ROWS = SETUP_REPORT_UNROLL_MS / 40 + 1;
    }
    // The frame fills the box with blanks, so the text has to follow it.
    setup_report_frame(cx, cy, CONFIG_REPORT_ROWS);
    setup_report_text(cx, cy, CONFIG_REPORT_ROWS);
}

// One other controller among the six newest messages, or a stamp at or before the reference,
// leaves learning on, and a later draw of the MIDI page tries again. Success switches learning
// off, so further messages cannot reassign the row.
bool setup_midi_learn() {
    SetupMidiMonitor& m = SETUP_MIDI;
    if (!m.learning || m.count <= 6 || !m.learn_key) return false;
    const uint8_t controller = m.messages[0].controller;
    for (int32_t i = 0; i < 6; ++i)
        if (m.messages[i].controller != controller || m.messages[i].stamp <= m.learn_reference) return false;
    m.learn_key->value = controller;
    m.learn_key->enabled = 1;
    m.learning = 0;
    return true;
}

void setup_midi_page(int32_t x, int32_t y, CustomWidget*) {
    // Draws at this one position only; a panel that places the widget elsewhere has to change the
    // constants too.
    if (x != MIDI_PAGE_X || y != MIDI_PAGE_Y) return;
    SetupMidiMonitor& m = SETUP_MIDI;
    if (m.devices != MIDI_DRAWN_DEVICES) {
        gui_fill_rect(x, y, 223, 8, MIDI_HEADER);
        gui_fill_rect(x, y + 8, 223, 520, MIDI_BODY);
        MIDI_DRAWN_DEVICES = m.devices;
    }
    if (m.devices <= 0) {
        midi_text(x + 4, y + 12, TINT_TEXT, "NO MIDI DEVICE FOUND - PLUG YOUR");
        midi_text(x + 4, y + 12 + MIDI_LINE_STEP, TINT_TEXT, "MIDI CONTROLLER & PRESS KEY 'M'");
        midi_text(x + 4, y + 12 + 2 * MIDI_LINE_STEP, TINT_TEXT, "TO RECONNENT MIDI DEVICE(S).");
        return;
    }
    midi_text(x + 1, y + 1, TINT_TEXT, "CC   DATA DV  TRANSLATION");
    setup_midi_learn();
    // The limit is 64 lines: 512 / 7 gives room for 73, but the monitor holds 64.
    const int32_t lines = std::min(m.count, std::min(SETUP_MIDI_MONITOR_MAX, 512 / MIDI_LINE_STEP));
    for (int32_t i = 0; i < lines; ++i) {
        const SetupMidiMessage& msg = m.messages[i];
        const int32_t ly = y + 10 + i * MIDI_LINE_STEP;
        char text[16];
        std::snprintf(text, sizeof text, "%02X", msg.controller);
        midi_text(x + 1, ly, TINT_CONTROLLER, text);
        std::snprintf(text, sizeof text, "%02X", msg.value);
        midi_text(x + 31, ly, TINT_VALUE, text);
        std::snprintf(text, sizeof text, "%01X", msg.channel & 15);
        midi_text(x + 61, ly, TINT_CHANNEL, text);
        if (msg.key)
            midi_text(x + 73, ly, TINT_TEXT, msg.key);
        else
            gui_fill_rect(x + 73, ly, 140, 6, MIDI_HEADER);
    }
    const int32_t bottom = y + 8 + 519;
    for (int32_t cx : {x + 28, x + 58, x + 70}) gui_dotted_line(cx, y + 8, cx, bottom, 2, MIDI_COLUMNS);
}

void setup_clear_strip(int32_t cx, int32_t cy, CustomWidget*) {
    gui_cells_clear(cx, cy, 20, 74);
}

// Does its work only when the counter of seen messages has changed. CONFIG_MIDI_MIXER is searched
// first and the first enabled row with the controller wins; a message that already has its name is
// left alone.
void setup_midi_names(uint8_t) {
    SetupMidiMonitor& m = SETUP_MIDI;
    if (m.devices <= 0 || m.counter == MIDI_NAMED_COUNTER) return;
    MIDI_NAMED_COUNTER = m.counter;
    SETUP_MIDI_FRAME.draw_countdown = GUI_REDRAW_FRAMES;
    for (int32_t i = 0; i < std::min(m.count, SETUP_MIDI_MONITOR_MAX); ++i) {
        SetupMidiMessage& msg = m.messages[i];
        if (msg.key) continue;
        for (ConfigKeyDesc* table : {CONFIG_MIDI_MIXER, CONFIG_MIDI_OTHER})
            for (ConfigKeyDesc* d = table; d->key && !msg.key; ++d)
                if ((d->type == CFG_MIDI_CONTROLLER || d->type == CFG_MIDI_BUTTON) && d->enabled &&
                    d->value == msg.controller)
                    msg.key = d->key;
    }
}

// Returns a static string that the next call overwrites; scratch stays unused. The coloured prompt
// takes 24 x 5 + 5 x 8 = 160 bytes, well inside the widget's 512.
const char* setup_main_text(void*, char*) {
    static std::string text;
    text.clear();
    // While a reconnect runs, the exit action is neither timed out nor carried out. The counter
    // stops at 255 instead of wrapping to 0, which would mean idle.
    if (SETUP_MIDI_RECONNECT) {
        if (SETUP_MIDI_RECONNECT < 255) ++SETUP_MIDI_RECONNECT;
        if (SETUP_MIDI_RECONNECT < 10) {
            text = "#08#>RECONNECTING MIDI DEVICE(S)<";
        } else if (SETUP_MIDI.devices <= 0) {
            text = "#04# !! NO MIDI DEVICE FOUND !!  ";
        } else {
            char line[64];
            std::snprintf(line, sizeof line, "     #01#%d MIDI DEVICE%s FOUND     ", SETUP_MIDI.devices,
                          SETUP_MIDI.devices == 1 ? "" : "S");
            text = line;
        }
        return text.c_str();
    }
    const int32_t now = SHOW_TIME_MS.load();
    if (SETUP_ACTION && now - SETUP_ACTION_TIME > SETUP_ACTION_TIMEOUT_MS) SETUP_ACTION = 0;
    // A quit state of 1 becomes action 3. The test for 3 keeps its start time from being renewed
    // at each call; as long as the state stays 1, a timed-out prompt comes back in the same call.
    if (QUIT_STATE.load() == 1 && SETUP_ACTION != 3) {
        SETUP_ACTION = 3;
        SETUP_ACTION_TIME = now;
    }
    if (SETUP_CONFIRMED && SETUP_ACTION) {
        if (SETUP_ACTION == 1 || SETUP_ACTION == 2) config_save();
        QUIT_STATE = 2;
        if (SETUP_ACTION == 2) setup_relaunch(CONFIG_NAME.c_str());
    }
    if (!SETUP_ACTION || SETUP_ACTION > 3) {
        // 24 prompt characters plus 5 of the answer, so the blanks cover the whole line.
        text.assign(29, ' ');
        return text.c_str();
    }
    const uint32_t start = setup_cycle_start(now);
    const char* prompt = ACTION_TEXTS[SETUP_ACTION];
    setup_colour_text(prompt, start, &text);
    // The magnitude is taken in unsigned arithmetic, as negating the lowest int32_t would
    // overflow. At 3000 ms, 3000 / 200 = 15 and 15 % 14 = 1 pick the second frame.
    const uint32_t t = now < 0 ? 0u - static_cast<uint32_t>(now) : static_cast<uint32_t>(now);
    const char* frame = ANSWER_FRAMES[(t / 200) % 14];
    const uint32_t offset = static_cast<uint32_t>(std::strlen(prompt));
    for (uint32_t j = 0; frame[j]; ++j) {
        char cell[16];
        // The answer continues the prompt's colour cycle: with start 3 its first character takes
        // index (3 + 24) % 8 = 3. Characters go out as decimal codes, 'Y' as ~89~.
        std::snprintf(cell, sizeof cell, "#%02x#~%d~", SETUP_COLOURS[(start + offset + j) % 8],
                      static_cast<unsigned char>(frame[j]));
        text += cell;
    }
    return text.c_str();
}

// A pending action blocks further choices. Clearing SETUP_CONFIRMED keeps an earlier answer from
// carrying out the new action at once.
void setup_choose_action(int32_t entry) {
    if (SETUP_ACTION || entry < 0 || entry > 2) return;
    SETUP_ACTION = static_cast<uint8_t>(entry + 1);
    SETUP_ACTION_TIME = SHOW_TIME_MS.load();
    SETUP_CONFIRMED = 0;
}

void setup_service(uint8_t) {
    switch (SETUP_MIDI_RECONNECT) {
    // The blocking calls wait for step 5, after setup_main_text has handed out the reconnecting
    // text a few times.
    case 5:
        GUI_HOOKS.midi_close_all();
        if (SETUP_PAGE == 2 || SETUP_PAGE == 3) SETUP_MIDI_FRAME.draw_countdown = GUI_REDRAW_FRAMES;
        os_sleep_ms(1000);
        break;
    case 15: os_sleep_ms(2000); break;
    case 20: SETUP_MIDI_RECONNECT = 0; break;
    default: break;
    }
}

// Does nothing once the pixels are there. The tab widget expects a 32-bit picture, so other kinds
// are converted after a good load.
void setup_pages_load() {
    if (!SETUP_TABS_PICTURE.pixels &&
        file_load_picture(file_dat_name(FileOrigin{"setup"}, SETUP_TABS_NAME), &SETUP_TABS_PICTURE) == 0 &&
        SETUP_TABS_PICTURE.kind != PIC_32)
        gfx_pic_to32(&SETUP_TABS_PICTURE);
}

void setup_pages_release() {
    gfx_pic_free(&SETUP_TABS_PICTURE);
    gfx_pic_free(&MIDI_TEXT);
    for (Panel& p : SETUP_PAGES) panel_release(&p);
}

} // namespace tv
