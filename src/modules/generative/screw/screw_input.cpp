// Keys, pointer and knobs of a row.
#include <atomic>

#include "base/random.h"
#include "base/show_time.h"
#include "modules/generative/screw/screw.h"
#include "platform/input_context.h"
#include "platform/input_devices.h"

namespace tv {

namespace {

// The first button as last seen, shared by every row: a held button counts once.
std::atomic<uint8_t> BUTTON_LATCH{0};

// Gives the points new places and angles; px and py keep their old values until the next render
// projects the cloud again.
void randomise_cloud(ScrewState* st) {
    for (ScrewCloudPoint& p : st->cloud) {
        p.x = static_cast<float>(200 - rand_next() % 400);
        p.y = static_cast<float>(200 - rand_next() % 400);
        p.z = static_cast<float>(200 - rand_next() % 400);
        p.angle = static_cast<float>((rand_next() & 255) / 128);
    }
}

void keys_orbits(ScrewState* st, uint8_t key) {
    constexpr float SIZES[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    constexpr char SIZE_KEYS[] = "CVBNM";
    // The two tables run in parallel: B is index 2 and sets size 2.0. These letters do not occur
    // in the switch below, so a key has one effect.
    for (int32_t i = 0; i < 5; ++i)
        if (key == static_cast<uint8_t>(SIZE_KEYS[i])) st->size = SIZES[i];
    switch (key) {
    case 'A': st->speed -= 0.1f; break;
    case 'S': st->speed += 0.1f; break;
    case 'D': st->speed = 1.0f; break;
    case 'X': st->size += 0.01f; break;
    case 'Z':
        // No further step down is taken once the size is at 0.01 or less.
        if (st->size > 0.01f) st->size -= 0.01f;
        break;
    // Stops or restarts the motion through the flag that the dispatcher tests before ticking.
    case 'T': st->rot = st->rot ? 0 : 1; break;
    case 'R':
        if (st->type == 1) {
            st->angle1 = static_cast<float>((rand_next() & 511) / 128);
            st->angle2 = static_cast<float>((rand_next() & 511) / 128);
            st->angle3 = static_cast<float>((rand_next() & 511) / 128);
        } else if (st->type == 2) {
            randomise_cloud(st);
        }
        break;
    default: break;
    }
}

// The arm and spawn keys share one loop because both tables have six entries: A gives 2 arms and H
// gives 7, X an interval of 10 steps and M 150.
void keys_arms(ScrewState* st, uint8_t key) {
    constexpr char ARM_KEYS[] = "ASDFGH";
    constexpr char SPAWN_KEYS[] = "XCVBNM";
    constexpr int32_t SPAWNS[] = {10, 25, 50, 75, 100, 150};
    for (int32_t i = 0; i < 6; ++i) {
        if (key == static_cast<uint8_t>(ARM_KEYS[i])) st->arms = i + 2;
        if (key == static_cast<uint8_t>(SPAWN_KEYS[i])) st->spawn_interval = SPAWNS[i];
    }
    switch (key) {
    // An interval of 0 turns timed emitters off; clicks still start them.
    case 'Z': st->spawn_interval = 0; break;
    case 'Q': st->dot_mode = 0; break;
    case 'W': st->dot_mode = 1; break;
    case 'E': st->dot_mode = 2; break;
    case 'J':
        // The limits hold the sprite shift within 0..30 and keep the unsigned byte from wrapping
        // below 0.
        if (st->dot_offset > 0) --st->dot_offset;
        break;
    case 'K':
        if (st->dot_offset < 30) ++st->dot_offset;
        break;
    case 'L': st->spawn_random = st->spawn_random ? 0 : 1; break;
    default: break;
    }
}

void key_down(const InputEvent& ev, ScrewState* st) {
    const uint8_t key = ev.key;
    if (ev.lctrl) {
        // Left Ctrl with a digit only adds a type: 3 sets bit 2, value 4. Clearing is done for the
        // whole set with 0.
        if (key >= '1' && key <= '6')
            st->type_paint = static_cast<uint8_t>(st->type_paint | 1 << (key - '1'));
        if (key == '0') st->type_paint = 0;
        // Returns here so that a digit meant for painting does not also change the active type.
        return;
    }
    if (ev.ctrl) return;
    if (key >= '1' && key <= '6') {
        st->type = static_cast<uint8_t>(key - '0');
    } else if (st->type >= 1 && st->type <= 4) {
        keys_orbits(st, key);
    } else if (st->type == 5) {
        keys_arms(st, key);
    }
}

void pointer(ScrewState* st) {
    const InputPointer* p = mixer_pointer();
    // The centre follows the pointer on every pointer event, pressed or not.
    st->x = p->x;
    st->y = p->y;
    const uint8_t held = p->button ? 1 : 0;
    // The exchange runs only while the button is held and returns the earlier latch, so just the
    // first event of a hold counts as a press. The next line rearms it on release.
    const bool pressed = held && !BUTTON_LATCH.exchange(held);
    if (!held) BUTTON_LATCH.store(0);
    if (!pressed) return;
    const int32_t now = SHOW_TIME_MS.load(std::memory_order_relaxed);
    if (st->type == 5) {
        screw_start_emitter(st, st->x, st->y);
    } else if (st->type == 6) {
        // The first click starts the clock, so its own record gets time 0 and later ones count
        // from it.
        if (st->record_count == 0) st->record_start = now;
        if (st->record_count >= 0 && st->record_count < SCREW_RECORDS) {
            ScrewRecord& r = st->record[st->record_count++];
            // Stored as fired because the particle is spawned directly below; otherwise the next
            // replay would spawn it a second time.
            r = {st->x, st->y, 1, now - st->record_start};
        }
        // Outside the record limit test: a click still starts a particle when the record is full.
        screw_spawn_particle(st, st->x, st->y, now);
    }
}

void knobs(const InputEvent& ev, int32_t row, ScrewState* st) {
    // Knobs act only on type 5 and only for rows 0..3, which bounds the index into the knob
    // tables.
    if (st->type != 5 || row < 0 || row > 3) return;
    if (ev.knob_changed[row][0]) {
        st->arm_length += ev.knob_delta[row][0];
        // screw_arm draws nothing for a length under 10 and reports the radius as beyond reach,
        // which would free an emitter at its first render.
        if (st->arm_length < 10) st->arm_length = 10;
    }
    // A delta of 8 turns the branches by a further 0.25 radian.
    if (ev.knob_changed[row][1]) st->arm_turn += ev.knob_delta[row][1] / 32.0f;
    if (ev.knob_changed[row][2]) st->grow += ev.knob_delta[row][2] / 32.0f;
}

} // namespace

// A latch left set would swallow the next press if no event with the button up came first.
void screw_button_release() {
    BUTTON_LATCH.store(0);
}

void screw_input(ModuleCall* call, ScrewState* st) {
    const auto* ev = static_cast<const InputEvent*>(call->arg);
    if (!ev) return;
    switch (ev->type) {
    case INPUT_KEY_DOWN: key_down(*ev, st); break;
    case INPUT_POINTER: pointer(st); break;
    case INPUT_KNOBS: knobs(*ev, call->layer, st); break;
    default: break;
    }
}

} // namespace tv
