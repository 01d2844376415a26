// The setup screen: the panel "SETUP MAIN" with the show's credits and a colour-cycling line that
// offers the display modes. The keys '0', '1' and '2' start the program again with that digit as its
// argument (a windowed show, the primary display, the secondary display) and end the setup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/panel.h"
#include "gui/widgets.h"

namespace tv {

extern Panel SETUP_MAIN;
extern KeyHookWidget SETUP_MAIN_KEYS;
extern TextWidget SETUP_MODE_LINE;

// The colour cycle of the setup's texts.
extern const uint8_t SETUP_COLOURS[8];

// How the setup starts a program: its path and argument vector; the process id, or -1 with the
// reason in error. The platform's spawn unless a test puts its own here.
using SetupSpawn = int (*)(const char* path, const std::vector<std::string>& argv, std::string* error);
extern SetupSpawn SETUP_SPAWN;

void setup_main_build(uint8_t setup);
void setup_main_keys(uint8_t msg, KeyHookWidget* record);
const char* setup_mode_text(void* arg, char* scratch);
// Writes text into out with every character in the colour cycle from start ("#%02x#%c" each).
void setup_colour_text(const char* text, uint32_t start, std::string* out);
// The cycle's start for the show time: |time| mod 8.
uint32_t setup_cycle_start(int32_t time_ms);

// Gives up the single-instance lock and starts the program with the parameter. On failure the lock
// is taken again and the failure logged; 0 when the program started.
int32_t setup_relaunch(const char* parameter);

// Releases the setup's panels and pictures.
void setup_release();

} // namespace tv
