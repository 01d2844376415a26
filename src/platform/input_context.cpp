/*
 * Copies the stored pointer set of one view into the calling thread's current pointer state. The
 * engine thread is recognised by its id and gets ENGINE_POINTER, which MIXER_INPUT also refers to;
 * other threads get a thread_local copy, so their selections leave the engine's state alone.
 */
#include "platform/input_context.h"

#include <thread>

#include "base/mixer_flags.h"

namespace tv {

InputSets INPUT_SETS{};
InputPointer ENGINE_POINTER{};
MixerInput MIXER_INPUT{INPUT_NONE, 0, 0, &ENGINE_POINTER};

namespace {
// Until mixer_input_engine_thread is called, the thread that ran static initialisation counts as
// the engine thread.
std::thread::id ENGINE_THREAD = std::this_thread::get_id();
thread_local InputPointer THREAD_POINTER{};
} // namespace

void mixer_input_engine_thread() {
    ENGINE_THREAD = std::this_thread::get_id();
}

InputPointer* mixer_pointer() {
    return std::this_thread::get_id() == ENGINE_THREAD ? &ENGINE_POINTER : &THREAD_POINTER;
}

int32_t mixer_layout_context() {
    static const int32_t SETS[8] = {0, 3, 4, 5, 6, 1, 2, -1};
    // Layout 1 gives set 3 and layout 5 gives set 1; layout 7, the quad view, gives -1, and higher
    // values give 1.
    return MIXER_LAYOUT <= 7 ? SETS[MIXER_LAYOUT] : 1;
}

void mixer_select_context(int32_t set) {
    if (set == -1) set = mixer_layout_context();
    // The quad view has no set of its own: the master output view's stands in.
    if (set < 0 || set >= INPUT_CONTEXT_SETS) set = 0;
    InputPointer* p = mixer_pointer();
    p->x = INPUT_SETS.x[set];
    p->y = INPUT_SETS.y[set];
    p->wheel = INPUT_SETS.wheel[set];
    p->button = static_cast<uint8_t>(INPUT_SETS.button[set] & 0xFF);
    p->button2 = INPUT_SETS.button2[set];
    p->wheel_button = INPUT_SETS.wheel_button[set];
}

} // namespace tv
