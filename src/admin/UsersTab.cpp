/*
 * Edits user accounts through UserAccounts: the grid lists users under the chosen filter, a
 * double-click copies a row into the form, and Save or Delete sends the form back. editedUser_
 * decides between adding and updating; clear and a completed delete empty it, while editRow and a
 * completed save set it. Database work runs inside RunGuarded, and each outcome goes through
 * ShowRefusal, whose true result is taken as done.
 */
#include "admin/UsersTab.h"

#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// Grid column numbers of the query's five columns, starting at 1.
enum Column { Number = 1, Name, Address, Contact, IsActive };

// Builds the named button and adds it to the row, so the constructor can connect it in one
// statement.
QPushButton* Button(const QString& caption, const QString& name, QHBoxLayout* row) {
    QPushButton* button = ui::widgets::Button(caption, name);
    row->addWidget(button);
    return button;
}

} // namespace

UsersTab::UsersTab(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , users_(session) {
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout();
    activeOnly_ = new QRadioButton("Active Only");
    activeOnly_->setObjectName("ActiveOnly");
    nonActiveOnly_ = new QRadioButton("Non Active Only");
    nonActiveOnly_->setObjectName("NonActiveOnly");
    showAll_ = new QRadioButton("Show All");
    showAll_->setObjectName("ShowAll");
    for (auto [option, filter] :
         {std::pair{activeOnly_, UserFilter::ActiveOnly},
          std::pair{nonActiveOnly_, UserFilter::NonActiveOnly}, std::pair{showAll_, UserFilter::ShowAll}}) {
        filters->addWidget(option);
        // Connected to clicked, not toggled: only a click stores a filter, so selectStoredFilter's
        // setChecked calls write nothing.
        connect(option, &QRadioButton::clicked, this, [this, filter] { chooseFilter(filter); });
    }
    filters->addStretch();
    layout->addLayout(filters);

    grid_ = new ui::FlexGrid();
    grid_->setObjectName("GRD");
    grid_->setAccessibleName("Users");
    // The column is ignored; editRow checks the row itself.
    connect(grid_, &ui::FlexGrid::cellDoubleClicked, this, [this](int row, int) { editRow(row); });
    layout->addWidget(grid_, 1);

    auto* frame = new QGroupBox("Add /Edit Users");
    frame->setObjectName("UserFrame");
    auto* form = new QFormLayout(frame);
    number_ = ui::widgets::FormField(form, "SNO:", "UserNumber");
    // The number comes from proposedNumber, the grid or a save, never from typing.
    number_->setReadOnly(true);
    name_ = ui::widgets::FormField(form, "Name:", "UserName");
    address_ = ui::widgets::FormField(form, "Address:", "Address");
    contact_ = ui::widgets::FormField(form, "Ph. No:", "Contact");
    password_ = ui::widgets::PasswordField(form, "Password:", "Password");
    showCharacters_ = new QCheckBox("Show Characters");
    showCharacters_->setObjectName("ShowCharacters");
    connect(showCharacters_, &QCheckBox::toggled, this,
            [this](bool shown) { password_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    form->addRow(QString(), showCharacters_);
    active_ = new QCheckBox();
    active_->setObjectName("IsActive");
    // Keeps the box's caption saying Yes or No as it is ticked.
    connect(active_, &QCheckBox::toggled, this, &UsersTab::showActive);
    form->addRow(QString(), active_);

    auto* buttons = new QHBoxLayout();
    connect(Button("Save", "SaveUser", buttons), &QPushButton::clicked, this, &UsersTab::save);
    connect(Button("Delete", "DeleteUser", buttons), &QPushButton::clicked, this, &UsersTab::remove);
    // Forwarded as a signal, so the whole section decides what to empty, not only this tab.
    connect(Button("Clear", "ClearUser", buttons), &QPushButton::clicked, this, &UsersTab::clearRequested);
    form->addRow(buttons);
    layout->addWidget(frame);
    // The box starts unticked and would not signal, so its caption is set once here.
    showActive(false);
}

void UsersTab::showActive(bool active) {
    active_->setText(active ? "Is Active? (Yes)" : "Is Active? (No)");
}

void UsersTab::clear() {
    // With no edited user the next Save inserts a new one.
    editedUser_.reset();
    for (QLineEdit* field : {number_, name_, address_, contact_, password_})
        field->clear();
    // Ticking an unticked box fires toggled, which updates its caption.
    active_->setChecked(true);
    number_->setText(QString::number(users_.proposedNumber()));
    fillGrid();
}

void UsersTab::selectStoredFilter() {
    // filter() may store ActiveOnly first; the grid is not refilled here.
    const UserFilter filter = users_.filter();
    activeOnly_->setChecked(filter == UserFilter::ActiveOnly);
    nonActiveOnly_->setChecked(filter == UserFilter::NonActiveOnly);
    showAll_->setChecked(filter == UserFilter::ShowAll);
}

void UsersTab::fillGrid() {
    // When no option is checked the list falls back to active users.
    UserFilter filter = UserFilter::ActiveOnly;
    if (nonActiveOnly_->isChecked())
        filter = UserFilter::NonActiveOnly;
    else if (showAll_->isChecked())
        filter = UserFilter::ShowAll;
    ui::FillGrid(session_, UserAccounts::GridQuery(filter), grid_);
    // Widths in twips, one per column.
    const std::pair<Column, int> widths[] = {
        {Number, 600}, {Name, 2000}, {Address, 2400}, {Contact, 1500}, {IsActive, 800}};
    for (const auto& [column, twips] : widths)
        grid_->setColWidth(column, twips);
    grid_->WidenToColumns();
    // Starts at row 1, so row 0 keeps its alignment.
    for (int row = 1; row < grid_->Rows(); ++row)
        grid_->item(row, IsActive)->setTextAlignment(Qt::AlignCenter);
}

void UsersTab::chooseFilter(UserFilter filter) {
    ui::RunGuarded(session_, [&] {
        // A refusal, such as a non-administrator's, stores nothing and leaves the grid as it was.
        if (ui::widgets::ShowRefusal(users_.setFilter(filter)))
            fillGrid();
    });
}

void UsersTab::editRow(int row) {
    // Fixed rows and rows past the end are ignored, so double-clicking a heading edits nothing.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return;
    editedUser_ = grid_->CellValue(row, Number).toLongLong();
    number_->setText(grid_->TextMatrix(row, Number));
    // The stored values: the grid shows a missing one as 0, which is not what the user holds.
    name_->setText(grid_->CellValue(row, Name).toString());
    address_->setText(grid_->CellValue(row, Address).toString());
    contact_->setText(grid_->CellValue(row, Contact).toString());
    // Left blank, which save reads as keeping the stored password.
    password_->clear();
    // Read from the displayed Yes/No text, which GridQuery's CASE produces.
    active_->setChecked(grid_->TextMatrix(row, IsActive) == "Yes");
}

void UsersTab::save() {
    const UserForm form{editedUser_,      name_->text(),     address_->text(),
                        contact_->text(), password_->text(), active_->isChecked()};
    ui::RunGuarded(
        session_,
        [&] {
            const auto outcome = users_.save(form);
            if (!ui::widgets::ShowRefusal(outcome)) {
                // Only a refusal that names a field moves the focus.
                if (outcome.focus)
                    focusField(*outcome.focus);
                return;
            }
            // The returned number becomes the edited user, so saving again updates rather than
            // inserts.
            editedUser_ = outcome.value;
            number_->setText(QString::number(outcome.value));
            // Cleared so a second Save keeps the password just set.
            password_->clear();
            fillGrid();
        },
        ui::AfterReconnect::ReportSave);
}

void UsersTab::remove() {
    if (!editedUser_)
        return;
    const qint64 userId = *editedUser_;
    bool deletable = false;
    // The check and the question come first, outside the deleting block; remove checks again
    // itself.
    ui::RunGuarded(session_, [&] { deletable = ui::widgets::ShowRefusal(users_.checkDeletable(userId)); });
    // A refusal or a No answer ends here with nothing deleted.
    if (!deletable || !ui::CurrentMessages().askBeforeDeleting("Delete", "Are you sure to delete this user?"))
        return;
    ui::RunGuarded(session_, [&] {
        if (!ui::widgets::ShowRefusal(users_.remove(userId)))
            return;
        // The number becomes a fresh proposal while the typed fields stay.
        editedUser_.reset();
        number_->setText(QString::number(users_.proposedNumber()));
        fillGrid();
    });
}

void UsersTab::focusField(UserAccounts::Field field) {
    if (field == UserAccounts::Field::Name)
        name_->setFocus();
}

} // namespace medvale::admin
