/*
 * Builds and runs a modal About dialog on the stack. It shows a fixed heading with the application
 * version, a selectable, word-wrapped report on the open database (or a notice when none is open),
 * and an OK button that accepts it.
 */
#include "shell/AboutBox.h"

#include "admin/VersionReport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace medvale::shell {

void ShowAboutBox(QWidget* parent, Session& session) {
    // The labels, layout and button box are children of this stack dialog, so they are destroyed
    // with it when exec() returns and the function ends.
    QDialog about(parent);
    about.setObjectName("frmabout");
    about.setWindowTitle("About Us");
    auto* layout = new QVBoxLayout(&about);
    auto* text = new QLabel(QString("<h2>Medvale</h2><p>Clinic and hospital management, version %1</p>"
                                    "<p>Norvane<br>www.medvale.example<br>support@medvale.example</p>")
                                .arg(QCoreApplication::applicationVersion()),
                            &about);
    layout->addWidget(text);
    auto* database = new QLabel(
        session.isOpen() ? admin::OpenDatabaseReport(session) : QString("No database is open."), &about);
    database->setObjectName("DatabaseVersion");
    database->setWordWrap(true);
    database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(database);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

} // namespace medvale::shell
