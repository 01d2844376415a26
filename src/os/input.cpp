/*
 * Keeps a map of open joysticks up to date from SDL's device events and reads one of them by
 * position on request. The map belongs to the video thread, so a read runs there through
 * os_video_call; an atomic count of its entries lets other threads skip that trip. While the fake
 * is on, reads touch neither SDL nor the map.
 */
#include "os/input.h"

#include <SDL.h>

#include <atomic>
#include <map>

#include "os/sdl_events.h"
#include "os/video_thread.h"

namespace tv {

namespace {

bool FAKE_ON = false;
int32_t FAKE_ERROR = 0;
OsJoyPos FAKE_POS{32767, 32767, 0};

// Open joysticks by instance id, in the order they were attached (video thread only).
std::map<SDL_JoystickID, SDL_Joystick*>& joysticks() {
    static auto* j = new std::map<SDL_JoystickID, SDL_Joystick*>;
    return *j;
}

// How many are open, for the engine's poll: with none, a read needs no trip to the video thread.
std::atomic<int32_t> JOYSTICKS_OPEN{0};

// Shifts SDL's signed range to 0..65535: -32768 gives 0, 32767 gives 65535. An axis the device
// lacks reads as 32767.
uint32_t axis_value(SDL_Joystick* j, int axis) {
    if (axis >= SDL_JoystickNumAxes(j)) return 32767;
    return static_cast<uint32_t>(static_cast<int32_t>(SDL_JoystickGetAxis(j, axis)) + 32768) & 0xFFFFu;
}

} // namespace

void os_joystick_dispatch_event(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        if (SDL_Joystick* j = SDL_JoystickOpen(event.jdevice.which))
            joysticks()[SDL_JoystickInstanceID(j)] = j;
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        // On removal `which` is an instance id, the map's key; on arrival it is a device index.
        auto it = joysticks().find(event.jdevice.which);
        if (it != joysticks().end()) {
            SDL_JoystickClose(it->second);
            joysticks().erase(it);
        }
    }
    JOYSTICKS_OPEN.store(static_cast<int32_t>(joysticks().size()), std::memory_order_release);
}

void os_joystick_fake(bool on, int32_t error, OsJoyPos pos) {
    FAKE_ON = on;
    FAKE_ERROR = error;
    FAKE_POS = pos;
}

int32_t os_joystick_read(int32_t index, OsJoyPos* pos) {
    if (FAKE_ON) {
        *pos = FAKE_POS;
        return FAKE_ERROR;
    }
    // Stays the answer, with *pos untouched, if the joystick goes between the count check and the
    // video thread's turn.
    int32_t result = OS_JOYERR_UNPLUGGED;
    if (index < 0 || index >= JOYSTICKS_OPEN.load(std::memory_order_acquire)) return result;
    os_video_call([&] {
        if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
        int32_t n = 0;
        for (auto& [id, j] : joysticks()) {
            if (n++ != index) continue;
            pos->x = axis_value(j, 0);
            pos->y = axis_value(j, 1);
            pos->buttons = 0;
            int buttons = SDL_JoystickNumButtons(j);
            for (int b = 0; b < buttons && b < 32; ++b)
                if (SDL_JoystickGetButton(j, b)) pos->buttons |= 1u << b;
            result = 0;
        }
    });
    return result;
}

} // namespace tv
