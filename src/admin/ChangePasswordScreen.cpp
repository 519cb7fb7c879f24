/*
 * A form where the logged-in user changes a password. load fills the read-only user ID and name
 * fields from the session values and puts the focus on the previous-password field. save passes
 * the three password texts to PasswordChange and shows any refusal, then moves the focus to the
 * field the outcome names. After a success it clears the three password fields and confirms the
 * change.
 */
#include "admin/ChangePasswordScreen.h"

#include "admin/PasswordChange.h"
#include "core/Session.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace medvale::admin {

ChangePasswordScreen::ChangePasswordScreen(const ui::ScreenContext& context)
    : ui::Screen("frmChangePW", context) {
    setWindowTitle("Change Password");
    setOpensMaximized(false);
    auto* frame = new QWidget(this);
    frame->setObjectName("Frame1");
    auto* form = new QFormLayout(frame);
    userId_ = ui::widgets::FormField(form, "User ID:", "UserID");
    userName_ = ui::widgets::FormField(form, "User Name:", "UserName");
    previous_ = ui::widgets::PasswordField(form, "Enter Previous Password", "PreviousPassword");
    newPassword_ = ui::widgets::PasswordField(form, "Enter New Password", "NewPassword");
    confirm_ = ui::widgets::PasswordField(form, "Confirm New Password", "ConfirmPassword");
    for (QLineEdit* shown : {userId_, userName_})
        shown->setReadOnly(true);
    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton("Save");
    save->setObjectName("Save");
    connect(save, &QPushButton::clicked, this, &ChangePasswordScreen::save);
    auto* close = new QPushButton("Close");
    close->setObjectName("Close");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(save);
    buttons->addWidget(close);
    form->addRow(buttons);
    setMainFrame(frame);
}

void ChangePasswordScreen::load() {
    const SessionValues& values = session().values();
    // A negative user id is shown as 0, e.g. -1 shows "0".
    userId_->setText(QString::number(std::max<qint64>(values.currentUserId, 0)));
    userName_->setText(values.currentUserName);
    previous_->setFocus();
}

void ChangePasswordScreen::save() {
    bool changed = false;
    // `changed` is set only inside the guarded lambda; if that never completes, `changed` stays
    // false and the typed passwords are kept.
    ui::RunGuarded(
        session(),
        [&] {
            const auto outcome =
                PasswordChange(session()).change(previous_->text(), newPassword_->text(), confirm_->text());
            changed = ui::widgets::ShowRefusal(outcome);
            if (outcome.focus) {
                QLineEdit* fields[] = {previous_, newPassword_, confirm_};
                // outcome.focus is used as an index, so this array must follow the order of the
                // enum it holds.
                fields[static_cast<int>(*outcome.focus)]->setFocus();
            }
        },
        ui::AfterReconnect::ReportSave);
    if (!changed)
        return;
    // The fields are cleared only after a success, so after a refusal the user can correct what
    // was typed.
    for (QLineEdit* field : {previous_, newPassword_, confirm_})
        field->clear();
    ui::CurrentMessages().inform("Password", "Password changed successfully.");
}

} // namespace medvale::admin
