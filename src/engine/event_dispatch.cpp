#include "engine/event_dispatch.h"

#include <cstring>

#include "base/log.h"
#include "base/startup_state.h"
#include "engine/row_events.h"
#include "mixer/mixer_events.h"

namespace tv {

int event_filter(Event*) {
    // "set", "trigger" and "trigger_remove" are consumed here once the interpreter has them.
    return 0;
}

void event_dispatch(Event* event) {
    const char* key = event->key;
    if (std::strcmp(key, "log") == 0) {
        if (event->value) log("%s", event->value);
    } else if (std::strcmp(key, "end") == 0) {
        QUIT_STATE = 2;
    } else if (std::strcmp(key, "start") == 0 || std::strcmp(key, "nop") == 0 ||
               std::strcmp(key, "eof") == 0) {
        // Markers: the replay's start, an empty step, a script's end line.
    } else if (row_event_dispatch(key, event->value)) {
        // A module put on a row, a row's parameter line, a key played into the rows.
    } else if (mixer_event_dispatch(key, event->value)) {
        // A mixer variable, a fader transition or its parameter, a blur mode.
    } else {
        static bool told = false;
        if (!told) {
            told = true;
            log("> events < the interpreter is not built yet: only start, end, log, nop, eof, "
                "source, state, the keys and the mixer events act");
        }
    }
}

} // namespace tv
