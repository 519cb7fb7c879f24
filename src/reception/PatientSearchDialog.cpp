/*
 * Builds the patient search dialog on PatientSearch: the five fields are read into SearchFields,
 * find fills the grid a page at a time, and choose checks the picked serial before the dialog is
 * accepted. refresh replaces the rows with the first page and keeps the fields it searched in
 * listed_. fetchMore then asks for the page below the last serial shown with those kept fields, so
 * a later page matches the rows above it even after the fields were edited. One event filter on
 * the five fields and the grid handles Enter and the grid's typing. Each search and each choice
 * runs through RunGuarded with the session.
 */
#include "reception/PatientSearchDialog.h"

#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// A grid column's caption and its width in twips, as setColWidth takes it.
struct ListColumn {
    const char* caption;
    int twips;
};

// The grid's default width for the consultant's id and name.
constexpr int DefaultTwips = 1500;

// The MR number, contact number and date columns are wide enough for their whole values.
const std::vector<ListColumn> Columns{
    {"SNO", 600},          {"MSNO", 0},
    {"PRNo", 1500},        {"PID", 440},
    {"PName", 2500},       {"Gender", 700},
    {"Address", 2500},     {"PContactNo", 1400},
    {"DepName", 975},      {"RgDate", 1300},
    {"RTime", 1005},       {"Admit Status", 1000},
    {"DID", DefaultTwips}, {"DName", DefaultTwips},
};

// The cells follow the order of Columns one for one, since AddItem splits the joined text at its
// tabs; the date is written as day, short month name and four-digit year.
QStringList Cells(const FoundVisit& v) {
    return {QString::number(v.sno),
            QString::number(v.msno),
            v.prNo,
            QString::number(v.pid),
            v.name,
            v.gender,
            v.address,
            v.contactNo,
            v.department,
            v.date.toString("dd-MMM-yyyy"),
            v.time,
            v.admitStatus,
            QString::number(v.consultantId),
            v.consultant};
}

// The main Return key and the keypad's Enter both count.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

PatientSearchDialog::PatientSearchDialog(Session& session, SearchMode mode, qint64 allowedConsultant,
                                         QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , search_(session, mode, allowedConsultant) {
    setObjectName("frmPSearch");
    setWindowTitle("Patient Search");
    setModal(true);
    build();
}

void PatientSearchDialog::build() {
    mrNo_ = ui::widgets::Field("txtMRNo");
    cnic_ = ui::widgets::Field("txtCNIC");
    name_ = ui::widgets::Field("txtName");
    ui::widgets::CapitalLetters(name_);
    contactNo_ = ui::widgets::Field("txtContact");
    address_ = ui::widgets::Field("txtAddress");

    auto* fields = new QHBoxLayout;
    const std::vector<std::pair<QString, QLineEdit*>> captioned{{"MRNo:", mrNo_},
                                                                {"CNIC:", cnic_},
                                                                {"Name:", name_},
                                                                {"Contact #:", contactNo_},
                                                                {"Address:", address_}};
    for (const auto& [caption, field] : captioned) {
        fields->addWidget(ui::widgets::Caption(caption, field));
        // Name and address get a stretch of 2 against 1 for the others, so they take twice the
        // share of spare width.
        fields->addWidget(field, field == name_ || field == address_ ? 2 : 1);
    }

    grid_ = new ui::FlexGrid;
    grid_->setObjectName("MSFlexGrid1");
    grid_->setAccessibleName("Visits found");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setFixedCols(0);
    // Row 0 is the caption row; choose refuses it and refresh cuts the grid back to it.
    grid_->setFixedRows(1);
    grid_->setCols(static_cast<int>(Columns.size()));
    grid_->setRows(1);
    for (int c = 0; c < grid_->Cols(); ++c) {
        grid_->setTextMatrix(0, c, Columns[c].caption);
        grid_->setColWidth(c, Columns[c].twips);
    }

    auto* insert = ui::widgets::Button("Insert", "cmdInsert");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {insert, close}) {
        // Enter in a field must not press a button of the dialog.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(1180, 560);

    // Name is left out: its list is refreshed only by Enter in eventFilter, while these four
    // refresh on every change.
    for (QLineEdit* refreshing : {mrNo_, cnic_, contactNo_, address_})
        connect(refreshing, &QLineEdit::textChanged, this, &PatientSearchDialog::refresh);
    for (QLineEdit* field : {mrNo_, cnic_, name_, contactNo_, address_})
        field->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    // Any scrolling calls fetchMore, which itself returns unless the bar is at its end.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PatientSearchDialog::fetchMore);
    connect(insert, &QPushButton::clicked, this, [this] { choose(grid_->Row()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void PatientSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring comes after the base showEvent, once the frame's size is known.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // A grid with only its caption row has not been filled: the first show lists the mode's newest
    // visits for blank fields, and a later show keeps the rows as they are.
    if (grid_->Rows() == 1)
        refresh();
    name_->setFocus();
}

SearchFields PatientSearchDialog::typed() const {
    return {mrNo_->text(), cnic_->text(), name_->text(), contactNo_->text(), address_->text()};
}

void PatientSearchDialog::refresh() {
    ui::RunGuarded(session_, [this] {
        // listed_ is stored before the search, since addRows and fetchMore judge and fetch further
        // pages by it.
        listed_ = typed();
        const std::vector<FoundVisit> rows = search_.find(listed_);
        grid_->setRows(1);
        addRows(rows);
        // The first visit found is made current so that Enter or Insert chooses it at once.
        if (grid_->Rows() > 1)
            grid_->setRow(1);
    });
}

void PatientSearchDialog::addRows(const std::vector<FoundVisit>& rows) {
    // More pages may follow only with a name typed and a full page: 50 rows with a name set it, 37
    // rows or any count without a name clear it.
    morePages_ = PatientSearch::pagesFollow(listed_) && rows.size() == PatientSearch::PageSize;
    for (const FoundVisit& visit : rows) {
        grid_->AddItem(Cells(visit).join('\t'));
        // The serial is kept as the row's value in column 0; choose and fetchMore read it from
        // there.
        grid_->setCellValue(grid_->Rows() - 1, 0, visit.sno);
    }
    // A first page shorter than the list's height gives no scrolling that would fetch the next one.
    if (morePages_ && !grid_->verticalScrollBar()->isVisible() && grid_->isVisible())
        fetchMore();
}

void PatientSearchDialog::fetchMore() {
    QScrollBar* bar = grid_->verticalScrollBar();
    // Returns unless more may follow and the bar is either hidden (the call from addRows) or at
    // its maximum.
    if (!morePages_ || (bar->isVisible() && bar->value() < bar->maximum()))
        return;
    // Rows come newest first, so the last row's serial bounds the next page: find returns only
    // serials below it.
    const qint64 lastSno = grid_->CellValue(grid_->Rows() - 1, 0).toLongLong();
    ui::RunGuarded(session_, [this, lastSno] { addRows(search_.find(listed_, lastSno)); });
}

bool PatientSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == grid_) {
        const QString text = key->text();
        // In the grid, Enter or any printable character chooses the current row; arrows and other
        // keys go on to the grid.
        if (IsEnter(key->key()) || (!text.isEmpty() && text.at(0).isPrint())) {
            choose(grid_->Row());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (!IsEnter(key->key()))
        return QDialog::eventFilter(watched, event);
    // Enter in Name refreshes and moves to the grid, as in Contact and Address; in MRNo or CNIC it
    // moves to the next field. Returning true consumes Enter.
    if (watched == name_)
        refresh();
    if (watched == name_ || watched == contactNo_ || watched == address_)
        grid_->setFocus();
    else
        focusNextChild();
    return true;
}

void PatientSearchDialog::choose(int row) {
    // The caption row or a row past the end, as when nothing is listed, chooses nothing.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return;
    const qint64 sno = grid_->CellValue(row, 0).toLongLong();
    ui::RunGuarded(session_, [this, sno] {
        const Outcome<NoField, SearchChoice> outcome = search_.choose(sno);
        // On a refusal the message is shown and the dialog stays open.
        if (!ui::widgets::ShowRefusal(outcome))
            return;
        // chosen_ is set before accept, so the caller finds it in chosen() once exec returns.
        chosen_ = outcome.value;
        accept();
    });
}

} // namespace medvale::reception
