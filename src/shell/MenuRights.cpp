/*
 * Maps a user's RightsMatrix to three results: which main-window menus are enabled, which menu
 * entries are enabled, and which toolbar positions are shown. Each result comes from a fixed list
 * of rights tested with rights.has.
 */
#include "shell/MenuRights.h"

namespace medvale::shell {

using enum Flag;

// Any menu name not listed returns true. "Patient" needs only one of its three rights, e.g. a user
// with just the second one still gets the menu.
bool MenuEnabled(const RightsMatrix& rights, const QString& menu) {
    if (menu == "Mian" || menu == "Database")
        return true;
    if (menu == "Patient")
        return rights.has(S(2, Rvw)) || rights.has(S(3, Rvw)) || rights.has(S(4, Rvw));
    if (menu == "Accounts")
        return rights.has(S(1, Rvw));
    if (menu == "Laboratory")
        return rights.has(S(5, Rvw)) || rights.has(S(6, Rvw));
    if (menu == "Pharmacy")
        return rights.has(S(7, Rvw));
    if (menu == "Reports")
        return rights.has(S(12, Rvw));
    return true;
}

// Every entry not named here is enabled, so only these four depend on a right.
bool EntryEnabled(const RightsMatrix& rights, const QString& entry) {
    if (entry == "Clinic Information")
        return rights.has(S(12, rA));
    if (entry == "Options")
        return rights.has(S(12, RB));
    if (entry == "Printer Queue")
        return rights.has(S(12, RC));
    if (entry == "Management Section")
        return rights.has(S(12, Rh));
    return true;
}

// One right can show several positions, e.g. the first right listed shows 3, 7 and 11. Positions
// with no row here are never added.
QSet<int> VisibleToolbarPositions(const RightsMatrix& rights) {
    // Position shown by which right; 12 and 15 stay hidden.
    static const std::pair<int, Right> shownBy[] = {
        {3, S(2, Rvw)}, {4, S(3, Rvw)},  {5, S(5, Rvw)},  {6, S(5, RC)},    {7, S(2, Rvw)},  {8, S(1, Rvw)},
        {9, S(9, Rvw)}, {10, S(1, Rvw)}, {11, S(2, Rvw)}, {13, S(11, Rvw)}, {14, S(1, Rvw)}, {16, S(7, RRPt)},
    };
    QSet<int> visible{1, 2, 17};
    for (const auto& [position, right] : shownBy)
        if (rights.has(right))
            visible.insert(position);
    return visible;
}

} // namespace medvale::shell
