/*
 * Keeps a fixed table of media players, where a slot's active flag decides whether run, stop and
 * close reach its player. Opening clears the table on first use, closes the slot's old player,
 * opens the new one and only then marks the slot active. Calls on an idle or out-of-range slot do
 * nothing.
 */
#include "control/media_slots.h"

#include <string>

#include "base/file_names.h"
#include "base/log.h"

namespace tv {

MediaSlot MEDIA_SLOTS[MEDIA_SLOT_COUNT];

namespace {
bool TABLE_CLEARED = false;

// The slot when the table is cleared and the slot is active, else null.
MediaSlot* active_slot(int32_t slot) {
    if (!TABLE_CLEARED || slot < 0 || slot >= MEDIA_SLOT_COUNT) return nullptr;
    return MEDIA_SLOTS[slot].active ? &MEDIA_SLOTS[slot] : nullptr;
}
} // namespace

void media_init() {
    if (TABLE_CLEARED) return;
    for (MediaSlot& s : MEDIA_SLOTS) s = MediaSlot{};
    TABLE_CLEARED = true;
}

int32_t media_graph_open(int32_t slot, const DatName& name) {
    if (slot < 0 || slot >= MEDIA_SLOT_COUNT) return 1;
    // The player reads the loose file under dat/, never the pack.
    const std::string path = name.ok() ? file_dat_path(name) : std::string();
    std::string error;
    // Replaces the handle without closing an earlier one; media_open closes the slot first for
    // that reason.
    MEDIA_SLOTS[slot].player = media_player_open(name.ok() ? path.c_str() : nullptr, &error);
    if (MEDIA_SLOTS[slot].player) return 0;
    log("> media < %s: %s", path.c_str(), error.c_str());
    return 1;
}

int32_t media_open(int32_t slot, const DatName& name) {
    if (slot < 0 || slot >= MEDIA_SLOT_COUNT) return 1;
    // Must come before media_close, because a later first clearing would wipe the slot just
    // opened.
    media_init();
    media_close(slot);
    if (media_graph_open(slot, name) != 0) {
        MEDIA_SLOTS[slot] = MediaSlot{};
        return 1;
    }
    MEDIA_SLOTS[slot].active = 1;
    return 0;
}

void media_run(int32_t slot) {
    if (MediaSlot* s = active_slot(slot)) media_player_run(s->player);
}

void media_stop(int32_t slot) {
    if (MediaSlot* s = active_slot(slot)) media_player_stop(s->player);
}

void media_close(int32_t slot) {
    MediaSlot* s = active_slot(slot);
    if (!s) return;
    // The player is stopped before its handle is closed, and the slot is emptied last.
    media_player_stop(s->player);
    media_player_close(s->player);
    *s = MediaSlot{};
}

} // namespace tv
