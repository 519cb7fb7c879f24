/*
 * Provides the tab for changing the administrator password. Save passes the three fields to
 * AdministratorLogin::change, shows any refusal and moves the focus to the field it names. A
 * successful change clears the fields and confirms. Clear emits clearRequested so the whole
 * management section is emptied, then focuses the old password.
 */
#include "admin/AdministratorTab.h"

#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace medvale::admin {

AdministratorTab::AdministratorTab(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session) {
    auto* form = new QFormLayout(this);
    oldPassword_ = ui::widgets::PasswordField(form, "Old Password:", "OldPassword");
    newPassword_ = ui::widgets::PasswordField(form, "New Password:", "NewPassword");
    confirm_ = ui::widgets::PasswordField(form, "Confirm Password :", "ConfirmPassword");
    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton("Save");
    save->setObjectName("SaveAdministratorPassword");
    connect(save, &QPushButton::clicked, this, &AdministratorTab::save);
    auto* clear = new QPushButton("Clear");
    clear->setObjectName("ClearAdministratorPassword");
    connect(clear, &QPushButton::clicked, this, [this] {
        emit clearRequested();
        oldPassword_->setFocus();
    });
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addStretch();
    form->addRow(buttons);
}

void AdministratorTab::clear() {
    for (QLineEdit* field : {oldPassword_, newPassword_, confirm_})
        field->clear();
}

void AdministratorTab::save() {
    using Field = AdministratorLogin::Field;
    bool changed = false;
    // ReportSave sets how a reconnect during this save is reported.
    ui::RunGuarded(
        session_,
        [&] {
            const auto outcome = AdministratorLogin(session_).change(oldPassword_->text(),
                                                                     newPassword_->text(), confirm_->text());
            changed = ui::widgets::ShowRefusal(outcome);
            // OldPassword focuses "Old Password:"; NewPassword focuses "New Password:".
            if (outcome.focus)
                (outcome.focus == Field::OldPassword ? oldPassword_ : newPassword_)->setFocus();
        },
        ui::AfterReconnect::ReportSave);
    // changed stays false when the guarded run failed or the change was refused.
    if (!changed)
        return;
    clear();
    ui::CurrentMessages().inform("Login", "Login Changed");
}

} // namespace medvale::admin
