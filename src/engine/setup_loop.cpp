#include "engine/setup_loop.h"

#include <string>

#include "base/engine_settings.h"
#include "base/startup_state.h"
#include "control/midi_ring.h"
#include "engine/engine_loop.h"
#include "engine/show_clock.h"
#include "gui/gui_main.h"
#include "os/time.h"
#include "os/window.h"
#include "platform/dirty_rects.h"
#include "platform/display_settings.h"
#include "platform/input_devices.h"
#include "platform/message_queue.h"
#include "platform/windows.h"

namespace tv {

void core_setup_loop() {
    PRIMARY_MODE = DISPLAY_GUI;
    SECONDARY_MODE = DISPLAY_OFF;
    INTERACTIVE = 1;
    GUI_SHOWN = 1;
    GUI_SETUP_SCREEN = 1;
    GUI_WINDOWED = 1;
    if (window_create_gui_windowed(1) < 0) return;
    input_hook_install(nullptr);
    ENGINE_RUNNING = 1;
    gui_init(0);
    input_take();
    window_place_gui(1);
    os_window_set_title(GUI_WINDOW, (std::string(GUI_WINDOW_TITLE) + CONFIG_NAME).c_str());
    // The first copy takes the whole bitmap, so the window never shows what its texture held before.
    FULL_REDRAW = 1;
    // The GUI animates against the timer, counted from here so that its differences hold across the
    // timer's wrap.
    const int32_t timer_base = clock_timer_base();
    while (QUIT_STATE.load() != 2) {
        SHOW_TIME_MS = clock_timer_since(timer_base);
        window_pump(GUI_WINDOW);
        {
            std::lock_guard<std::mutex> guard(PUMP_LOCK);
            window_replay_messages();
            input_keyboard_poll();
        }
        if (!INPUT_RELEASED.load()) input_pointer_poll();
        if (GUI_DIB_READY && GUI_DIB.bits) {
            gui_draw(GUI_DIB.bits, GUI_DIB.width * 4);
            if (FULL_REDRAW.exchange(0))
                window_full_blit();
            else
                window_dirty_blit();
        }
        gui_keyboard_taken();
        midi_ring_clear();
        FOREGROUND_LOST = os_program_has_focus() ? 0 : 1;
        os_sleep_ms(5);
    }
    input_hook_remove();
    window_destroy_all(1);
    window_gui_dib_release();
    gui_shutdown();
    ENGINE_RUNNING = 0;
}

} // namespace tv
