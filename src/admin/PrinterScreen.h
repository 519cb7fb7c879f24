#pragma once

#include "admin/PrinterQueue.h"
#include "ui/Screen.h"

#include <functional>

class QListWidget;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::admin {

// Told the name of the workstation's current printer whenever the screen changes it (empty when
// there is none), so the main window's title can show it.
using PrinterChosen = std::function<void(const QString& printerName)>;

// frmPrinter, "Printer": the printers this machine offers, and this workstation's queue with its
// current printer.
class PrinterScreen : public ui::Screen {
    Q_OBJECT
public:
    PrinterScreen(const ui::ScreenContext& context, PrinterChosen printerChosen);

protected:
    void load() override;

private:
    void build();
    void refreshQueue();
    void add();
    void remove();
    void setSelectedAsDefault();
    void changeSelected(const std::function<Outcome<>(int)>& change);
    // The SNO of the queue row chosen in the grid, or 0 when none is.
    int selectedSno() const;

    PrinterQueue queue_;
    PrinterChosen printerChosen_;
    QListWidget* installed_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* setDefault_ = nullptr;
};

} // namespace medvale::admin
