#pragma once

#include "reception/DoctorPageScreen.h"

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::reception {

// Adds the reception's screens: frmDepartment, frmConsultants, frmPatient, frmDetailRep and the
// doctor's page frmConsultant with the hooks to the dialogs it opens.
void RegisterReceptionScreens(ui::ScreenRegistry& screens, DoctorPageHooks doctorPageHooks = {});

} // namespace medvale::reception
