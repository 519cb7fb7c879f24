/*
 * Offers a floating patient search box over its parent. open clears the text, runs the query,
 * places the panel and focuses the text. Typing only emits searchRequested, and the owner decides
 * when to call search. A double-click, or Enter in the grid, emits chosen with the row's value in
 * chosenColumn_ and hides the panel. Escape in the text or the grid hides it and emits closed.
 */
#include "laboratory/PatientSearchPanel.h"

#include "laboratory/TestEntryWidgets.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// SNO hidden; MRNO, PID, PName, Gender, Address, PContactNo, Invno.
constexpr std::initializer_list<int> SearchWidths{0, 1800, 900, 3000, 1000, 3000, 1800, 900};

} // namespace

PatientSearchPanel::PatientSearchPanel(Session& session, SearchQuery query, QString chosenColumn,
                                       QWidget* parent)
    : QGroupBox("Search", parent)
    , session_(session)
    , query_(std::move(query))
    , chosenColumn_(std::move(chosenColumn)) {
    setObjectName("fraSearch");
    // The panel floats over its parent's widgets, so it paints its own background.
    setAutoFillBackground(true);
    text_ = ui::widgets::Field("txtSearch");
    grid_ = ListGrid("SearchGrid", "Patients found");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(ui::widgets::Caption("Search", text_));
    row->addWidget(text_, 1);
    layout->addLayout(row);
    layout->addWidget(grid_, 1);
    resize(900, 320);
    // The panel starts hidden; only open shows it.
    hide();
    text_->installEventFilter(this);
    grid_->installEventFilter(this);
    // Text changes are not searched here: the owner receives searchRequested and calls search,
    // which lets it wrap the query in its own error handling.
    connect(text_, &QLineEdit::textChanged, this, &PatientSearchPanel::searchRequested);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
}

void PatientSearchPanel::open() {
    text_->clear();
    search();
    // Centred across the parent's width and 60 pixels from its top. This needs a parent widget.
    move((parentWidget()->width() - width()) / 2, 60);
    show();
    raise();
    text_->setFocus();
}

void PatientSearchPanel::search() {
    FillListGrid(session_, grid_, query_(text_->text()), SearchWidths);
}

bool PatientSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape in either watched widget closes the panel without choosing.
    if (key == Qt::Key_Escape) {
        hide();
        emit closed();
        return true;
    }
    // Enter chooses only from the grid; in the text field it is passed on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == grid_) {
        choose(grid_->Row());
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void PatientSearchPanel::choose(int row) {
    const QString value = GridText(grid_, row, chosenColumn_);
    // An empty value in the chosen column leaves the panel open and emits nothing.
    if (value.isEmpty())
        return;
    hide();
    emit chosen(value);
}

} // namespace medvale::laboratory
