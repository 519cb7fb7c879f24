#pragma once

#include "admin/AdministratorLogin.h"

#include <QWidget>

class QLineEdit;

namespace medvale::admin {

// The "&Administrator Login" tab of the management section: changing the administrator password.
class AdministratorTab : public QWidget {
    Q_OBJECT
public:
    AdministratorTab(Session& session, QWidget* parent = nullptr);

    void clear();

signals:
    // "Clear": the whole management section is cleared, then "Old Password:" gets the focus.
    void clearRequested();

private:
    void save();

    Session& session_;
    QLineEdit* oldPassword_;
    QLineEdit* newPassword_;
    QLineEdit* confirm_;
};

} // namespace medvale::admin
