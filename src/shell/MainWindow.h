#pragma once

#include "core/Commands.h"
#include "core/LocalFiles.h"
#include "core/Session.h"
#include "ui/ScreenRegistry.h"

#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>

class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace medvale::shell {

// frmMD: the program's one top-level window. Its menus, toolbar and the dashboard give every command;
// each command checks its right when it runs (Commands), and opens its screen through the registry.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `freshWorkstation`: this start found no local files yet (a first start may create the database).
    // The window covers the screen's available area.
    MainWindow(Session& session, const LocalFiles& files, bool freshWorkstation, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* workArea() const { return workArea_; }
    ui::ScreenRegistry& screens() { return *screens_; }

    // Whether the command can run at all in this build: its screen or report is there.
    bool available(const Command& command) const;
    // Runs a command: refused by its right it shows the refusal and opens nothing.
    void runCommand(const Command& command);
    // The reports of the main window (supplier balances, expiry) are shown through this, once the
    // report engine provides it.
    void setReportHandler(std::function<void(const QString& report)> handler);

    // Before login: every menu but "Norvane" and "Learning", and the toolbar, disabled.
    void LockMenus();
    // After a successful login: menus and entries by the user's rights; the toolbar enabled.
    void ApplyMenuRights();
    // F6: the workstation's next printer; the title shows it.
    void CycleDefaultPrinter();
    // "Log Off User": menus locked, the active screen closed, the login screen shown again empty.
    void LogOff();
    // After login: the dashboard opens, which sets the toolbar buttons and the expiry alert.
    void showDashboard();
    // The toolbar positions by the user's rights, and the expiry alert by the expiring batches.
    void applyToolbarRights();
    void startExpiryAlert();

    // The frame's own title ("Medvale    (Printer : ... )"); a maximised screen does not replace it.
    void setMainTitle(const QString& title);

    QMenu* menu(const QString& caption) const { return menus_.value(caption); }
    QAction* entry(CommandPlace place, const QString& caption) const;
    QAction* toolbarPosition(int position) const;
    QTimer* expiryBlink() const { return expiryBlink_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    QAction* addCommand(QMenu* menu, CommandPlace place, const QString& caption,
                        const QKeySequence& key = {});
    void runAction(const Command& command);
    void blinkExpiry();
    void setExpiryPicture(int picture);

    Session& session_;
    const LocalFiles& files_;
    QMdiArea* workArea_;
    std::unique_ptr<ui::ScreenRegistry> screens_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> entries_;
    QList<QAction*> toolbarPositions_;
    QToolBar* toolbar_ = nullptr;
    QTimer* expiryBlink_;
    std::function<void(const QString&)> reportHandler_;
    QString mainTitle_ = "Medvale";
};

} // namespace medvale::shell
