#pragma once

#include "core/LocalFiles.h"
#include "ui/Screen.h"

#include <QHash>

class QLabel;
class QPushButton;

namespace medvale::shell {

class MainWindow;

// frmMain: the dashboard of large buttons for the daily work, filling the main window after login.
class Dashboard : public ui::Screen {
    Q_OBJECT
public:
    Dashboard(const ui::ScreenContext& context, MainWindow& mainWindow, const LocalFiles& files);

    // Runs the start-up again, for the next user after a log-off.
    void refresh();
    QPushButton* button(const QString& caption) const { return buttons_.value(caption); }

protected:
    void load() override;

private:
    MainWindow& mainWindow_;
    const LocalFiles& files_;
    QLabel* title_;
    QHash<QString, QPushButton*> buttons_;
};

} // namespace medvale::shell
