/*
 * Loads a layout compiled into a subsystem's resources, registering that resource first.
 */
#include "ui/report/CompiledLayout.h"

namespace medvale::ui::report {

ReportLayout CompiledLayout(void (*registerResource)(), const QString& name) {
    registerResource();
    return ReportLayout::load(":/reports/" + name + ".json");
}

} // namespace medvale::ui::report
