#pragma once

#include "ui/report/ReportLayout.h"

namespace medvale::ui::report {

// A subsystem's report layouts are compiled into its static library as the resource files
// ":/reports/<name>.json". `registerResource` names that resource (Q_INIT_RESOURCE, which has to
// stand outside any namespace), so the linker keeps it; it is called before every read, which is
// cheap.
ReportLayout CompiledLayout(void (*registerResource)(), const QString& name);

} // namespace medvale::ui::report
