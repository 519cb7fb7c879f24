#pragma once

#include "core/Rights.h"

#include <QString>
#include <utility>
#include <vector>

namespace medvale::admin {

// One tab of the rights editor's section tabs: the section it holds, the section's own check box
// (Rvw) with its label, and the "Detailed Rights" check boxes with theirs.
struct RightsTab {
    int section;
    QString caption;
    // Hidden tabs are never shown, so their flags are never written.
    bool shown;
    QString sectionLabel;
    std::vector<std::pair<Flag, QString>> details;
};

// The twelve section tabs in order: tab k holds section k + 1.
const std::vector<RightsTab>& RightsTabs();
// The rights the editor writes: the section flag and the details of every shown tab.
std::vector<Right> EditableRights();

} // namespace medvale::admin
