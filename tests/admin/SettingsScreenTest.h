#pragma once

#include "admin/SettingsScreens.h"
#include "core/Settings.h"
#include "support/ScriptedMessages.h"
#include "support/SignedInTest.h"
#include "ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace medvale::test {

// The settings screens in a work area of their own on the test database, opened by a user with
// every right; the main window's title is recorded as frmPrinter sets it.
class SettingsScreenTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screens = std::make_unique<ui::ScreenRegistry>(workArea, session());
        admin::RegisterSettingsScreens(*screens, [this](const QString& printer) { titles << printer; });
    }
    void TearDown() override {
        workArea.closeAllSubWindows();
        screens.reset();
        SignedInTest::TearDown();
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
    // The control of that objectName on the screen; a missing one fails the test.
    template <typename Control = QWidget> Control* control(const QWidget* screen, const QString& name) {
        auto* found = screen->findChild<Control*>(name);
        if (found == nullptr)
            throw std::runtime_error("no control named " + name.toStdString());
        return found;
    }
    void click(const QWidget* screen, const QString& button) {
        control<QAbstractButton>(screen, button)->click();
    }

    QVariant cell(const SettingCell& cell) { return Settings(session()).read(cell); }

    ScriptedMessages messages;
    QMdiArea workArea;
    std::unique_ptr<ui::ScreenRegistry> screens;
    QStringList titles;
};

} // namespace medvale::test
