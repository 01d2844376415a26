// The Launchpad grid: an 8 x 8 pad controller with eight mode buttons on top and eight scene buttons
// on its right, played as a launcher. In each mode the pads hold what the launcher list put there
// (control scripts for the rows, combos, samples, recorded scripts); a press selects or launches its
// pad, and the pad lights show what is filled and what is selected.
//
// The grid runs on the engine thread (pad messages, random launches); the main thread redraws the
// lights when a refresh is asked for. Both go through one lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace tv {

enum LaunchpadMode : uint8_t {
    LP_MODE_SOURCES = 0,
    LP_MODE_COMBOS = 1,
    LP_MODE_SAMPLES = 3,
    LP_MODE_RECORDS1 = 4,
    LP_MODE_RECORDS2 = 5,
    LP_MODE_RECORDS3 = 6,
    LP_MODE_MIXER = 7,
};
extern uint8_t LP_MODE;

constexpr int LP_SIZE = 8;
constexpr int LP_SAMPLE_MAX = 64;
constexpr uint8_t LP_NO_CURSOR = 255;

struct LaunchpadSample {
    uint8_t playing;
    std::string name;
};

// One pad: a script (sources and records) or a sample number (samples), or nothing.
struct LaunchpadPad {
    uint8_t filled;
    std::string script;
    int32_t sample; // -1 unless the pad holds a sample
};

struct LaunchpadGrid {
    uint8_t scene[LP_SIZE];               // per mode
    uint8_t cursor_col[LP_SIZE][LP_SIZE]; // per mode and cursor slot
    uint8_t cursor_row[LP_SIZE][LP_SIZE];
    // [page][row][column]: sources on pages 0 and 1, samples and records on the page of their mode.
    LaunchpadPad pads[LP_SIZE][LP_SIZE][LP_SIZE];
    uint8_t toggles[LP_SIZE][LP_SIZE][LP_SIZE];
    std::string names[LP_SIZE][LP_SIZE][LP_SIZE];
    LaunchpadSample samples[LP_SAMPLE_MAX];
    int32_t record_count;
    int32_t sample_count;
};
extern LaunchpadGrid LP_GRID;
extern std::atomic<uint8_t> LP_REFRESH_REQUEST;

// What the pads ask to launch; each new request replaces the previous one.
struct LaunchRequest {
    uint8_t pending;
    int32_t row;        // source and combo requests
    std::string script; // source and record requests
    int32_t combo;      // combo requests: the combo's slot
};
extern LaunchRequest LP_SOURCE_REQUEST;
extern LaunchRequest LP_COMBO_REQUEST;
extern LaunchRequest LP_RECORD_REQUEST;

// The Launchpad's input port, -1 while no Launchpad is set.
extern int32_t LAUNCHPAD_DEVICE;

// The output its lights are sent to; false after a log line when it does not open.
bool launchpad_open_output(int32_t port);
void launchpad_close_output();

void launchpad_init();
void launchpad_pad(int32_t status, int32_t data1, int32_t data2);
void launchpad_launch_random();
// One light: row -1 is the mode button of the column.
void launchpad_led(int32_t column, int32_t row, uint8_t colour);
void launchpad_leds_off();
void launchpad_show_mode_row();
void launchpad_show_scenes();
void launchpad_show_grid();
void launchpad_show_pad(int32_t column, int32_t row);
uint8_t launchpad_refresh_wanted();
void launchpad_refresh();
// Turns the lights off and closes the device, and empties the grid.
void launchpad_shutdown();

// The light colours (velocity bytes: red in bits 0-1, green in bits 4-5) by mode and scene.
extern const uint8_t LP_BRIGHT[LP_SIZE][LP_SIZE];
extern const uint8_t LP_DIM[LP_SIZE][LP_SIZE];
extern const uint8_t LP_MODE_COLOUR[LP_SIZE];

} // namespace tv
