// The module harness: one module of the table run on its own, outside the engine, for the tests, the
// tools and the gallery. It fills the call records the way the module host does, owns the four channel
// frames and the frames a module may draw into besides them (the channels' spare frames, the held
// frames and the mixer's working frame, when nothing allocated them yet), sets the show time, and
// renders one row, or up to four rows at once with no or three render workers: with workers, rows 1, 2
// and 3 render each on a worker thread while the calling thread renders row 0, as the frame loop does.
//
//   ModuleHarness h;
//   harness_open(&h, "picblur", 320, 180, {"source_picblur", "picblur_dir=test"}); // commands 0, 13
//   harness_attach(&h, 0);                 // command 1: the module's defaults become row 0's state
//   harness_parse(&h, 0, "blur,100");      // command 6
//   harness_set_time(1000);                // SHOW_TIME_MS
//   harness_tick(&h, 0, 20);               // command 2 with 20 ms
//   harness_render(&h, 0);                 // commands 4 and 12 into row 0's channel frame
//   harness_render_rows(&h, 0xF, 3);       // rows 0..3 at once, three of them on workers
//   harness_write_picture(&h, 0, "a.tga"); // the channel frame as a 24-bit TGA file
//   harness_close(&h);                     // command 7 to each attached row, 9, everything released
//
// Every command but the render runs on the calling thread, which the harness makes the engine thread
// (its pointer state is the one input commands read), and never while rows render. Rows are 0..3 (the
// channels, with frames) and 4 (the tool row).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/frames.h"
#include "base/module_call.h"

namespace tv {

struct InputEvent;
struct HarnessWorkers;

constexpr int32_t HARNESS_ROWS = 5;

struct ModuleHarness {
    int32_t module = -1; // index in MODULE_TABLE; -1 while not open
    FrameSlot frame[CHANNEL_COUNT] = {};
    std::vector<uint8_t> row_state[HARNESS_ROWS];
    uint8_t attached[HARNESS_ROWS] = {};
    HarnessWorkers* workers = nullptr;
    // What the harness allocated itself, released at close.
    std::vector<FrameSlot*> owned_frames;
    uint8_t* owned_coltab = nullptr;
    bool owned_track = false;
};

// Sets the frame size and the configuration (the store is emptied first), builds the graphics tables
// the modules read (the blend table only when none is loaded), gives an empty sound-analysis track
// when none is loaded (as the engine loads its track before anything renders, so no render makes
// one), allocates the frames and initialises the named module; false (everything released again) when the
// size is refused, the name unknown or the module's initialisation fails.
bool harness_open(ModuleHarness* h, const char* module, int32_t width, int32_t height,
                  const std::vector<std::string>& config_lines);
void harness_close(ModuleHarness* h);

void harness_attach(ModuleHarness* h, int32_t row);
void harness_detach(ModuleHarness* h, int32_t row);
// Any command to the row's module with the row's state; the record's other fields are the caller's.
void harness_send(ModuleHarness* h, int32_t row, uint8_t command, ModuleCall* call);
void harness_parse(ModuleHarness* h, int32_t row, const char* line);
// Command 5: the lines the module writes.
std::vector<std::string> harness_save(ModuleHarness* h, int32_t row);
void harness_tick(ModuleHarness* h, int32_t row, int32_t time_ms);
// Command 3 with the event as the current input record, after the row's pointer set is made current.
void harness_input(ModuleHarness* h, int32_t row, const InputEvent& event);
void harness_set_time(int32_t ms);

// Commands 4 and 12 into the row's channel frame (cleared when the row has no module).
void harness_render(ModuleHarness* h, int32_t row);
// The rows of the mask (bit k for row k) rendered at once: with 0 workers one after the other on the
// calling thread, with 3 on the workers and the calling thread.
void harness_render_rows(ModuleHarness* h, uint32_t mask, int32_t workers);

// The row's state copy, and its channel frame.
void* harness_row_state(ModuleHarness* h, int32_t row);
uint32_t* harness_frame(ModuleHarness* h, int32_t row);
// The row's channel frame as a 24-bit TGA at the path; false when it cannot be written.
bool harness_write_picture(ModuleHarness* h, int32_t row, const char* path);

} // namespace tv
