/*
 * Holds the global module table and the layer slots against lists written out here, so an added,
 * moved or renamed entry has to be entered in these lists too. The first test walks MODULE_TABLE
 * by index and takes it as it stands, so whatever else changes the table in the same process must
 * put it back. The second calls module_table_reset first and then reads the slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "modules/module_table.h"

namespace tv {
namespace {

TEST(ModuleTable, FortyEightRowsInOrderThenTheEndRow) {
    const char* const names[MODULE_COUNT] = {
        "black",       "morvax",       "ms-dos",      "rotozoom",   "alfapic", "starfield",   "vecwrl",
        "stellar",     "earth",        "solar",       "vq-3d",      "colors",  "launchpad",   "pemrin",
        "shifter",     "render",       "capture",     "picblur",    "aviplay", "-krond-",     "tembrik",
        "picliner",    "picblock",     "picslicer",   "vq-schm",    "copper",  "twister",     "banner",
        "mapping",     "poemviz",      "slider",      "barok",      "grass",   "spectrum",    "noise",
        "screw",       "v_bmove",      "v_netsp",     "v_qr",       "v_packf", "gridconnect", "v_claimshow",
        "v_slideshow", "v_backgrshow", "v_themeshow", "v_prodshow", "v_net",   "mtadist",
    };
    struct Short {
        const char* name;
        const char* short_name;
    };
    // Just the modules whose short name is not their full name; the others are expected to use the
    // full one.
    const Short differing[] = {
        {"rotozoom", "rotozum"},    {"starfield", "starfld"},    {"launchpad", "launchp"},
        {"picliner", "picline"},    {"picblock", "picblck"},     {"picslicer", "picslic"},
        {"spectrum", "spectrm"},    {"gridconnect", "gridcon"},  {"v_claimshow", "v_claim"},
        {"v_slideshow", "v_slide"}, {"v_backgrshow", "v_bckgr"}, {"v_themeshow", "v_theme"},
        {"v_prodshow", "v_prods"}};
    std::set<ModuleDispatch> dispatches; // each row its own module
    for (int i = 0; i < MODULE_COUNT; ++i) {
        const ModuleEntry& e = MODULE_TABLE[i];
        SCOPED_TRACE(names[i]);
        ASSERT_NE(e.dispatch, nullptr);
        // The insert reports false for a dispatch already in the set, which catches two rows
        // sharing one function.
        EXPECT_TRUE(dispatches.insert(e.dispatch).second);
        EXPECT_STREQ(e.name, names[i]);
        std::string expected_short = names[i];
        for (const Short& s : differing)
            if (expected_short == s.name) expected_short = s.short_name;
        EXPECT_EQ(e.short_name, expected_short);
        // Seven characters is the longest allowed: "-krond-" fits as it is, while "starfield" with
        // nine needs "starfld".
        EXPECT_LE(std::strlen(e.short_name), 7u);
        // Indexes 11 and 12 are "colors" and "launchpad"; the kind is tied to the position, so
        // reordering the table changes this line as well.
        const bool tool = i == 11 || i == 12;
        EXPECT_EQ(e.kind, tool ? MODKIND_TOOL : MODKIND_SOURCE);
        // Index 1 is "morvax", the one module expected to be loaded always.
        EXPECT_EQ(e.load_state, i == 1 ? MODSTATE_ALWAYS : MODSTATE_OFF);
        EXPECT_EQ(e.panel, nullptr);
        EXPECT_EQ(e.state, nullptr);
        EXPECT_EQ(e.state_size, 0);
    }
    // The row after the last has no dispatch, and loops over the table stop at it.
    EXPECT_EQ(MODULE_TABLE[MODULE_COUNT].dispatch, nullptr);
}

TEST(ModuleTable, FiveRowsStartEmptyAtFullSpeed) {
    // The slots are global, so they are reset before their starting values are read.
    module_table_reset();
    const char* const names[LAYER_COUNT][2] = {
        {"down", "s1"}, {"up", "s2"}, {"right", "s3"}, {"master", "mst"}, {"tool", "tl"}};
    for (int r = 0; r < LAYER_COUNT; ++r) {
        EXPECT_STREQ(LAYER_SLOTS[r].name, names[r][0]);
        EXPECT_STREQ(LAYER_SLOTS[r].short_name, names[r][1]);
        // A module index of -1 marks a row without a module, as 0 is already "black".
        EXPECT_EQ(LAYER_SLOTS[r].module, -1);
        EXPECT_EQ(LAYER_SLOTS[r].speed, 100);
        EXPECT_EQ(LAYER_SLOTS[r].flag, 0);
        EXPECT_EQ(LAYER_SLOTS[r].module_text[0], 0);
    }
    EXPECT_EQ(CURRENT_ROW, 0);
}

} // namespace
} // namespace tv
