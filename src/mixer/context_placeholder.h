// Stand-in for the input context sets until the channel views are built: selecting a set changes
// nothing yet and logs once that it is not built.
#pragma once

#include <cstdint>

namespace tv {

void mixer_select_context(int32_t set);

} // namespace tv
