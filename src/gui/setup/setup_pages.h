// The larger setup: five pages under a tab strip (general settings, sources, mixer MIDI, other
// MIDI, the configuration error report), the MIDI monitor with controller learning, the main text
// with the exit action and its prompt, the exit-action row and the display choosers. These records
// and painters are complete; the panels that would place them are not part of the setup screen.
#pragma once

#include <cstdint>

#include "gfx/picture.h"
#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

struct ConfigKeyDesc;

// Exit action: 0 none, 1 save the configuration and exit, 2 save it and run the show, 3 forget the
// changes and exit.
extern uint8_t SETUP_ACTION;
extern int32_t SETUP_ACTION_TIME;
extern uint8_t SETUP_CONFIRMED;
extern uint8_t SETUP_PAGE;
extern uint8_t SETUP_MIDI_RECONNECT;
constexpr int32_t SETUP_ACTION_TIMEOUT_MS = 10000;
constexpr int32_t SETUP_PAGE_COUNT = 5;
constexpr int32_t SETUP_REPORT_PAGE = 4;
constexpr int32_t SETUP_REPORT_UNROLL_MS = 2800;

extern const char* const SETUP_TABS_NAME; // "tarvelin\gui\setup_tabs.tga"
extern Picture SETUP_TABS_PICTURE;
extern PicsWidget SETUP_TABS;
extern Panel SETUP_PAGES[SETUP_PAGE_COUNT];
extern uint8_t SETUP_FRAME_REPAINT;
extern CustomWidget SETUP_PAGE_FRAME; // draw: setup_page_frame, paint: setup_report_page
extern CustomWidget SETUP_MIDI_FRAME; // draw: setup_midi_page, paint: setup_clear_strip
extern CallbackWidget SETUP_MIDI_NAMES;
extern TextWidget SETUP_MAIN_TEXT;
extern TextRowWidget SETUP_ACTION_ROW;
extern BoxWidget SETUP_DISPLAY_PRIMARY;
extern BoxWidget SETUP_DISPLAY_SECONDARY;
extern CallbackWidget SETUP_SERVICE;

// One item of a page: a picture, a dotted box and dotted dividers.
struct SetupPageItem {
    int32_t x, y, w, h;
    const Picture* picture;
    int32_t dividers;
    int32_t divider_y[8];
};
constexpr int32_t SETUP_PAGE_ITEMS_MAX = 32;
extern SetupPageItem SETUP_PAGE_ITEMS[SETUP_PAGE_COUNT][SETUP_PAGE_ITEMS_MAX];
extern int32_t SETUP_PAGE_ITEM_COUNT[SETUP_PAGE_COUNT];

// The MIDI monitor the MIDI page shows, newest message first.
struct SetupMidiMessage {
    uint8_t controller, value, channel;
    int32_t stamp;
    const char* key; // the configuration key mapped to the controller, or null
};
constexpr int32_t SETUP_MIDI_MONITOR_MAX = 64;
struct SetupMidiMonitor {
    SetupMidiMessage messages[SETUP_MIDI_MONITOR_MAX];
    int32_t count;   // messages held
    int32_t counter; // messages seen
    int32_t devices;
    uint8_t learning;
    int32_t learn_reference;  // messages stamped after it count for learning
    ConfigKeyDesc* learn_key; // the row that learns its controller
};
extern SetupMidiMonitor SETUP_MIDI;

void setup_page_switch(int32_t page);
void setup_page_frame(int32_t x, int32_t y, CustomWidget* record);
void setup_report_page(int32_t cx, int32_t cy, CustomWidget* record);
void setup_report_frame(int32_t cx, int32_t cy, int32_t rows);
void setup_report_text(int32_t cx, int32_t cy, int32_t rows);
void setup_midi_page(int32_t x, int32_t y, CustomWidget* record);
void setup_clear_strip(int32_t cx, int32_t cy, CustomWidget* record);
void setup_midi_names(uint8_t msg);
// Learning: assigns the newest message's controller to the learning row when the six newest
// messages all come from it after the reference; true when it did.
bool setup_midi_learn();
const char* setup_main_text(void* arg, char* scratch);
void setup_choose_action(int32_t entry);
void setup_service(uint8_t msg);

// Loads the tab strip's picture; releases it.
void setup_pages_load();
void setup_pages_release();

} // namespace tv
