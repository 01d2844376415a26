// The window-message queue: focus, pointer and wheel messages collected by the pumps and replayed
// by the loop that owns them. Show mode: the main thread pumps GUI_WINDOW and the engine thread
// pumps RENDER_WINDOW (whose queue also gets the full-screen displays' messages) and then replays
// the queue, once a frame. Setup mode: the setup loop pumps and replays. The pumps never stop for a
// full queue: keys go to the hook at once, pointer motion is merged, other messages past 1024 are
// dropped.
#pragma once

#include <cstdint>

#include "os/window.h"

namespace tv {

struct QueuedMessage {
    OsWindow* window;
    uint32_t message;
    uint32_t wparam;
    uint32_t lparam;
};

constexpr int32_t MSG_QUEUE_CAPACITY = 1024;
extern QueuedMessage MSG_QUEUE[MSG_QUEUE_CAPACITY];
extern int32_t MSG_QUEUE_COUNT;

// Window mouse state (client pixels, signed), read by the pointer poll.
extern int32_t WINDOW_MOUSE_X;
extern int32_t WINDOW_MOUSE_Y;
extern int32_t WINDOW_MOUSE_LEFT;
extern int32_t WINDOW_MOUSE_RIGHT;
extern int32_t WINDOW_MOUSE_MIDDLE;
extern int32_t WINDOW_MOUSE_WHEEL;
// Buttons pressed since the last pointer poll (1 left, 2 right): a click that is pressed and released
// between two polls still reaches the poll as one frame held down.
extern int32_t WINDOW_MOUSE_PRESSED;
extern int32_t FOCUS_TIME;

// Whether window_handle_message reacts to the message (only those are queued).
bool window_message_wanted(uint32_t message);
// Appends a message. Pointer motion replaces a motion at the end of the queue; a full queue drops
// the message (returns false). Keys never come here: the pump hands them to the hook directly.
bool window_queue_message(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam);
void window_replay_messages();
void window_handle_message(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam);

// Empties the queue and the mouse state (tests).
void message_queue_reset();

} // namespace tv
