/*
 * Registers the reception screens with the registry under their form names. Each is a factory that
 * builds its screen from the context when the screen is opened. The doctor page factory holds the
 * moved-in hooks and passes them to every DoctorPageScreen it builds.
 */
#include "reception/ReceptionScreens.h"

#include "reception/ConsultantScreen.h"
#include "reception/DepartmentScreen.h"
#include "reception/DetailReportScreen.h"
#include "reception/PatientAccountsScreen.h"
#include "reception/PatientScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::reception {

void RegisterReceptionScreens(ui::ScreenRegistry& screens, DoctorPageHooks doctorPageHooks) {
    screens.add("frmDepartment",
                [](const ui::ScreenContext& context) { return new DepartmentScreen(context); });
    screens.add("frmConsultants",
                [](const ui::ScreenContext& context) { return new ConsultantScreen(context); });
    screens.add("frmPatient", [](const ui::ScreenContext& context) { return new PatientScreen(context); });
    screens.add("frmPAccounts",
                [](const ui::ScreenContext& context) { return new PatientAccountsScreen(context); });
    screens.add("frmDetailRep",
                [](const ui::ScreenContext& context) { return new DetailReportScreen(context); });
    screens.add("frmConsultant", [hooks = std::move(doctorPageHooks)](const ui::ScreenContext& context) {
        return new DoctorPageScreen(context, hooks);
    });
}

} // namespace medvale::reception
