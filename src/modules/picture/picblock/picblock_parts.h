// What the parts of picblock share: the block render, the parameter lines and the panel.
#pragma once

#include "modules/picture/picblock/picblock.h"

namespace tv {

void picblock_render(ModuleCall* call, PicblockState* st);
void picblock_borders(ModuleCall* call, const PicblockState* st);
void picblock_save(ModuleCall* call, const PicblockState* st);
void picblock_parse(ModuleCall* call, PicblockState* st);
void picblock_panel(ModuleCall* call, PicblockState* st);

} // namespace tv
