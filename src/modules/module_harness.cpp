/*
 * Drives one module through its command sequence using the program's own globals, so frame size,
 * configuration and show time are shared with anything else in the process. harness_open prepares
 * those globals and initialises the module, and harness_attach copies the module's default state
 * into a row. Later row commands go through send, which hands the module that copy. Rendering uses
 * the same path, either on the calling thread or on a pool of three workers started at first need.
 * harness_close undoes it all, and harness_open calls it both at the start and on failure.
 */
#include "modules/module_harness.h"

#include <cstdlib>
#include <cstring>
#include <semaphore>
#include <thread>

#include "base/config.h"
#include "base/fft_track.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/blend.h"
#include "gfx/content_tables.h"
#include "gfx/dots.h"
#include "gfx/picture_ops.h"
#include "gfx/row_table.h"
#include "gfx/scale.h"
#include "gfx/tga.h"
#include "modules/module_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

// Three render threads, each rendering its row (1, 2, 3) once per release.
struct HarnessWorkers {
    // One go and one done per round: the worker waits on go and answers on done, so neither
    // semaphore is released twice without an acquire between.
    struct Worker {
        std::thread thread;
        std::binary_semaphore go{0};
        std::binary_semaphore done{0};
    };
    Worker worker[3];
    ModuleHarness* harness = nullptr;
    uint32_t mask = 0; // written before the workers are released; the semaphores order it
    bool quit = false;
};

namespace {

bool row_valid(int32_t row) {
    return row >= 0 && row < HARNESS_ROWS;
}

ModuleDispatch dispatch_of(const ModuleHarness* h) {
    return h->module >= 0 ? MODULE_TABLE[h->module].dispatch : nullptr;
}

// The command with the row's state copy, as the host sends it.
void send(ModuleHarness* h, int32_t row, uint8_t command, ModuleCall* call) {
    ModuleDispatch dispatch = dispatch_of(h);
    // A command for a closed harness, a bad row or an unattached row is dropped, and the caller's
    // record stays as it was.
    if (!dispatch || !row_valid(row) || !h->attached[row]) return;
    call->layer = static_cast<uint8_t>(row);
    // The module works directly on the harness's copy, so its changes last from one command to the
    // next.
    call->layer_state = h->row_state[row].data();
    dispatch(command, call);
}

void render_row(ModuleHarness* h, int32_t row) {
    FrameSlot* slot = &h->frame[row];
    if (!h->attached[row]) {
        gfx_clear(*slot);
        return;
    }
    // Rows 0..3 use contexts 3..6, the same mapping as in harness_attach and harness_input.
    mixer_select_context(row + 3);
    ModuleCall call{};
    int32_t channel = row;
    call.arg = &channel;
    call.selected = CURRENT_ROW == row ? 1 : 0;
    call.speed = 100;
    call.next_layer = -1;
    call.frame = slot;
    send(h, row, MODCMD_RENDER, &call);
    // The same record goes to both commands, so whatever the render leaves in it is still there
    // for the second.
    send(h, row, MODCMD_AFTER_FX, &call);
}

void worker_main(HarnessWorkers* pool, int32_t row) {
    HarnessWorkers::Worker& w = pool->worker[row - 1];
    for (;;) {
        w.go.acquire();
        // Checked right after waking, before the harness is touched; workers_stop joins the thread
        // and does not wait on done.
        if (pool->quit) break;
        if (pool->mask & (1u << row)) render_row(pool->harness, row);
        // Released even when the row is not in the mask, because harness_render_rows waits for all
        // three workers.
        w.done.release();
    }
}

// The quit flag is written before go is released, so a woken worker sees it. Threads are joined
// before the pool they use is deleted, and joinable skips those that never started. Must not run
// while a round is being rendered.
void workers_stop(ModuleHarness* h) {
    HarnessWorkers* pool = h->workers;
    if (!pool) return;
    pool->quit = true;
    for (auto& w : pool->worker) {
        w.go.release();
        if (w.thread.joinable()) w.thread.join();
    }
    delete pool;
    h->workers = nullptr;
}

bool workers_start(ModuleHarness* h) {
    if (h->workers) return true;
    auto* pool = new HarnessWorkers;
    pool->harness = h;
    // Stored before any thread starts, so that if creating one throws, workers_stop can find the
    // pool and end those already running.
    h->workers = pool;
    try {
        for (int32_t row = 1; row <= 3; ++row)
            pool->worker[row - 1].thread = std::thread(worker_main, pool, row);
    } catch (...) {
        workers_stop(h);
        return false;
    }
    return true;
}

// A frame slot the harness fills when nothing else did.
void own_frame(ModuleHarness* h, FrameSlot* slot) {
    // A frame that exists already belongs to someone else; it is neither replaced nor recorded, so
    // close will not free it.
    if (*slot) return;
    *slot = frame_alloc();
    // The slot's address is kept, not the frame's, so that close can also reset the global pointer
    // to null.
    h->owned_frames.push_back(slot);
}

void graphics_tables(ModuleHarness* h) {
    if (!ColtabTable) {
        h->owned_coltab = static_cast<uint8_t*>(std::calloc(COLTAB_BYTES, 1));
        if (h->owned_coltab) {
            gfx_make_coltab(h->owned_coltab);
            gfx_coltab_mirror(h->owned_coltab);
            ColtabTable = h->owned_coltab;
        }
    }
    gfx_build_bilinear(BILINEAR_WEIGHTS);
    gfx_build_bilinear(BILINEAR_WEIGHTS2);
    gfx_build_factorials();
    gfx_build_row_table();
    if (!FFT_FRAMES) {
        fft_track_parse(nullptr, 0); // an empty track: two silent frames
        h->owned_track = FFT_FRAMES != nullptr;
    }
}

} // namespace

bool harness_open(ModuleHarness* h, const char* module, int32_t width, int32_t height,
                  const std::vector<std::string>& config_lines) {
    // Opening an open harness releases the earlier module first; on a new one this finds nothing
    // to release.
    harness_close(h);
    if (!frame_size_valid(width, height)) return false;
    FRAME_WIDTH = width;
    FRAME_HEIGHT = height;
    config_clear();
    for (const std::string& line : config_lines) config_add_line(line.c_str());
    mixer_input_engine_thread();
    graphics_tables(h);
    for (FrameSlot& f : h->frame) f = frame_alloc();
    for (int32_t c = 0; c < CHANNEL_COUNT; ++c) {
        own_frame(h, &CHANNEL_SCRATCH[c]);
        own_frame(h, &CHANNEL_SCRATCH2[c]);
        own_frame(h, &CHANNEL_HELD[c]);
    }
    own_frame(h, &MIX_FRAME);

    // The table ends at the entry without a dispatch function.
    for (int32_t i = 0; MODULE_TABLE[i].dispatch; ++i)
        if (std::strcmp(MODULE_TABLE[i].name, module) == 0) h->module = i;
    if (h->module < 0) {
        harness_close(h);
        return false;
    }
    ModuleEntry& e = MODULE_TABLE[h->module];
    ModuleCall call{};
    call.name = e.name;
    e.dispatch(MODCMD_INIT, &call);
    if (call.init_error) {
        // With the index at -1, harness_close sends no release command to a module that failed to
        // initialise.
        h->module = -1; // nothing to release
        harness_close(h);
        return false;
    }
    e.load_state = MODSTATE_LOADED;
    e.state = call.state;
    e.state_size = call.state_size;
    ModuleCall after{};
    after.name = e.name;
    e.dispatch(MODCMD_COLLECT_PICTURES, &after);
    return true;
}

// The order matters: workers stop before the frames and states they use go away, rows detach while
// their state copies still exist, and the module is released before the frames are freed. Closing
// twice is harmless, as the index is -1 and the pointers are null after the first time.
void harness_close(ModuleHarness* h) {
    workers_stop(h);
    if (ModuleDispatch dispatch = dispatch_of(h)) {
        for (int32_t row = 0; row < HARNESS_ROWS; ++row) harness_detach(h, row);
        ModuleCall call{};
        dispatch(MODCMD_RELEASE, &call);
        ModuleEntry& e = MODULE_TABLE[h->module];
        e.load_state = MODSTATE_OFF;
        e.state = nullptr;
        e.state_size = 0;
    }
    h->module = -1;
    for (FrameSlot& f : h->frame) {
        std::free(f);
        f = nullptr;
    }
    for (FrameSlot* slot : h->owned_frames) {
        std::free(*slot);
        *slot = nullptr;
    }
    h->owned_frames.clear();
    if (h->owned_coltab) {
        // The global is reset only if it still points at the harness's table; one installed since
        // then stays.
        if (ColtabTable == h->owned_coltab) ColtabTable = nullptr;
        std::free(h->owned_coltab);
        h->owned_coltab = nullptr;
    }
    if (h->owned_track) fft_track_free();
    h->owned_track = false;
    for (auto& s : h->row_state) s.clear();
}

void harness_attach(ModuleHarness* h, int32_t row) {
    ModuleDispatch dispatch = dispatch_of(h);
    if (!dispatch || !row_valid(row)) return;
    // Attaching again ends the old attachment first, while the module can still be given the old
    // state.
    harness_detach(h, row);
    if (row < CHANNEL_COUNT) mixer_select_context(row + 3);
    ModuleCall call{};
    call.layer = static_cast<uint8_t>(row);
    // Called directly, since send drops commands for a row that is not attached yet. The module
    // answers with its defaults in call.state.
    dispatch(MODCMD_RESET, &call);
    std::vector<uint8_t>& state = h->row_state[row];
    // At least one byte is kept, so a module without state still gets a non-null layer_state.
    state.assign(static_cast<size_t>(call.state_size > 0 ? call.state_size : 1), 0);
    if (call.state && call.state_size > 0)
        std::memcpy(state.data(), call.state, static_cast<size_t>(call.state_size));
    h->attached[row] = 1;
}

void harness_detach(ModuleHarness* h, int32_t row) {
    if (!row_valid(row) || !h->attached[row]) return;
    ModuleCall call{};
    // Sent before the flag is cleared, or send would drop it. The state bytes remain until the
    // next attach or close, though harness_row_state no longer returns them.
    send(h, row, MODCMD_DETACH, &call);
    h->attached[row] = 0;
}

void harness_send(ModuleHarness* h, int32_t row, uint8_t command, ModuleCall* call) {
    send(h, row, command, call);
}

void harness_parse(ModuleHarness* h, int32_t row, const char* line) {
    ModuleCall call{};
    call.line = line;
    send(h, row, MODCMD_PARSE, &call);
}

namespace {
// The line writer is a plain function pointer with no room for a context, so the target list is
// passed through this variable. Being per thread, it requires the module to write its lines on the
// thread that called harness_save.
thread_local std::vector<std::string>* SAVED_LINES = nullptr;
void collect_line(const char* line) {
    if (SAVED_LINES) SAVED_LINES->emplace_back(line);
}
} // namespace

std::vector<std::string> harness_save(ModuleHarness* h, int32_t row) {
    std::vector<std::string> lines;
    SAVED_LINES = &lines;
    ModuleCall call{};
    call.write_line = collect_line;
    send(h, row, MODCMD_SAVE, &call);
    // The list is a local of this call, so the pointer must not outlive it.
    SAVED_LINES = nullptr;
    return lines;
}

void harness_tick(ModuleHarness* h, int32_t row, int32_t time_ms) {
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    // The record holds the time in one byte: 20 arrives as 20, but 300 would arrive as 44, so keep
    // steps within 0..255.
    call.time_ms = static_cast<uint8_t>(time_ms);
    send(h, row, MODCMD_TICK, &call);
}

void harness_input(ModuleHarness* h, int32_t row, const InputEvent& event) {
    // The event stays in the global record, so a later harness_tick passes the module the last
    // input sent here.
    INPUT_EVENT = event;
    if (row >= 0 && row < CHANNEL_COUNT) mixer_select_context(row + 3);
    ModuleCall call{};
    call.arg = &INPUT_EVENT;
    send(h, row, MODCMD_INPUT, &call);
}

void harness_set_time(int32_t ms) {
    SHOW_TIME_MS = ms;
}

void harness_render(ModuleHarness* h, int32_t row) {
    if (row >= 0 && row < CHANNEL_COUNT && h->frame[row]) render_row(h, row);
}

void harness_render_rows(ModuleHarness* h, uint32_t mask, int32_t workers) {
    // Any count but 3, or threads that fail to start, falls back to rendering the rows in turn.
    if (workers != 3 || !workers_start(h)) {
        for (int32_t row = 0; row < CHANNEL_COUNT; ++row)
            if (mask & (1u << row)) harness_render(h, row);
        return;
    }
    HarnessWorkers* pool = h->workers;
    // Written before go is released, as the workers read it on waking. With mask 0x5 the calling
    // thread renders row 0 and the second worker row 2, while the other two only report done.
    pool->mask = mask;
    for (auto& w : pool->worker) w.go.release();
    if (mask & 1u) harness_render(h, 0);
    // After these three waits no worker is rendering, so the caller may read the frames or send
    // further commands.
    for (auto& w : pool->worker) w.done.acquire();
}

void* harness_row_state(ModuleHarness* h, int32_t row) {
    return row_valid(row) && h->attached[row] ? h->row_state[row].data() : nullptr;
}

uint32_t* harness_frame(ModuleHarness* h, int32_t row) {
    return row >= 0 && row < CHANNEL_COUNT ? h->frame[row] : nullptr;
}

bool harness_write_picture(ModuleHarness* h, int32_t row, const char* path) {
    uint32_t* frame = harness_frame(h, row);
    return frame && tga_save_path(path, frame, FRAME_WIDTH, FRAME_HEIGHT) == 0;
}

} // namespace tv
