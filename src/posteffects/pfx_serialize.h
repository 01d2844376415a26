// The settings writer: a channel's record as command lines, in a fixed order that reading them back
// in turn rebuilds it. It starts with "init", writes a switch line only when the switch is on (before
// its level lines) and a generator line only when a generator is selected.
#pragma once

#include "base/module_call.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// Writes the record at call->layer_state through call->write_line, one line without line end a call.
void pfx_serialize(ModuleCall* call);
void pfx_serialize_record(const PfxSettings& s, void (*write_line)(const char* line));

} // namespace tv
