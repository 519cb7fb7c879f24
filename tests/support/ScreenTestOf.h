#pragma once

#include "support/ScriptedMessages.h"
#include "support/ShownReport.h"
#include "support/WidgetFinder.h"
#include "ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace medvale::test {

// A screen test over a database fixture `Base`: the screens that registerScreens adds, in a work area,
// with scripted messages.
template <typename Base> class ScreenTestOf : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::IsSkipped() || Base::HasFatalFailure())
            return;
        workArea.resize(1400, 1000);
        screens = std::make_unique<ui::ScreenRegistry>(workArea, Base::session());
        registerScreens(*screens);
    }
    void TearDown() override {
        workArea.closeAllSubWindows();
        screens.reset();
        Base::TearDown();
    }

    virtual void registerScreens(ui::ScreenRegistry& registry) = 0;

    static void click(const QWidget* screen, const QString& button) {
        Child<QAbstractButton>(screen, button)->click();
    }

    // Each detail row of the report shown in the work area, its text boxes joined by " | ".
    std::vector<std::string> shownReport(const QString& name) {
        const ui::report::ReportDocument* report = ShownReport(workArea, name);
        return report ? DetailRows(*report) : std::vector<std::string>{};
    }

    ScriptedMessages messages;
    QMdiArea workArea;
    std::unique_ptr<ui::ScreenRegistry> screens;
};

} // namespace medvale::test
