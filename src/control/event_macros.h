// Value macros of events: {for,from,to,step,duration}, {rnd,min,max} and {str,name}.
#pragma once

#include "control/event.h"

namespace tv {

// Longest expanded value, and longest macro argument.
constexpr int MACRO_VALUE_MAX = 79;
constexpr int MACRO_ARG_MAX = 31;

// Expands the first macro of the event's value in place; a "for" ramp also posts its later steps.
void event_expand_macros(Event* event);
// True when the value holds a macro that event_expand_macros would look at.
bool event_value_has_macro(const char* value);

} // namespace tv
