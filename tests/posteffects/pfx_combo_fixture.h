// Combos for the tests: the posteffects fixture with every combo slot freed afterwards, slots filled in
// memory, and combo files written as the combo save writes them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "pfx_fixture.h"
#include "posteffects/pfx_combos.h"

namespace tv::test {

class ComboTest : public PfxTest {
  public:
    void SetUp() override {
        PfxTest::SetUp();
        combo_clear_all();
        for (PfxRuntime& r : PFX_RUNTIME) pfx_runtime_defaults(&r);
    }
    void TearDown() override {
        combo_clear_all();
        PfxTest::TearDown();
    }

    // The record into the slot, marked used.
    static void put(int32_t slot, const PfxSettings& s, const char* name = "C") {
        ComboSlot& c = COMBO_SLOTS[slot];
        c.used = 1;
        combo_set_text(c.name, name, true);
        mem_release(&c.settings);
        mem_alloc(&c.settings, sizeof(PfxSettings));
        std::memcpy(c.settings, &s, sizeof s);
    }
    // The defaults with the lines applied.
    static PfxSettings record(const std::vector<std::string>& lines) {
        PfxSettings s = defaults();
        parse(&s, lines);
        return s;
    }
    // A combo file: the four header lines, then the record's lines as the settings writer gives them.
    static std::string combo_text(const char* name, const char* pos, const char* icon, const PfxSettings& s) {
        std::string out = std::string("$combo_name,") + name +
                          "\r\n$combo_desc,made by a test\r\n$combo_pos," + pos + "\r\n$combo_icon," + icon +
                          "\r\n";
        for (const std::string& line : serialize(s)) out += line + "\r\n";
        return out;
    }
};

} // namespace tv::test
