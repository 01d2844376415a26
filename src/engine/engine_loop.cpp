#include "engine/engine_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/config.h"
#include "base/engine_settings.h"
#include "base/frames.h"
#include "base/log.h"
#include "base/mem.h"
#include "base/mixer_flags.h"
#include "base/startup_state.h"
#include "control/launchpad.h"
#include "control/midi_inputs.h"
#include "control/osc.h"
#include "engine/engine_init.h"
#include "engine/engine_step.h"
#include "engine/live_screen_hooks.h"
#include "engine/mixer_keys.h"
#include "engine/module_host.h"
#include "engine/module_render.h"
#include "engine/render_plan.h"
#include "engine/render_workers.h"
#include "engine/show_clock.h"
#include "gui/gui_flags.h"
#include "mixer/fader_block.h"
#include "mixer/mixer_compose.h"
#include "mixer/mixer_state.h"
#include "os/audio.h"
#include "os/process_start.h"
#include "os/time.h"
#include "os/window.h"
#include "platform/display_list.h"
#include "platform/display_settings.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"
#include "platform/message_queue.h"
#include "platform/music.h"
#include "platform/present.h"
#include "platform/sound_record.h"
#include "platform/splash.h"
#include "platform/splash_window.h"
#include "platform/windows.h"

namespace tv {

std::mutex PUMP_LOCK;
std::atomic<uint8_t> PUMP_ALIVE{0};
std::atomic<uint8_t> ENGINE_UP{0};
std::atomic<int32_t> ENGINE_EXIT_CODE{0};
std::atomic<uint8_t> ENGINE_FINISHED{0};
void (*CORE_FRAME_DONE_HOOK)() = nullptr;

namespace {

uint32_t LIMITER_MARK = 0;
// The last part of a limited frame that the limiter spends watching the timer instead of asleep: more
// than a sleep overshoots on a busy machine.
constexpr uint64_t LIMITER_SPIN_US = 700;

inline void cpu_relax() {
    __builtin_ia32_pause();
}

void render_phase() {
    RenderPlanInput in{};
    for (int k = 0; k < 3; ++k) in.fader[k] = static_cast<uint8_t>(FADER_POS[k]);
    for (int k = 0; k < CHANNEL_COUNT; ++k)
        in.wanted[k] = static_cast<uint8_t>(CHANNEL_REQUEST[k] + CHANNEL_REQUEST[4 + k] +
                                            CHANNEL_REQUEST[8 + k] + CHANNEL_REQUEST[12 + k]);
    in.render_all = RENDER_ALL;
    in.layout = MIXER_LAYOUT;
    in.workers = render_workers_count();
    // A wanted channel renders anew while its previous picture stays whole in the back slot.
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        CHANNEL_WANTED[k] = in.wanted[k];
        if (in.wanted[k]) mem_swap(&CHANNEL_FRAME[k], &CHANNEL_BACK_FRAME[k]);
    }
    RenderPlan plan = render_plan(in);
    for (int k = 0; k < CHANNEL_COUNT; ++k) CHANNEL_WANTED[k] = plan.wanted[k];
    render_workers_run(plan, core_render_channel);
}

void pump_messages(OsWindow* window) {
    window_pump(window);
}

bool loading_aborted() {
    return LOADING_ABORTED.load() || QUIT_STATE.load() == 2;
}

} // namespace

void core_render_channel(int32_t channel, uint8_t target) {
    if (target == RT_CHANNEL) {
        module_render_layer(channel, &CHANNEL_FRAME[channel]);
    } else {
        module_render_layer(channel, nullptr);
        if (target == RT_MIX_COPY)
            std::memcpy(CHANNEL_FRAME[0], MIX_FRAME, size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4);
    }
    CHANNEL_DONE[channel] = 1;
}

void core_frame_limiter() {
    if (FIXED_STEP || FPS_NOLIMIT || FPS_MAX <= 0) return;
    const uint32_t period = static_cast<uint32_t>(1000 / FPS_MAX);
    const uint64_t now_us = os_time_us();
    uint32_t now = static_cast<uint32_t>(now_us / 1000u);
    if (now - LIMITER_MARK < period) {
        // The millisecond timer reaches the end of the period at the start of this microsecond. The
        // thread sleeps until shortly before it and watches the timer only for the last moment, so
        // the frame times stay as even as a busy wait makes them without burning a core.
        const uint64_t end_us = (now_us / 1000u + (period - (now - LIMITER_MARK))) * 1000u;
        if (end_us > now_us + LIMITER_SPIN_US) os_sleep_until_us(end_us - LIMITER_SPIN_US);
        while ((now = os_time_ms()) - LIMITER_MARK < period) cpu_relax();
    }
    LIMITER_MARK = now;
}

void core_frame() {
    pump_messages(RENDER_WINDOW);
    {
        // The messages the pumps queued are handled here, between frames, on the engine thread.
        std::lock_guard<std::mutex> guard(PUMP_LOCK);
        window_replay_messages();
        live_screen_engine_input();
    }
    for (int k = 0; k < CHANNEL_COUNT; ++k) CHANNEL_DONE[k] = 0;
    clock_update();
    mixer_fader_automation();
    if (render_workers_count() > 0) render_phase();
    mixer_fader_swap_prev();
    engine_step();
    // A module that asked to go while its channel rendered leaves its row here, on the engine thread,
    // once the frame's module calls are made: the render phase and the compose's renders on demand.
    // Until then its row counts as empty.
    module_finish_unloads();
    FPS_SUM += FPS_NOW;
    FRAME_COUNT += 1;
    live_screen_engine_draw();
    display_present_all();
    mixer_display_poll(); // the display key's rebuild, here on the thread that owns the displays
    core_frame_limiter();
    if (CORE_FRAME_DONE_HOOK) CORE_FRAME_DONE_HOOK();
}

bool core_init() {
    if (!config_has("noloader")) {
        splash_window_install();
        splash_start();
    }
    log_banner();
    if (RESOURCE_ERROR.load()) return false;
    if (!engine_init()) return false;
    RENDER_THREADS =
        render_threads_for(RENDER_THREADS, static_cast<int32_t>(std::thread::hardware_concurrency()));
    if (RENDER_THREADS) log("> core < using %d render threats", RENDER_THREADS);
    if (RESOURCE_ERROR.load()) return false;
    MUSIC_KIND = MUSIC_NONE;
    if (!config_has("nosound")) {
        log("> bass < init");
        if (!audio_init(config_has("sound_device") ? config_int("sound_device") : 1)) {
            log("bass error - can't init sound system");
            audio_free();
            return false;
        }
        if (config_has("sound_record_on")) {
            SOUND_RECORD_FILE_ON = config_has("sound_record") ? 1 : 0;
            int32_t device = config_has("sound_record_device") ? config_int("sound_record_device") : 0;
            if (!sound_record_start(device))
                log("bass error - can't init sound recording on device %d",
                    config_int("sound_record_device"));
        }
    }
    return true;
}

void core_shutdown() {
    sound_record_shutdown();
    osc_shutdown();
    input_midi_close_all();
    input_dinput_close();
    if (!config_has("nosound")) audio_free();
    engine_exit();
    launchpad_shutdown();
    log("> core < average ftp: %f", FRAME_COUNT > 0 ? double(FPS_SUM) / FRAME_COUNT : 0.0);
    log("> core < %d frames", FRAME_COUNT);
    // The workers wait on their locks and render no more: the tables, pictures and frames go.
    engine_release();
}

void core_engine_thread() {
    // A quit asked before the main thread pumps (a request from outside at once) ends the start
    // here; the pump never comes up then.
    while (!PUMP_ALIVE.load() && !loading_aborted()) os_sleep_ms(1);
    bool loaded = !loading_aborted() && core_init() && !loading_aborted();
    if (loaded) {
        window_create_render();
        module_load_all();
        module_pfx_init();
        if (!GUI_WINDOWED) input_take();
        if (!config_has("noloader")) splash_stop();
        loaded = !loading_aborted();
    } else if (!config_has("noloader")) {
        splash_stop();
    }
    if (!loaded) {
        // Loading stopped (Esc, a failed start): end in order without running frames, and say so in
        // the exit code.
        ENGINE_EXIT_CODE = 1;
        QUIT_STATE = 2;
        module_shutdown_all();
        engine_release();
        ENGINE_UP = 0;
        ENGINE_FINISHED = 1;
        return;
    }
    display_init_all();
    live_screen_engine_start();
    log(". memory usage: %d MB", static_cast<int32_t>(MEM_TOTAL.load() >> 20));
    log("> TARVELIN < inner loop start");
    ENGINE_RUNNING = 1;
    if (GUI_WINDOW) os_window_set_title(GUI_WINDOW, GUI_WINDOW_TITLE);
    if (!render_workers_start(render_worker_count_of(RENDER_THREADS)))
        log("> core < render workers could not be started; rendering on demand");
    MSG_QUEUE_COUNT = 0;
    ENGINE_UP = 1;
    if (config_has("music")) sound_music_play_path(config_text("music"));
    while (QUIT_STATE.load() != 2) core_frame();
    core_shutdown();
    ENGINE_RUNNING = 0;
    ENGINE_UP = 0;
    display_list_release(&DISPLAY_LIST);
    render_workers_stop();
    ENGINE_FINISHED = 1;
}

void core_show_loop() {
    ENGINE_FINISHED = 0;
    if (GUI_WINDOWED) window_gui_windowed_start();
    input_dinput_open();
    input_hook_install(nullptr);
    PUMP_ALIVE = 0;
    ENGINE_UP = 0;
    std::thread engine(core_engine_thread);
    // Loading pump.
    while (QUIT_STATE.load() != 2 && !ENGINE_UP.load()) {
        PUMP_ALIVE = 1;
        {
            std::lock_guard<std::mutex> guard(PUMP_LOCK);
            pump_messages(GUI_WINDOW);
        }
        os_sleep_ms(5);
    }
    // GUI_WINDOWED is the engine's once ENGINE_UP has risen; a quit during loading never reads it.
    if (QUIT_STATE.load() != 2 && GUI_WINDOWED) {
        input_take();
        window_place_gui(0);
    }
    // Show pump; the keyboard hook ignores keys while another program has the focus.
    while (QUIT_STATE.load() != 2) {
        {
            std::lock_guard<std::mutex> guard(PUMP_LOCK);
            pump_messages(GUI_WINDOW);
        }
        FOREGROUND_LOST = os_program_has_focus() ? 0 : 1;
        os_sleep_ms(5);
        if (launchpad_refresh_wanted()) launchpad_refresh();
    }
    // The engine ends in order: during loading it stops at its next loading step. Esc while loading,
    // or a termination request (SIGINT, SIGTERM, SIGHUP) at any time, ends the process with 1 within
    // two seconds even when a step does not return.
    const bool loading = !ENGINE_UP.load() && !ENGINE_FINISHED.load();
    if (LOADING_ABORTED.load() || loading || os_termination_requested()) {
        for (int i = 0; i < 400 && !ENGINE_FINISHED.load(); ++i) os_sleep_ms(5);
        if (!ENGINE_FINISHED.load()) {
            log("> core < the engine did not stop in time; ending");
            std::fflush(nullptr);
            std::_Exit(1);
        }
        if (LOADING_ABORTED.load()) ENGINE_EXIT_CODE = 1;
    }
    engine.join();
    input_hook_remove();
}

} // namespace tv
