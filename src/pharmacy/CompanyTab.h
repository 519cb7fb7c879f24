#pragma once

#include "pharmacy/CompanyCatalogue.h"

#include <QWidget>

class QLineEdit;
class QMdiArea;
class QRadioButton;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::pharmacy {

// The companies tab of the particulars screen (frame "Add Company" and its search list).
class CompanyTab : public QWidget {
    Q_OBJECT
public:
    CompanyTab(Session& session, QWidget* parent = nullptr);

    void clear();
    // True when the record was saved.
    bool save();
    void remove();
    // Opens rptCompany in `workArea`.
    void print(QMdiArea& workArea);
    void focusName();
    CompanyCatalogue& catalogue() { return catalogue_; }

signals:
    // The copy command added suppliers.
    void suppliersChanged();

private:
    void build();
    void refreshList();
    void proposeCode();
    void pickRow(int row);
    void copyIntoSuppliers();

    Session& session_;
    CompanyCatalogue catalogue_;
    bool loaded_ = false;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* shortName_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* search_ = nullptr;
    QRadioButton* byName_ = nullptr;
    ui::FlexGrid* list_ = nullptr;
};

} // namespace medvale::pharmacy
