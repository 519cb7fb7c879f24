#pragma once

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::reception {

// Adds the reception's screens: frmDepartment, frmConsultants, frmPatient.
void RegisterReceptionScreens(ui::ScreenRegistry& screens);

} // namespace medvale::reception
