// Effects that displace pixels through maps or per-row offsets: LENS/TWIRL, OFFSET, 3D SPHERE, 3D PLANE,
// KALEIDO, HISTO DIST and VERTICAL 3D. Each takes the channel chain's call record.
#pragma once

#include "base/module_call.h"

namespace tv {

void pfx_fx_lens_twirl(ModuleCall* call);
void pfx_fx_offset(ModuleCall* call);
void pfx_fx_sphere3d(ModuleCall* call);
void pfx_fx_plane3d(ModuleCall* call);
void pfx_fx_kaleido(ModuleCall* call);
void pfx_fx_histo_dist(ModuleCall* call);
void pfx_fx_vertical3d(ModuleCall* call);

} // namespace tv
