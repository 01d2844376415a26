/*
 * Collects window messages under a lock and later turns them into display changes, mouse state and
 * GUI commands. Replay empties the queue in one go and handles the batch after unlocking, in
 * arrival order. Activation and restore messages can rebuild the displays, and a focus loss can
 * release them; both directions depend on INPUT_RELEASED and share FOCUS_TIME.
 */
#include "platform/message_queue.h"

#include <cstdint>
#include <mutex>

#include "base/log.h"
#include "platform/display_list.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/input_hooks.h"

namespace tv {

// The first MSG_QUEUE_COUNT entries are valid, oldest first; the functions here touch both only
// while holding QUEUE_LOCK.
QueuedMessage MSG_QUEUE[MSG_QUEUE_CAPACITY];
int32_t MSG_QUEUE_COUNT = 0;

int32_t WINDOW_MOUSE_X = 0;
int32_t WINDOW_MOUSE_Y = 0;
int32_t WINDOW_MOUSE_LEFT = 0;
int32_t WINDOW_MOUSE_PRESSED = 0;
int32_t WINDOW_MOUSE_RIGHT = 0;
int32_t WINDOW_MOUSE_MIDDLE = 0;
int32_t WINDOW_MOUSE_WHEEL = 0;
int32_t FOCUS_TIME = 0;

namespace {

// Both pumps (main and engine thread) add to the queue; the replay takes it as a whole.
std::mutex QUEUE_LOCK;

void log_message(const char* what, OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam) {
    // The window pointer is cut to 32 bits to fit %x, so a 64-bit build logs only its low half.
    log("%s %x %x %x %x", what, static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)), message, wparam,
        lparam);
}

} // namespace

bool window_message_wanted(uint32_t message) {
    return message == OSMSG_ACTIVATE || message == OSMSG_KILLFOCUS || message == OSMSG_SYSCOMMAND ||
           (message >= OSMSG_MOUSEMOVE && message <= OSMSG_MOUSEWHEEL) || message == OSMSG_APPCOMMAND;
}

bool window_queue_message(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam) {
    std::lock_guard<std::mutex> guard(QUEUE_LOCK);
    // Only the very last entry is merged, so motion never overtakes a button message queued before
    // it. The test comes ahead of the capacity check, which lets motion still update a full queue
    // that ends in motion.
    if (message == OSMSG_MOUSEMOVE && MSG_QUEUE_COUNT > 0) {
        QueuedMessage& last = MSG_QUEUE[MSG_QUEUE_COUNT - 1];
        if (last.message == OSMSG_MOUSEMOVE && last.window == window) {
            last = QueuedMessage{window, message, wparam, lparam};
            return true;
        }
    }
    if (MSG_QUEUE_COUNT >= MSG_QUEUE_CAPACITY) return false;
    MSG_QUEUE[MSG_QUEUE_COUNT++] = QueuedMessage{window, message, wparam, lparam};
    return true;
}

void window_replay_messages() {
    // The private copy lets the handlers run without QUEUE_LOCK. The mutex is not recursive, so a
    // handler that queued a message while it was held would deadlock. Messages added meanwhile
    // wait for the next replay.
    QueuedMessage batch[MSG_QUEUE_CAPACITY];
    int32_t count;
    {
        std::lock_guard<std::mutex> guard(QUEUE_LOCK);
        count = MSG_QUEUE_COUNT;
        for (int32_t i = 0; i < count; ++i) batch[i] = MSG_QUEUE[i];
        MSG_QUEUE_COUNT = 0;
    }
    for (int32_t i = 0; i < count; ++i)
        window_handle_message(batch[i].window, batch[i].message, batch[i].wparam, batch[i].lparam);
}

void window_handle_message(OsWindow* window, uint32_t message, uint32_t wparam, uint32_t lparam) {
    if (message == OSMSG_ACTIVATE) {
        log_message("AC", window, message, wparam, lparam);
        if (wparam == 1 && INPUT_RELEASED) {
            // Stamped before the rebuild, so focus losses that follow shortly after fall into the
            // 500 ms that the kill-focus branch ignores.
            FOCUS_TIME = SHOW_TIME_MS.load();
            display_recreate();
        } else {
            input_take();
        }
    } else if (message == OSMSG_KILLFOCUS) {
        log_message("KILL", window, message, wparam, lparam);
        // After a rebuild at 10000 ms, a focus loss at 10400 is ignored and one at 10500 releases
        // the displays, provided they are not released already.
        if (SHOW_TIME_MS.load() - FOCUS_TIME >= 500 && !INPUT_RELEASED && wparam == 0 && lparam == 0)
            display_release();
    } else if (message == OSMSG_SYSCOMMAND) {
        log_message("SYSCOMMAND", window, message, wparam, lparam);
        if (wparam == OSCMD_RESTORE && INPUT_RELEASED) {
            FOCUS_TIME = SHOW_TIME_MS.load();
            display_recreate();
        }
    } else if (message >= OSMSG_MOUSEMOVE && message <= 0x209) {
        // Signed client coordinates: a captured pointer left of or above the window is negative.
        WINDOW_MOUSE_X = static_cast<int16_t>(lparam & 0xFFFFu);
        WINDOW_MOUSE_Y = static_cast<int16_t>(lparam >> 16);
        // Buttons are read from the flags of every mouse message, motion included, so the state
        // follows even when no separate button message was seen.
        WINDOW_MOUSE_LEFT = (wparam & OSMK_LBUTTON) ? 1 : 0;
        WINDOW_MOUSE_RIGHT = (wparam & OSMK_RBUTTON) ? 1 : 0;
        WINDOW_MOUSE_MIDDLE = (wparam & OSMK_MBUTTON) ? 1 : 0;
        if (message == OSMSG_LBUTTONDOWN) WINDOW_MOUSE_PRESSED |= 1;
        if (message == OSMSG_RBUTTONDOWN) WINDOW_MOUSE_PRESSED |= 2;
    } else if (message == OSMSG_MOUSEWHEEL) {
        // The high word is signed and counts 120 per notch: 0xFF10 is -240 and gives -2.
        WINDOW_MOUSE_WHEEL = static_cast<int16_t>(wparam >> 16) / 120;
    } else if (message == OSMSG_APPCOMMAND) {
        if (GUI_SHOWN) INPUT_HOOKS.gui_app_command(static_cast<int32_t>(lparam >> 16));
    }
}

void message_queue_reset() {
    std::lock_guard<std::mutex> guard(QUEUE_LOCK);
    MSG_QUEUE_COUNT = 0;
    WINDOW_MOUSE_X = WINDOW_MOUSE_Y = 0;
    WINDOW_MOUSE_LEFT = WINDOW_MOUSE_RIGHT = WINDOW_MOUSE_MIDDLE = WINDOW_MOUSE_WHEEL = 0;
    WINDOW_MOUSE_PRESSED = 0;
    FOCUS_TIME = 0;
}

} // namespace tv
