/*
 * Builds the dashboard screen: a large centred title, the program version, and a 4 by 3 grid of
 * buttons, each running the dashboard command of the same caption through the main window. load()
 * runs the start-up, which puts the clinic name in the title and sets the main window's title. It
 * then enables each button by the user's rights and the command's availability, applies the
 * toolbar rights and starts the expiry alert. refresh() runs load() again under the screen's
 * guard.
 */
#include "shell/Dashboard.h"

#include "core/Commands.h"
#include "shell/DashboardStartup.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowTitle.h"
#include "shell/ProgramVersion.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::shell {

Dashboard::Dashboard(const ui::ScreenContext& context, MainWindow& mainWindow, const LocalFiles& files)
    : ui::Screen("frmMain", context)
    , mainWindow_(mainWindow)
    , files_(files)
    , title_(new QLabel(this)) {
    setWindowTitle("Main Screen");
    setFocusPolicy(Qt::StrongFocus);
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    title_->setObjectName("lblTitle");
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    layout->addWidget(title_);
    auto* version = new QLabel(ProgramVersionText(), frame);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    // The captions are also the command keys: FindCommand looks each one up under
    // CommandPlace::Dashboard, on click and in load(). A caption with no matching command gives a
    // button that stays disabled and does nothing.
    const QStringList rows[] = {{"Reception", "Laboratory", "Lab Reports"},
                                {"Sale Invoice", "Sale Return", "P. Accounts"},
                                {"Stock Purchase", "Purch. Return", "Supplier Acc."},
                                {"Doctor", "Expenses", "Close"}};
    auto* grid = new QGridLayout();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            const QString caption = rows[row][column];
            auto* button = new QPushButton(caption, frame);
            button->setMinimumSize(220, 80);
            buttons_.insert(caption, button);
            grid->addWidget(button, row, column);
            connect(button, &QPushButton::clicked, this, [this, caption] {
                if (const Command* command = FindCommand(CommandPlace::Dashboard, caption))
                    mainWindow_.runCommand(*command);
            });
        }
    layout->addLayout(grid);
    setMainFrame(frame);
}

void Dashboard::refresh() {
    runGuarded([this] { load(); }, ui::AfterReconnect::RunAgain);
}

void Dashboard::load() {
    title_->setText(RunDashboardStartup(session(), files_));
    mainWindow_.setMainTitle(MainWindowTitle(session().values().defaultPrinterName));
    const RightsMatrix& rights = session().values().currentRights;
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const Command* command = FindCommand(CommandPlace::Dashboard, it.key());
        // A button is enabled only when its caption finds a command, CheckCommand gives false for
        // the current rights, and the main window reports the command available; every load() sets
        // every button again.
        it.value()->setEnabled(command && !CheckCommand(rights, *command) && mainWindow_.available(*command));
    }
    mainWindow_.applyToolbarRights();
    mainWindow_.startExpiryAlert();
}

} // namespace medvale::shell
