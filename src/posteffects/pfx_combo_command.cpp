/*
 * Carries out one combo command line: its fields are trimmed and lower-cased, the fault record is
 * told how many of them the word reads, and the first field picks the branch. Selections go
 * through combo_select, while marks and autochange options are written straight into the channel's
 * runtime record, whose autochange switch the posteffects tick reads.
 */
#include "posteffects/pfx_combo_command.h"

#include <string>

#include "base/fields.h"
#include "base/line_fault.h"
#include "base/random.h"
#include "posteffects/pfx_combos.h"
#include "posteffects/pfx_morph.h"
#include "posteffects/pfx_settings.h"

namespace tv {

namespace {

constexpr int32_t RANDOM_TRIES = 100;

std::string lower(std::string text) {
    field_trim_lower(text);
    return text;
}

// A numbered slot: the first bank only. A slot that holds no combo is a name of nothing.
int32_t first_bank_slot(const std::string& number, LineFault* fault) {
    // A number outside the bank lands on its nearer end: 75 becomes 49 and -2 becomes 0. The slot
    // is returned even when it is unused, so callers test it again before acting.
    const int32_t slot = util_clamp(line_number(fault, number, 1), 0, COMBO_BANK - 1);
    if (!COMBO_SLOTS[slot].used) line_fault_name(fault, number, 1);
    return slot;
}

// Up to 100 random tries over the slots 0, 9, 18, ..., 441; the first used one (and marked for the
// channel, when asked) is selected.
void select_random(int32_t channel, bool marked_only) {
    const PfxRuntime& r = PFX_RUNTIME[channel];
    // The bound ends the search when no slot fits; the channel then keeps its settings and no
    // fault is raised.
    for (int32_t n = 0; n < RANDOM_TRIES; ++n) {
        const int32_t slot = 9 * (rand_next() % COMBO_BANK);
        if (!COMBO_SLOTS[slot].used || (marked_only && !r.combo_marks[slot])) continue;
        combo_select(channel, slot);
        return;
    }
}

void select(int32_t channel, const std::string& what, LineFault* fault) {
    if (what == "rnd") {
        select_random(channel, false);
    } else if (what == "rnd_sel") {
        select_random(channel, true);
    } else if (what == "def") {
        // Needs no test of the used mark: combo_load_all fills this slot's settings without
        // setting it, and no clamped number reaches slot 450.
        combo_select(channel, COMBO_DEFAULT);
    } else {
        const int32_t slot = first_bank_slot(what, fault);
        if (COMBO_SLOTS[slot].used) combo_select(channel, slot);
    }
}

void apply(PfxRuntime& r, const std::string& what, const std::string& flag, LineFault* fault) {
    const uint8_t mark = static_cast<uint8_t>(line_flag(fault, flag, 2));
    // "all" reaches the used slots of all nine banks, whereas a number reaches only the first 50
    // slots.
    if (what == "all") {
        for (int32_t i = 0; i < PFX_COMBO_SLOTS; ++i)
            if (COMBO_SLOTS[i].used) r.combo_marks[i] = mark;
        return;
    }
    const int32_t slot = first_bank_slot(what, fault);
    if (COMBO_SLOTS[slot].used) r.combo_marks[slot] = mark;
}

} // namespace

void combo_command(ModuleCall* call) {
    const int32_t channel = call->layer;
    if (!call->line || channel < 0 || channel >= PFX_CHANNELS) return;
    PfxRuntime& r = PFX_RUNTIME[channel];
    const std::string word = lower(field_first(call->line));
    const std::string second = lower(field_second(call->line));
    const std::string third = lower(field_third(call->line));
    LineFault* fault = &call->fault;
    // "apply" reads a slot and a mark, every other word one value.
    line_fault_took(fault, word == "apply" ? 3 : 2);
    if (word == "select") {
        select(channel, second, fault);
    } else if (word == "apply") {
        apply(r, second, third, fault);
    } else if (word == "autochange") {
        r.autochange = static_cast<uint8_t>(line_flag(fault, second, 1));
    } else if (word == "autochange_time") {
        // 0 becomes 1 and 300 becomes 255, so the time is never zero.
        r.autochange_time = util_clamp(line_number(fault, second, 1), 1, 255);
    } else if (word == "autochange_mode") {
        static const char* const MODES[] = {"upward", "downward", "pingpong", "rand"};
        // The position in MODES is the stored mode number, so "pingpong" stores 2 and the order of
        // the words must stay. When m reaches 4 nothing matched, and the old mode remains.
        int32_t m = 0;
        while (m < 4 && second != MODES[m]) ++m;
        if (m < 4)
            r.autochange_mode = m;
        else
            line_fault_name(fault, second, 1);
    } else if (word == "autochange_fade") {
        r.autochange_fade = static_cast<uint8_t>(line_flag(fault, second, 1));
    } else if (word == "autochange_fade_delux") {
        r.autochange_fade_delux = static_cast<uint8_t>(line_flag(fault, second, 1));
    } else {
        call->unknown = 1;
    }
}

} // namespace tv
