/*
 * Checks that a fatal text reaches standard error whatever the box hook does, and that fatal_box
 * returns whether a box was shown. Two hooks play a machine with a display and one without.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/fatal.h"

namespace tv {
namespace {

std::string BOX_TEXT, BOX_CAPTION;
bool box_with_display(const char* text, const char* caption) {
    BOX_TEXT = text;
    BOX_CAPTION = caption;
    return true;
}
bool box_without_display(const char*, const char*) {
    return false;
}

TEST(Fatal, TextAlwaysGoesToStandardErrorAndToTheBoxWhenThereIsOne) {
    EXPECT_STREQ(FATAL_PACK_TEXT, "FATAL: DONT MESS WITH MORVAX DATAPACK - LEET THE RITES");
    EXPECT_EQ(fatal_caption(), "Morvax Tarvelin 0.77.0.0 beta");
    struct Case {
        FatalBoxHook hook;
        bool shown;
    } cases[] = {{nullptr, false}, {box_without_display, false}, {box_with_display, true}};
    for (const Case& c : cases) {
        FATAL_BOX_HOOK = c.hook;
        testing::internal::CaptureStderr();
        EXPECT_EQ(fatal_box(FATAL_PACK_TEXT), c.shown);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(FATAL_PACK_TEXT) + "\n");
    }
    // These hold the texts of the last case, the only one whose hook stores them.
    EXPECT_EQ(BOX_TEXT, FATAL_PACK_TEXT);
    EXPECT_EQ(BOX_CAPTION, "Morvax Tarvelin 0.77.0.0 beta");
    // The hook is global and would otherwise stay set for later tests.
    FATAL_BOX_HOOK = nullptr;
}

} // namespace
} // namespace tv
