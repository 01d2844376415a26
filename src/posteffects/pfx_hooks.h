// What the posteffects answer to the layers below them: the mixer's channel copy and its panel
// refresh. Installed once at start-up.
#pragma once

#include <cstdint>

namespace tv {

void pfx_hooks_install();

// Copies channel from's whole settings record onto channel to. The copy's build caches are marked
// empty, since they describe the other channel's tables.
void pfx_copy_channel(int32_t from, int32_t to);
// Raises PFX_PANEL_REFRESH.
void pfx_panel_refresh();

} // namespace tv
