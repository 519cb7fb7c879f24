#pragma once

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::admin {

// Adds the screens of users and rights: frmAdmin and frmChangePW.
void RegisterAdminScreens(ui::ScreenRegistry& screens);

} // namespace medvale::admin
