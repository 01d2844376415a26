// The table of the 51 effects of a channel's chain, in table order: the index is the effect's number in
// a record's order and pipeline arrays. Each row has the label the pipeline editor shows, the id the
// command lines use, the kernel that changes the frame and the check that says from the settings whether
// the kernel runs. A row without a kernel does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/module_call.h"
#include "posteffects/pfx_settings.h"

namespace tv {

// A kernel works on the call's frame slot with the call's settings and the buffers of its channel.
using PfxKernel = void (*)(ModuleCall* call);
// True when the kernel is to run. Only GAPPER's check writes (the frame count it will use).
using PfxCheck = bool (*)(PfxSettings* s);

struct PfxEffect {
    const char* label; // upper case, as the pipeline editor shows it
    const char* id;    // the name in "pipeline,<id>,x,y" lines
    PfxKernel kernel;
    PfxCheck check;
};

extern const PfxEffect PFX_EFFECTS[PFX_EFFECT_COUNT];

// The effect number of an id, or -1.
int32_t pfx_effect_find(std::string_view id);

// Writes the editor's default box positions into the working copy: five columns, the rows 7.06 pixels
// apart, each label centred on its column (the first column left-aligned, the last right-aligned at 360).
void pfx_layout_pipeline();

} // namespace tv
