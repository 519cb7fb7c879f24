#pragma once

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::laboratory {

// Adds the laboratory screens: frmTestEntry, frmTestLabMain.
void RegisterLaboratoryScreens(ui::ScreenRegistry& screens);

} // namespace medvale::laboratory
