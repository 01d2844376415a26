/*
 * Drives the picture registry through adding, counting, lookup, group removal and refused adds,
 * using stack pictures told apart by address. The registry is one shared list, so the expected
 * counts and positions hold only if it is empty when a test begins. Positions follow the order of
 * adding.
 */
#include <gtest/gtest.h>

#include "base/mem.h"
#include "gfx/registry.h"

namespace tv {
namespace {

TEST(Registry, GroupsCountTheOtherModules) {
    Picture a{}, b{}, c{};
    ASSERT_EQ(picreg_add(&a, "noise\\a.tga", "noise"), 1);
    ASSERT_EQ(picreg_add(&b, "picblur\\b.tga", "picblur"), 1);
    ASSERT_EQ(picreg_add(&c, "noise\\c.tga", "noise"), 1);
    EXPECT_EQ(picreg_count(), 3);
    // The group calls leave out the named group's own entries: of noise, picblur, noise only &b
    // remains for "noise", so position 1 is past the end.
    EXPECT_EQ(picreg_count_group("noise"), 1);
    EXPECT_EQ(picreg_nth_in_group(0, "noise"), &b);
    EXPECT_EQ(picreg_nth_in_group(1, "noise"), nullptr);
    EXPECT_EQ(picreg_count_group("picblur"), 2);
    EXPECT_EQ(picreg_nth_in_group(1, "picblur"), &c);
    EXPECT_EQ(picreg_nth_in_group(-1, "picblur"), nullptr);
    EXPECT_EQ(picreg_nth(2), &c);
    EXPECT_EQ(picreg_nth(3), nullptr);
    EXPECT_EQ(picreg_nth(-1), nullptr);
}

TEST(Registry, RemovingAGroupKeepsTheOthersInOrder) {
    Picture a{}, b{}, c{}, d{};
    picreg_add(&a, "a", "noise");
    picreg_add(&b, "b", "picblur");
    picreg_add(&c, "c", "noise");
    picreg_add(&d, "d", "twister");
    picreg_remove_group("noise");
    ASSERT_EQ(picreg_count(), 2);
    EXPECT_EQ(picreg_nth(0), &b);
    EXPECT_EQ(picreg_nth(1), &d);
    EXPECT_EQ(picreg_find("a"), nullptr);
    picreg_remove_group("none");
    picreg_remove_group(nullptr);
    EXPECT_EQ(picreg_count(), 2);
    picreg_clear();
}

TEST(Registry, FindAndNames) {
    Picture a{}, b{}, never{};
    picreg_add(&a, "x.tga", "g");
    picreg_add(&b, "x.tga", "g");
    EXPECT_EQ(picreg_find("x.tga"), &a);
    // A find adds one to the count of the entry it returns. With equal names that is the first one
    // added.
    EXPECT_EQ(PICREG_ENTRIES[0]->used, 1);
    EXPECT_EQ(PICREG_ENTRIES[1]->used, 0);
    EXPECT_EQ(picreg_find("X.tga"), nullptr);
    EXPECT_EQ(picreg_find("x.tg"), nullptr);
    EXPECT_STREQ(picreg_name_of(&b), "x.tga");
    EXPECT_STREQ(picreg_name_of(&never), "unknown");
}

TEST(Registry, FullAndOutOfMemory) {
    Picture p{};
    mem_fail_next(1);
    EXPECT_EQ(picreg_add(&p, "n", "g"), 0);
    EXPECT_EQ(picreg_count(), 0);
    // The failed add used up no place, so all 512 are still free, and repeats of one picture and
    // name may fill them.
    for (int i = 0; i < PICREG_CAPACITY; ++i) ASSERT_EQ(picreg_add(&p, "n", "g"), 1);
    EXPECT_EQ(picreg_add(&p, "n", "g"), 0);
    EXPECT_EQ(picreg_count(), 512);
}

} // namespace
} // namespace tv
