/*
 * Registers three screen factories under their names, each building a new screen from the context
 * it is given. The printer callback is moved into the printer factory's capture, so every printer
 * screen built later receives it.
 */
#include "admin/SettingsScreens.h"

#include "admin/ClinicInfoScreen.h"
#include "admin/OptionsScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::admin {

void RegisterSettingsScreens(ui::ScreenRegistry& screens, PrinterChosen printerChosen) {
    screens.add("frmInfo", [](const ui::ScreenContext& context) { return new ClinicInfoScreen(context); });
    screens.add("frmOptions", [](const ui::ScreenContext& context) { return new OptionsScreen(context); });
    screens.add("frmPrinter", [printerChosen = std::move(printerChosen)](const ui::ScreenContext& context) {
        return new PrinterScreen(context, printerChosen);
    });
}

} // namespace medvale::admin
