/*
 * Registers four laboratory screens with the screen registry by form name; each factory builds a
 * new screen from the context it is given.
 */
#include "laboratory/LaboratoryScreens.h"

#include "laboratory/LabExtraScreen.h"
#include "laboratory/ResultEntryScreen.h"
#include "laboratory/TestEntryScreen.h"
#include "laboratory/TestReportScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::laboratory {

void RegisterLaboratoryScreens(ui::ScreenRegistry& screens) {
    screens.add("frmTestEntry",
                [](const ui::ScreenContext& context) { return new TestEntryScreen(context); });
    screens.add("frmTestLabMain",
                [](const ui::ScreenContext& context) { return new ResultEntryScreen(context); });
    // Registered under the same name LabExtraScreen passes to ui::Screen.
    screens.add("frmLabExtra", [](const ui::ScreenContext& context) { return new LabExtraScreen(context); });
    screens.add("frmTestRep", [](const ui::ScreenContext& context) { return new TestReportScreen(context); });
}

} // namespace medvale::laboratory
