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

// The program's main window on the test database, with every screen a command opens standing in
// as an empty screen, so the rights alone decide what opens.
class ShellTest : public WindowTest {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        for (const Command& command : AllCommands())
            if (command.opensScreen() && !registry.has(command.target))
                registry.add(command.target, [name = command.target](const ui::ScreenContext& context) {
                    return new StandInScreen(name, context);
                });
    }

    bool opened(const QString& screen) const { return window->screens().find(screen) != nullptr; }
};

} // namespace medvale::test
