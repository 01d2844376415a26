// The live control screen, seen from the engine: the screen lives above the engine and is installed by
// the program's entry (or a tool) as three calls. Where a display runs the GUI in show mode the engine
// starts the screen once its modules and posteffects are up, turns the GUI's input every frame between
// the frames' renders, and has the screen drawn once the frame's output is composed; the displays then
// show the screen in place of the bare output copy.
#pragma once

#include <cstdint>

namespace tv {

struct LiveScreenHooks {
    bool (*start)();   // builds the screen and its surface; false when it could not be built
    void (*draw)();    // draws the screen, the frame's output in its preview
    void (*release)(); // frees the screen and its surface
};
// Null calls until installed: no live control screen.
extern LiveScreenHooks LIVE_SCREEN_HOOKS;
// 1 while the screen runs.
extern uint8_t LIVE_SCREEN_ON;

// On the engine thread. Start: when a display runs the GUI (GUI_SHOWN) and a screen is installed; the
// GUI then takes keys and the pointer (INTERACTIVE), as the setup screen's GUI does.
void live_screen_engine_start();
// The key processing and the pointer poll, which hand their events to the GUI: between the messages'
// replay and the frame's renders.
void live_screen_engine_input();
void live_screen_engine_draw();
void live_screen_engine_release();

} // namespace tv
