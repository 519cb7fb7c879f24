/*
 * Implements Messages with modal QMessageBox dialogs over the active window. display maps the
 * program's icon kind to a Qt icon and waits for OK. question asks Yes or No and reports whether
 * Yes was chosen.
 */
#include "ui/DialogMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace medvale::ui {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the three enumerators, which gets a box without an icon.
    return QMessageBox::NoIcon;
}

} // namespace

void DialogMessages::display(const QString& title, const QString& text, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool DialogMessages::question(const QString& title, const QString& text, DefaultAnswer preselected) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Any preselection other than No makes Yes the default button.
    box.setDefaultButton(preselected == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    // Closing the box any way other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace medvale::ui
