// The posteffect command language: one line "keyword,value1,value2,value3" changes the settings record
// of the call record's layer_state. Fields are trimmed, lower-cased and cut to 31 characters; a keyword,
// word or value that matches nothing changes nothing, and every number is clamped to its keyword's
// range.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/module_call.h"
#include "posteffects/pfx_settings.h"

namespace tv {

constexpr size_t PFX_FIELD_MAX = 31;

// Reads call->line into the record at call->layer_state; call->layer names the channel for the lines
// that reset it or build its tables. A keyword that is not in the language answers call->unknown = 1;
// a value that matches nothing, or is no number where one is read, answers call->fault.
void pfx_parse(ModuleCall* call);
// The same for one line and record (the channel's buffers are those of channel); false when the
// line's keyword is not in the language. A value's fault goes to the record, when one is given.
bool pfx_parse_line(PfxSettings* s, int32_t channel, std::string_view line, LineFault* fault = nullptr);

} // namespace tv
