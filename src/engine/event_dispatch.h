// The interpreter's entry points for due events: the filter that consumes some events before their
// value macro is expanded, and the dispatch that executes an event by its key.
#pragma once

#include "base/module_call.h"
#include "control/event.h"

namespace tv {

// Where "combo" events send their combo command (the posteffects' own; tests put theirs in).
extern void (*EVENT_COMBO_COMMAND)(ModuleCall* call);

// 1 when it consumed the event, 0 when the event is to be expanded and dispatched.
int event_filter(Event* event);
// Executes the event by its key; an unknown key does nothing.
void event_dispatch(Event* event);

} // namespace tv
