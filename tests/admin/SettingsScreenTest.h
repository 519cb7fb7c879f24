#pragma once

#include "admin/SettingsScreens.h"
#include "core/Settings.h"
#include "support/ScreenTestOf.h"
#include "support/SignedInTest.h"

#include <QStringList>
#include <memory>
#include <stdexcept>

namespace medvale::test {

// The settings screens in a work area of their own on the test database, opened by a user with
// every right; the main window's title is recorded as frmPrinter sets it.
class SettingsScreenTest : public ScreenTestOf<SignedInTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        admin::RegisterSettingsScreens(registry, [this](const QString& printer) { titles << printer; });
    }

    template <typename Screen = ui::Screen> Screen* open(const QString& name) {
        auto* screen = qobject_cast<Screen*>(screens->open(name));
        if (screen == nullptr)
            throw std::runtime_error(name.toStdString() + " did not open");
        return screen;
    }
    void closeScreen(const QString& name) {
        if (ui::Screen* screen = screens->find(name))
            screen->close();
    }
    QVariant cell(const SettingCell& cell) { return Settings(session()).read(cell); }

    QStringList titles;
};

} // namespace medvale::test
