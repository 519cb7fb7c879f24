#include "laboratory/LaboratoryScreens.h"

#include "laboratory/ResultEntryScreen.h"
#include "laboratory/TestEntryScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::laboratory {

void RegisterLaboratoryScreens(ui::ScreenRegistry& screens) {
    screens.add("frmTestEntry",
                [](const ui::ScreenContext& context) { return new TestEntryScreen(context); });
    screens.add("frmTestLabMain",
                [](const ui::ScreenContext& context) { return new ResultEntryScreen(context); });
}

} // namespace medvale::laboratory
