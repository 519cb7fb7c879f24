#pragma once

#include "ui/Screen.h"

class QPushButton;
class QTabWidget;

namespace medvale::pharmacy {

class CompanyTab;
class SupplierTab;

// frmAdd, "Additin Section": companies and suppliers, each on its tab; the buttons act on the tab in
// front.
class ParticularsScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ParticularsScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    void build();
    void enableByRights();
    bool companiesInFront() const;
    void clear();
    void print();

    QTabWidget* tabs_ = nullptr;
    CompanyTab* companies_ = nullptr;
    SupplierTab* suppliers_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* print_ = nullptr;
};

} // namespace medvale::pharmacy
