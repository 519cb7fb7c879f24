/*
 * Registers the two management screens under their names, each with a factory that builds the
 * screen from a ScreenContext.
 */
#include "admin/AdminScreens.h"

#include "admin/AdminScreen.h"
#include "admin/ChangePasswordScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::admin {

void RegisterAdminScreens(ui::ScreenRegistry& screens) {
    screens.add("frmAdmin", [](const ui::ScreenContext& context) { return new AdminScreen(context); });
    screens.add("frmChangePW",
                [](const ui::ScreenContext& context) { return new ChangePasswordScreen(context); });
}

} // namespace medvale::admin
