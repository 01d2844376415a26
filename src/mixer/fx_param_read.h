// Readers of the numbers in the overlay and scene-cut events and their parameters, answering what does
// not read wholly as a fault of the line.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/line_fault.h"

namespace tv {

// The numbers of a field joined by '-' ("attack-hold-release", "start-peak", "x-y"): part i into out[i]
// for i < count, a part that is missing or no number reading as 0 (with defines as script_define_value
// reads one, else as util_atoi); count 1 reads the whole field, unsplit. The field is noted when a part
// is not wholly a number, or when it has more than `most` parts (those past count are ignored): as read
// ("0-70x" and "0-70-80" read as 0-70, "100" for three parts as 100-0-0), or as no number when no part
// reads as one.
void mixer_dashed_numbers(std::string_view text, bool defines, int32_t* out, int32_t count, int32_t most,
                          LineFault* fault, int32_t field);
// A parameter read as a decimal number (util_atoi), noted as field 0 when it is given and not wholly
// one; the empty text reads as 0.
int32_t mixer_param_number(const char* text, LineFault* fault);

} // namespace tv
