/*
 * Runs the start page of the setup: a panel with credits, a colour-cycling mode line and a key
 * hook that starts the show in a new process. Building fills and opens the panel, whose widgets
 * point at the static records here. From then on the mode line is recoloured from the show clock
 * on each request, and a key 0, 1 or 2 passes through the hook to the relaunch. A failed start
 * returns control to the open setup.
 */
#include "gui/setup/setup_main.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gui/gui_draw.h"
#include "gui/setup/setup_pages.h"
#include "os/instance_lock.h"
#include "os/process.h"

namespace tv {

Panel SETUP_MAIN{};
KeyHookWidget SETUP_MAIN_KEYS{setup_main_keys, 1};
TextWidget SETUP_MODE_LINE{{}, setup_mode_text, nullptr, nullptr, "", 0};
const uint8_t SETUP_COLOURS[8] = {0x08, 0x0A, 0x0C, 0x0F, 0x01, 0x07, 0x04, 0x0F};
// Every start goes through this pointer, so it can be replaced without changing setup_relaunch.
SetupSpawn SETUP_SPAWN = os_process_spawn;

namespace {

// The credit lines, ended by a null entry.
const char* const CREDITS[] = {
    " ",     " #06#QUELB#00# - music by #02#ZU K LORA#00# - image by #01#MORVAX ",
    " ",     " ",
    " ",     "                                 #05#SHOWCASE 2025",
    " ",     "",
    nullptr,
};
// Leaves out the null entry: 9 - 1 = 8 lines.
constexpr int32_t CREDIT_COUNT = sizeof CREDITS / sizeof CREDITS[0] - 1;
LabelWidget CREDIT_LABELS[CREDIT_COUNT];

const char* const MODE_LINE = "[0]--( WINDOWED  |  [1]-( FULLSCREEN";

} // namespace

uint32_t setup_cycle_start(int32_t time_ms) {
    // Negating as unsigned keeps even the smallest int32_t defined: -3 gives 3, INT32_MIN gives 0
    // after the modulo.
    const uint32_t magnitude =
        time_ms < 0 ? 0u - static_cast<uint32_t>(time_ms) : static_cast<uint32_t>(time_ms);
    return magnitude % 8;
}

// Appends without clearing out. With start 3, "[0]" becomes "#0f#[#01#0#07#]".
void setup_colour_text(const char* text, uint32_t start, std::string* out) {
    char cell[8];
    for (uint32_t j = 0; text[j]; ++j) {
        std::snprintf(cell, sizeof cell, "#%02x#%c", SETUP_COLOURS[(start + j) % 8], text[j]);
        *out += cell;
    }
}

const char* setup_mode_text(void*, char*) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string line;
    line.clear();
    setup_colour_text(MODE_LINE, setup_cycle_start(SHOW_TIME_MS.load()), &line);
    return line.c_str();
}

int32_t setup_relaunch(const char* parameter) {
    // The new process must find the instance lock free.
    instance_lock_release();
    std::string error;
    const std::vector<std::string> argv = {"tarvelin", parameter ? parameter : ""};
    const int pid = SETUP_SPAWN(PROGRAM_PATH.c_str(), argv, &error);
    if (pid >= 0) {
        log("> setup < started the show with \"%s\"", argv[1].c_str());
        return 0;
    }
    log("!! error starting the show with \"%s\": %s !!", argv[1].c_str(), error.c_str());
    // Reached only after a failed start. If the lock is gone too, this is merely logged and the
    // result is still -1.
    if (instance_lock_take(INSTANCE_NAME) != INSTANCE_TAKEN)
        log("> setup < the instance lock could not be taken again");
    return -1;
}

void setup_main_keys(uint8_t, KeyHookWidget*) {
    // Keys count only while no widget holds the pointer.
    if (GUI_CAPTURE.held || GUI_MOUSE.mode != GUI_IN_KEY) return;
    const uint8_t key = GUI_MOUSE.key;
    if (key != '0' && key != '1' && key != '2') return;
    SETUP_CONFIRMED = 0;
    SETUP_ACTION = 3;
    QUIT_STATE = 2;
    const char digit[2] = {static_cast<char>(key), 0};
    if (setup_relaunch(digit) != 0) {
        // Nothing started: the setup stays open so that another choice can be made.
        SETUP_ACTION = 0;
        QUIT_STATE = 0;
    }
}

void setup_main_build(uint8_t) {
    panel_init(&SETUP_MAIN, "SETUP MAIN", 0, 0, 32, 32);
    panel_register(&SETUP_MAIN);
    panel_add_widget(&SETUP_MAIN, 0, 0, &SETUP_MAIN_KEYS, WK_KEY_HOOK);
    for (int32_t i = 0; i < CREDIT_COUNT; ++i) {
        CREDIT_LABELS[i].text = CREDITS[i];
        // Labels take rows 1 to 8; the mode line below shares row 4 with the blank CREDITS[3].
        panel_add_widget(&SETUP_MAIN, 1, 1 + i, &CREDIT_LABELS[i], WK_LABEL);
    }
    panel_add_widget(&SETUP_MAIN, 2, 4, &SETUP_MODE_LINE, WK_TEXT);
    setup_pages_load();
    panel_open(&SETUP_MAIN);
}

void setup_release() {
    setup_pages_release();
    // Frees the title and nodes only; the static widget records stay usable.
    panel_release(&SETUP_MAIN);
}

} // namespace tv
