#include "shell/AboutBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace medvale::shell {

void ShowAboutBox(QWidget* parent) {
    QDialog about(parent);
    about.setObjectName("frmabout");
    about.setWindowTitle("About Us");
    auto* layout = new QVBoxLayout(&about);
    auto* text = new QLabel(QString("<h2>Medvale</h2><p>Clinic and hospital management, version %1</p>"
                                    "<p>Norvane<br>www.medvale.example<br>support@medvale.example</p>")
                                .arg(QCoreApplication::applicationVersion()),
                            &about);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

} // namespace medvale::shell
