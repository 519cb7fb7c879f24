#include "admin/ChangePasswordScreen.h"

#include "admin/PasswordChange.h"
#include "core/Session.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace medvale::admin {

namespace {

QLineEdit* Field(QFormLayout* form, const QString& caption, const QString& name, bool masked) {
    auto* field = new QLineEdit();
    field->setObjectName(name);
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    field->setReadOnly(!masked);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return field;
}

} // namespace

ChangePasswordScreen::ChangePasswordScreen(const ui::ScreenContext& context)
    : ui::Screen("frmChangePW", context) {
    setWindowTitle("Change Password");
    setOpensMaximized(false);
    auto* frame = new QWidget(this);
    frame->setObjectName("Frame1");
    auto* form = new QFormLayout(frame);
    userId_ = Field(form, "User ID:", "UserID", false);
    userName_ = Field(form, "User Name:", "UserName", false);
    previous_ = Field(form, "Enter Previous Password", "PreviousPassword", true);
    newPassword_ = Field(form, "Enter New Password", "NewPassword", true);
    confirm_ = Field(form, "Confirm New Password", "ConfirmPassword", true);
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
    userId_->setText(QString::number(std::max<qint64>(values.currentUserId, 0)));
    userName_->setText(values.currentUserName);
    previous_->setFocus();
}

void ChangePasswordScreen::save() {
    bool changed = false;
    ui::RunGuarded(
        session(),
        [&] {
            const auto outcome =
                PasswordChange(session()).change(previous_->text(), newPassword_->text(), confirm_->text());
            changed = ui::widgets::ShowRefusal(outcome);
            if (outcome.focus) {
                QLineEdit* fields[] = {previous_, newPassword_, confirm_};
                fields[static_cast<int>(*outcome.focus)]->setFocus();
            }
        },
        ui::AfterReconnect::ReportSave);
    if (!changed)
        return;
    for (QLineEdit* field : {previous_, newPassword_, confirm_})
        field->clear();
    ui::CurrentMessages().inform("Password", "Password changed successfully.");
}

} // namespace medvale::admin
