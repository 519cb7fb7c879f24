#pragma once

#include "ui/Screen.h"

#include <QHash>
#include <QString>
#include <functional>

class QMdiArea;

namespace medvale::ui {

// Makes one screen; the registry places it in the work area.
using ScreenFactory = std::function<Screen*(const ScreenContext& context)>;

// Opens screens by their name (frmPatient) in the main window's work area. Each subsystem adds the
// factories of its own screens; a screen that is open already is brought to the front, never
// opened twice.
class ScreenRegistry {
public:
    ScreenRegistry(QMdiArea& workArea, Session& session);
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;

    void add(const QString& name, ScreenFactory factory);
    bool has(const QString& name) const { return factories_.contains(name); }

    // The open screen of that name, or nullptr.
    Screen* find(const QString& name) const;
    // Brings the open screen to the front, or makes it, runs its opening work and shows it. Throws
    // std::out_of_range for a name no subsystem has added.
    Screen* open(const QString& name);
    // Opens the screen as `open` does and has it load the values.
    Screen* handOff(const QString& name, const HandOff& values);

    QMdiArea& workArea() const { return workArea_; }

private:
    QMdiArea& workArea_;
    Session& session_;
    QHash<QString, ScreenFactory> factories_;
};

} // namespace medvale::ui
