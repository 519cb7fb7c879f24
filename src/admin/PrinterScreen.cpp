/*
 * Builds the frmPrinter window: the machine's printers on the left, the workstation's queue grid
 * on the right, and Add and Remove between them. load enables the buttons by
 * PrinterQueue::mayChange, then fills the list and the grid. Each button runs its PrinterQueue
 * call under RunGuarded, shows any refusal, and refreshes the grid when the call went through.
 * Remove and set-default also hand the now current printer's name to printerChosen_.
 */
#include "admin/PrinterScreen.h"

#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/report/Printers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// The queue grid's columns in twips: hidden serial, SNO, PrinterName, CompN.
constexpr int QueueWidths[] = {0, 700, 3000, 700};
// Shows SNO, PrinterName, CompN and Def side by side.
constexpr int QueueGridWidth = 460;

} // namespace

PrinterScreen::PrinterScreen(const ui::ScreenContext& context, PrinterChosen printerChosen)
    : ui::Screen("frmPrinter", context)
    , queue_(context.session, ui::report::CurrentPrinters())
    , printerChosen_(std::move(printerChosen)) {
    setWindowTitle("Printer");
    build();
}

// The widgets are created without a parent and become owned through the layouts once frame is
// installed as the main frame.
void PrinterScreen::build() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    auto* lists = new QHBoxLayout;

    auto* installedFrame = new QGroupBox("Installed Printers");
    installed_ = new QListWidget;
    installed_->setObjectName("InstalledPrinters");
    installed_->setAccessibleName("Installed Printers");
    (new QVBoxLayout(installedFrame))->addWidget(installed_);
    lists->addWidget(installedFrame);

    auto* middle = new QVBoxLayout;
    add_ = ui::widgets::Button("Add >>", "Add");
    remove_ = ui::widgets::Button("<< Remove", "Remove");
    middle->addStretch();
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch();
    lists->addLayout(middle);

    auto* queueFrame = new QGroupBox("Printer in Queue");
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("PrinterQueue");
    grid_->setAccessibleName("Printer in Queue");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setMinimumWidth(QueueGridWidth);
    (new QVBoxLayout(queueFrame))->addWidget(grid_);
    // Stretch 1 gives the queue frame any spare width.
    lists->addWidget(queueFrame, 1);
    layout->addLayout(lists);

    setDefault_ = ui::widgets::Button("Set Selected as Default", "SetSelectedAsDefault");
    auto* close = ui::widgets::Button("Close", "Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(setDefault_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(add_, &QPushButton::clicked, this, &PrinterScreen::add);
    connect(remove_, &QPushButton::clicked, this, &PrinterScreen::remove);
    connect(setDefault_, &QPushButton::clicked, this, &PrinterScreen::setSelectedAsDefault);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setMainFrame(frame);
}

void PrinterScreen::load() {
    const bool permitted = queue_.mayChange();
    // Without S12.RC the buttons are disabled; PrinterQueue checks the right again on every
    // change.
    for (QPushButton* button : {add_, remove_, setDefault_})
        button->setEnabled(permitted);
    installed_->clear();
    installed_->addItems(queue_.installed());
    // The first printer is preselected so Add works without a click.
    if (installed_->count() > 0)
        installed_->setCurrentRow(0);
    refreshQueue();
}

void PrinterScreen::refreshQueue() {
    // The grid is refilled from the table after every change, so its column widths are set again
    // after each fill.
    ui::FillGrid(session(), PrinterQueue::QueueSql, grid_, {session().workstation()});
    for (int col = 0; col < int(std::size(QueueWidths)); ++col)
        grid_->setColWidth(col, QueueWidths[col]);
}

void PrinterScreen::add() {
    const QListWidgetItem* chosen = installed_->currentItem();
    if (chosen == nullptr)
        return;
    const QString name = chosen->text();
    ui::RunGuarded(session(), [&] {
        // The grid is refilled only when ShowRefusal reports that the change went through. An
        // added printer is never current, so printerChosen_ is not told.
        if (ui::widgets::ShowRefusal(queue_.add(name)))
            refreshQueue();
    });
}

void PrinterScreen::remove() {
    changeSelected([this](int sno) { return queue_.remove(sno); });
}

void PrinterScreen::setSelectedAsDefault() {
    changeSelected([this](int sno) { return queue_.setCurrent(sno); });
}

// Changes the queue at the selected printer; the printer now current is passed on and shown.
void PrinterScreen::changeSelected(const std::function<Outcome<>(int)>& change) {
    const int sno = selectedSno();
    if (sno == 0)
        return;
    ui::RunGuarded(session(), [&] {
        if (!ui::widgets::ShowRefusal(change(sno)))
            return;
        // Read after the change, so a removal that made another row current, or left none, passes
        // the new name or an empty one.
        printerChosen_(queue_.current());
        refreshQueue();
    });
}

int PrinterScreen::selectedSno() const {
    const int row = grid_->Row();
    // Rows above FixedRows are the header; column 1 holds SNO because column 0 is the hidden
    // serial.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return 0;
    return grid_->CellValue(row, 1).toInt();
}

} // namespace medvale::admin
