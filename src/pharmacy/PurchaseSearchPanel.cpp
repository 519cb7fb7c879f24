/*
 * Lists found rows for the purchase screens in a group box that stays hidden until opened. The
 * owner fills it with showRows, opens it, and hears the outcome through signals. chosen carries
 * the id stored in the current cell, and every dismiss sends closed. With a name box, each edit of
 * that box is passed on as textChanged, so the owner's search refills the grid.
 */
#include "pharmacy/PurchaseSearchPanel.h"

#include "ui/EnterKey.h"
#include "ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::pharmacy {

namespace {

// Tall enough for four found rows, so the line grid above keeps five lines at 1366x768.
constexpr int PanelHeight = 160;

} // namespace

PurchaseSearchPanel::PurchaseSearchPanel(const QString& objectName, const QString& gridName,
                                         const QStringList& headers, bool withNameBox, QWidget* parent)
    : QGroupBox("Search", parent) {
    setObjectName(objectName);
    setMaximumHeight(PanelHeight);
    auto* layout = new QVBoxLayout(this);
    if (withNameBox) {
        name_ = ui::widgets::Field(objectName + "Name");
        auto* row = new QHBoxLayout;
        row->addWidget(ui::widgets::Caption("Name:", name_));
        row->addWidget(name_, 1);
        layout->addLayout(row);
        name_->installEventFilter(this);
        // Edits of the name box are forwarded unchanged; the panel never searches by itself.
        connect(name_, &QLineEdit::textChanged, this, &PurchaseSearchPanel::textChanged);
    }
    // The grid gets one column per header.
    grid_ = new QTableWidget(0, static_cast<int>(headers.size()));
    grid_->setObjectName(gridName);
    grid_->setAccessibleName(title() + " " + headers.join(", "));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Rows are read-only and are picked whole, one at a time.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    // The panel stays hidden until open() shows it.
    hide();
}

void PurchaseSearchPanel::showRows(const std::vector<std::pair<QVariant, QStringList>>& rows) {
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const auto& [id, texts] = rows[row];
        // Texts beyond the column count are dropped, and missing texts leave empty cells.
        for (int column = 0; column < texts.size() && column < grid_->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            // Every cell of a row holds the row's id, so chosen finds it whichever column is
            // current.
            cell->setData(Qt::UserRole, id);
            grid_->setItem(row, column, cell);
        }
    }
    grid_->resizeColumnsToContents();
    // The name takes the room the other columns leave.
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The first row is made current so that Enter picks it at once; an empty list leaves no
    // current cell.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
}

void PurchaseSearchPanel::open(const QString& text) {
    show();
    if (name_) {
        // setText with unchanged text sends no textChanged, so the signal is sent here to run the
        // search again.
        if (name_->text() == text)
            emit textChanged(text);
        else
            name_->setText(text);
        name_->setFocus();
        name_->selectAll();
    } else {
        grid_->setFocus();
    }
}

void PurchaseSearchPanel::dismiss() {
    hide();
    // Emptying the grid drops the ids, so a later Enter cannot pick a stale row.
    grid_->setRowCount(0);
    emit closed();
}

bool PurchaseSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    if (watched == name_ && (ui::IsEnterKey(key) || key->key() == Qt::Key_Down)) {
        // With no rows, Enter closes the panel and Down is swallowed.
        if (grid_->rowCount() > 0)
            grid_->setFocus();
        else if (ui::IsEnterKey(key))
            dismiss();
        return true;
    }
    if (watched == grid_ && ui::IsEnterKey(key)) {
        // Enter with no current cell is swallowed without a choice.
        if (const QTableWidgetItem* current = grid_->currentItem())
            emit chosen(current->data(Qt::UserRole));
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace medvale::pharmacy
