/*
 * A modal dialog with two masked fields whose OK button stays disabled until the first password
 * passes the administrator password rule and the second field matches it. Ask() runs the dialog
 * and returns the password only when it is accepted.
 */
#include "shell/FirstPasswordDialog.h"

#include "admin/AdministratorPassword.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace medvale::shell {

FirstPasswordDialog::FirstPasswordDialog(QWidget* parent)
    : QDialog(parent)
    , first_(new QLineEdit(this))
    , second_(new QLineEdit(this))
    , problem_(new QLabel(this)) {
    setObjectName("dlgFirstPassword");
    setWindowTitle("Administrator Password");
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel("This is a new database. Choose the administrator's password.", this));
    for (QLineEdit* field : {first_, second_})
        field->setEchoMode(QLineEdit::Password);
    first_->setObjectName("txtPassword");
    second_->setObjectName("txtPasswordAgain");
    layout->addRow("Password:", first_);
    layout->addRow("Password again:", second_);
    layout->addRow(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    accept_ = buttons->button(QDialogButtonBox::Ok);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(first_, &QLineEdit::textChanged, this, &FirstPasswordDialog::check);
    connect(second_, &QLineEdit::textChanged, this, &FirstPasswordDialog::check);
    // textChanged fires only on later edits, so this first call sets the OK button and the message
    // for the empty fields.
    check();
}

void FirstPasswordDialog::check() {
    QString problem = admin::AdministratorPasswordProblem(first_->text());
    // The rule's message wins, and the mismatch is reported only once the first password is
    // acceptable, so at most one problem shows at a time.
    if (problem.isEmpty() && first_->text() != second_->text())
        problem = "The two passwords differ.";
    problem_->setText(problem);
    accept_->setEnabled(problem.isEmpty());
}

std::optional<QString> FirstPasswordDialog::Ask(QWidget* parent) {
    FirstPasswordDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // first_ is returned; OK can only be enabled while both fields hold the same text.
    return dialog.first_->text();
}

} // namespace medvale::shell
