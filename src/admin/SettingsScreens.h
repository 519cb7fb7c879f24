#pragma once

#include "admin/PrinterScreen.h"

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::admin {

// Adds the screens of the clinic's settings: frmInfo, frmOptions and frmPrinter. `printerChosen`
// hears the workstation's current printer whenever frmPrinter changes it.
void RegisterSettingsScreens(ui::ScreenRegistry& screens, PrinterChosen printerChosen);

} // namespace medvale::admin
