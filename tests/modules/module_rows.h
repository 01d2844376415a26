// One module run on its own rows as the host runs it: the call records filled the host's way, a
// channel frame and a spare frame per row, the rows' state copies, the show time, and renders of
// several rows at once on threads of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/fft_track.h"
#include "base/frames.h"
#include "base/module_call.h"
#include "base/show_time.h"
#include "base/startup_state.h"
#include "gfx/dots.h"
#include "gfx/gfx_fixture.h"
#include "gfx/row_table.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv::test {

constexpr int32_t ROWS = 4;

// The lines of the last save, collected by the call's line writer.
inline std::vector<std::string>& saved_lines() {
    static std::vector<std::string> lines;
    return lines;
}

class ModuleRows {
  public:
    // Sets the frame size and the graphics tables, allocates the frames and initialises the module.
    ModuleRows(ModuleDispatch dispatch, const char* name, int32_t width, int32_t height)
        : dispatch_(dispatch), name_(name), w_(width), h_(height) {
        set_frame_size(width, height);
        gfx_build_row_table();
        gfx_build_factorials();
        install_coltab();
        mixer_input_engine_thread();
        // The engine loads the sound-analysis track before anything renders; an empty one here.
        if (!FFT_FRAMES) fft_track_parse(nullptr, 0);
        for (int32_t r = 0; r < ROWS; ++r) {
            frames_[r].assign(size_t(width) * (height + 1), 0);
            spares_[r].assign(size_t(width) * (height + 1), 0);
            slot_[r] = frames_[r].data();
            CHANNEL_SCRATCH[r] = spares_[r].data();
        }
        ModuleCall call{};
        call.name = name;
        dispatch_(MODCMD_INIT, &call);
        init_error = call.init_error;
        state_size_ = call.state_size;
    }
    ~ModuleRows() {
        for (FrameSlot& s : CHANNEL_SCRATCH) s = nullptr;
    }
    ModuleRows(const ModuleRows&) = delete;
    ModuleRows& operator=(const ModuleRows&) = delete;

    // Command 1, then the template into the row's copy.
    void attach(int32_t row) {
        ModuleCall call{};
        call.layer = uint8_t(row);
        dispatch_(MODCMD_RESET, &call);
        realtime[row] = call.realtime;
        state_[row].assign(size_t(call.state_size), 0);
        std::memcpy(state_[row].data(), call.state, size_t(call.state_size));
    }
    void send(int32_t row, uint8_t command, ModuleCall& call) {
        call.layer = uint8_t(row);
        call.layer_state = state_[row].empty() ? nullptr : state_[row].data();
        dispatch_(command, &call);
    }
    void parse(int32_t row, const std::string& line) {
        ModuleCall call{};
        call.line = line.c_str();
        send(row, MODCMD_PARSE, call);
    }
    std::vector<std::string> save(int32_t row) {
        saved_lines().clear();
        ModuleCall call{};
        call.write_line = [](const char* line) { saved_lines().push_back(line); };
        send(row, MODCMD_SAVE, call);
        return saved_lines();
    }
    void tick(int32_t row, int32_t time) {
        ModuleCall call{};
        call.arg = &INPUT_EVENT;
        call.time_ms = uint8_t(time);
        send(row, MODCMD_TICK, call);
    }
    // The event as the current input record, with the row's pointer set (x, y, buttons) current.
    void input(int32_t row, const InputEvent& event, const InputPointer* pointer = nullptr) {
        INPUT_EVENT = event;
        if (pointer) *mixer_pointer() = *pointer;
        ModuleCall call{};
        call.arg = &INPUT_EVENT;
        send(row, MODCMD_INPUT, call);
    }
    void render(int32_t row) {
        ModuleCall call{};
        int32_t channel = row;
        call.arg = &channel;
        call.frame = &slot_[row];
        call.speed = 100;
        send(row, MODCMD_RENDER, call);
    }
    // The rows of the mask at once: row 0 (when in the mask) on this thread, the others each on a
    // thread of its own, as the render workers do.
    void render_rows(uint32_t mask) {
        std::vector<std::thread> workers;
        for (int32_t r = 1; r < ROWS; ++r)
            if (mask >> r & 1) workers.emplace_back([this, r] { render(r); });
        if (mask & 1) render(0);
        for (std::thread& t : workers) t.join();
    }

    template <class T> T* state(int32_t row) { return reinterpret_cast<T*>(state_[row].data()); }
    uint32_t* frame(int32_t row) { return slot_[row]; }
    FrameSlot& slot(int32_t row) { return slot_[row]; }
    uint32_t pixel(int32_t row, int32_t x, int32_t y) { return slot_[row][size_t(y) * w_ + x]; }
    int32_t count_lit(int32_t row) const {
        int32_t n = 0;
        for (int32_t i = 0; i < w_ * h_; ++i) n += (slot_[row][i] & 0xFFFFFF) != 0;
        return n;
    }

    uint8_t init_error = 0;
    uint8_t realtime[ROWS] = {};

  private:
    ModuleDispatch dispatch_;
    std::string name_;
    int32_t w_, h_;
    int32_t state_size_ = 0;
    std::vector<uint32_t> frames_[ROWS], spares_[ROWS];
    FrameSlot slot_[ROWS] = {};
    std::vector<uint8_t> state_[ROWS];
};

inline InputEvent key_down(uint8_t key, uint8_t lctrl = 0, uint8_t rctrl = 0) {
    InputEvent ev{};
    ev.type = INPUT_KEY_DOWN;
    ev.key = key;
    ev.lctrl = lctrl;
    ev.rctrl = rctrl;
    ev.ctrl = lctrl || rctrl;
    return ev;
}

inline InputEvent knob_event(int32_t row, int32_t knob, int8_t delta, uint8_t lctrl = 0) {
    InputEvent ev{};
    ev.type = INPUT_KNOBS;
    ev.lctrl = lctrl;
    ev.ctrl = lctrl;
    ev.knob_delta[row][knob] = delta;
    ev.knob_changed[row][knob] = 1;
    return ev;
}

inline InputEvent pointer_event() {
    InputEvent ev{};
    ev.type = INPUT_POINTER;
    return ev;
}

inline void set_time(int32_t ms) {
    SHOW_TIME_MS.store(ms);
}

// An uncompressed TGA of 8-bit grey (type 3) or 32-bit colour with alpha (type 2), rows bottom-up.
inline std::string tga_bytes(int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& pixels) {
    std::string out(18, '\0');
    out[2] = char(bits == 8 ? 3 : 2);
    out[12] = char(w & 0xFF);
    out[13] = char(w >> 8);
    out[14] = char(h & 0xFF);
    out[15] = char(h >> 8);
    out[16] = char(bits);
    out[17] = char(bits == 32 ? 8 : 0);
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = pixels[size_t(y) * w + x];
            for (int32_t k = 0; k < bits / 8; ++k) out += char((p >> (8 * k)) & 0xFF);
        }
    return out;
}

} // namespace tv::test
