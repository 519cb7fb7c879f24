#include "laboratory/LaboratoryScreens.h"

#include "laboratory/TestEntryScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::laboratory {

void RegisterLaboratoryScreens(ui::ScreenRegistry& screens) {
    screens.add("frmTestEntry",
                [](const ui::ScreenContext& context) { return new TestEntryScreen(context); });
}

} // namespace medvale::laboratory
