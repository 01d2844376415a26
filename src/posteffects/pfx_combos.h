// Combos: stored posteffect settings records, each with a name, a description, a label picture of the
// name and a 64 x 24 icon. Slots 0..449 (nine banks of 50) hold the combos loaded from the combo files
// at start-up and those the GUI saves; slot 450 holds the reset defaults ("def").
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/picture.h"
#include "posteffects/pfx_settings.h"

namespace tv {

constexpr int32_t COMBO_SLOT_COUNT = PFX_COMBO_SLOTS + 1;
constexpr int32_t COMBO_DEFAULT = PFX_COMBO_SLOTS; // the slot of the reset defaults
constexpr int32_t COMBO_BANK = 50;                 // slots per bank (GUI page)
constexpr int32_t COMBO_TEXT_MAX = 63;             // characters of a name or a description
constexpr int32_t COMBO_LINE_MAX = 128;            // characters of a combo file line
constexpr int32_t COMBO_ICON_WIDTH = 64;
constexpr int32_t COMBO_ICON_HEIGHT = 24;
constexpr int32_t COMBO_LABEL_HEIGHT = 7;

// The folder of the combo files and their icons, and the picture of a combo without an icon.
extern const char* const COMBO_FOLDER;
extern const char* const COMBO_NOICON;

struct ComboSlot {
    uint8_t used;
    char name[COMBO_TEXT_MAX + 1]; // upper case
    char desc[COMBO_TEXT_MAX + 1];
    Picture label;         // 8-bit: the name in bitmap font 0, 7 rows high
    Picture icon;          // 32-bit, 64 x 24
    PfxSettings* settings; // the stored record (counted allocator), null while the slot is free
};

extern ComboSlot COMBO_SLOTS[COMBO_SLOT_COUNT];
// The used slots among 0..449 after loading.
extern int32_t COMBO_COUNT;

// Frees every slot's pictures and record and clears all 451 slots.
void combo_clear_all();
// Loads every combo file "tarvelin\combos\*.cmb" (loose files under dat/, in name order) through
// channel 0's settings, then puts channel 0 back to the defaults and fills the default slot.
void combo_load_all();
// Loads one combo file of the combo folder by its file name into its slot.
void combo_load_file(const char* file);
// (Re)builds the slot's label from its name.
void combo_label_render(int32_t slot);
// The slot's record over the channel's settings, its build caches marked empty.
void combo_copy_to_channel(int32_t channel, int32_t slot);
// A slot's name or description: the text cut to 63 characters, upper-cased for a name.
void combo_set_text(char (&dest)[COMBO_TEXT_MAX + 1], std::string_view text, bool upper);

// The number of used slots among 0..449, and the slot of the n-th of them (counted from 1), or -1.
int32_t combo_stored_count();
int32_t combo_stored_slot(int32_t n);

} // namespace tv
