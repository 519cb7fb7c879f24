#pragma once

#include "admin/AdministratorPassword.h"
#include "core/Passwords.h"
#include "support/WindowTest.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace medvale::test {

// An empty screen that takes any hand-off, standing in for a screen another subsystem builds.
class StandInScreen : public ui::Screen {
public:
    using ui::Screen::Screen;

protected:
    void loadHandOff(const ui::HandOff&) override {}
};

// The program's main window on the test database, with every screen a command or the login screen's
// management button opens standing in as an empty screen, so the rights alone decide what opens.
class ShellTest : public WindowTest {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        QStringList targets{"frmAdmin"};
        for (const Command& command : AllCommands())
            if (command.opensScreen())
                targets << command.target;
        for (const QString& target : targets)
            if (!registry.has(target))
                registry.add(target, [target](const ui::ScreenContext& context) {
                    return new StandInScreen(target, context);
                });
    }

    bool opened(const QString& screen) const { return window->screens().find(screen) != nullptr; }
};

} // namespace medvale::test
