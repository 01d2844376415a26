// The combo words of the control events: select a combo for a channel, mark combos for its autochange
// and set the autochange options.
#pragma once

#include "base/module_call.h"

namespace tv {

// One combo command line (the call's line: word, then up to two arguments, comma-separated) for the
// channel in the call's layer field. Words that match nothing do nothing and answer call->unknown; a
// slot that holds no combo, a mode of none of the words or no number where one is read answers
// call->fault.
void combo_command(ModuleCall* call);

} // namespace tv
