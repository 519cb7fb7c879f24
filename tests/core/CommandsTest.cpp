/*
 * Checks that a command needs its own flag, not a neighbouring one. With only S(5, Rvw), "Ultra
 * Sound" passes but "Test Entry" is refused until S(5, RB) is added. The dashboard's "Laboratory"
 * stays refused even with both.
 */
#include "core/Commands.h"

#include <gtest/gtest.h>

namespace medvale {
namespace {

using enum CommandPlace;

TEST(CommandMap, OneFlagDoesNotGrantItsNeighbours) {
    RightsMatrix labOnly;
    labOnly.set(S(5, Flag::Rvw), true);
    EXPECT_FALSE(CheckCommand(labOnly, *FindCommand(Menu, "Ultra Sound")));
    EXPECT_EQ(CheckCommand(labOnly, *FindCommand(Menu, "Test Entry")), refusals::PermissionNotGranted);
    labOnly.set(S(5, Flag::RB), true);
    EXPECT_FALSE(CheckCommand(labOnly, *FindCommand(Menu, "Test Entry")));
    EXPECT_EQ(CheckCommand(labOnly, *FindCommand(Dashboard, "Laboratory")), refusals::PermissionNotGranted);
}

} // namespace
} // namespace medvale
