// Media playback slots: a table of players, each opened on one sound file and started and stopped by
// the Launchpad's sample pads (sample n plays in slot n + 4).
#pragma once

#include <cstdint>

#include "base/file_names.h"
#include "os/media.h"

namespace tv {

constexpr int MEDIA_SLOT_COUNT = 68;

struct MediaSlot {
    int32_t active; // 1 while a player is open
    MediaHandle player;
};
extern MediaSlot MEDIA_SLOTS[MEDIA_SLOT_COUNT];

// Clears the table once; later calls do nothing.
void media_init();
// Opens the player of the checked name's loose file under dat/; 0 on success, 1 on failure.
int32_t media_graph_open(int32_t slot, const DatName& name);
// Closes what the slot holds, then opens the name in it; 0 on success (the slot is active), else 1.
int32_t media_open(int32_t slot, const DatName& name);
void media_run(int32_t slot);
void media_stop(int32_t slot);
void media_close(int32_t slot);

} // namespace tv
