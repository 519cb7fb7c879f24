#pragma once

#include "core/Rights.h"

#include <optional>
#include <vector>

#include <QString>

namespace medvale {

// Where a command is given: a main-window menu entry, a toolbar button, an entry of the toolbar's
// "Pharmacy" drop-down, or a dashboard button.
enum class CommandPlace { Menu, Toolbar, PharmacyMenu, Dashboard };

// The message a refused command shows, with a stop icon.
struct Refusal {
    QString text;
    QString title;
    bool operator==(const Refusal&) const = default;
};

namespace refusals {
inline const Refusal PermissionNotGranted{"Permission not granted.", "User Rights"};
inline const Refusal SectionNotGranted{"Permission not granted to this section", "User Rights"};
inline const Refusal RightsRestriction{"User rights restriction.", "Rights"};
} // namespace refusals

// What a command does: open a screen by its name (on a tab, where given), or run one of the main
// window's own actions ("LogOff", "Exit", "CycleDefaultPrinter", "UpgradeSchema", "ExpiryReport",
// "SupplierBalances", "About", "OpenAddress"), or nothing at all.
struct Command {
    CommandPlace place;
    QString caption;
    QString target;
    std::optional<Right> right;
    Refusal refusal = refusals::PermissionNotGranted;
    int tab = -1;

    bool opensScreen() const { return target.startsWith("frm"); }
};

// Every command of the main window, its toolbar and the dashboard, with the right it needs.
const std::vector<Command>& AllCommands();
const Command* FindCommand(CommandPlace place, const QString& caption);
// The refusal a user meets for the command, or nothing when the command may run.
std::optional<Refusal> CheckCommand(const RightsMatrix& rights, const Command& command);

} // namespace medvale
