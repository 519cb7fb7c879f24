#pragma once

#include "ui/report/ReportDocument.h"
#include "ui/report/ReportPreview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace medvale::test {

// The report in the work area's active window, which must be the preview named `name`; null (and
// a failure) when another window or none is active.
inline const ui::report::ReportDocument* ShownReport(const QMdiArea& workArea, const QString& name) {
    QMdiSubWindow* window = workArea.activeSubWindow();
    auto* preview = window ? qobject_cast<ui::report::ReportPreview*>(window->widget()) : nullptr;
    if (preview == nullptr || preview->objectName() != name) {
        ADD_FAILURE() << name.toStdString() << " is not shown";
        return nullptr;
    }
    return &static_cast<const ui::report::ReportDocument&>(preview->document());
}

// Each detail row of a report, its text boxes joined by " | ".
inline std::vector<std::string> DetailRows(const ui::report::ReportDocument& report) {
    std::vector<std::string> rows;
    for (const auto& band : report.bands()) {
        if (band.section->name != "Section1")
            continue;
        QStringList texts;
        for (const auto& control : band.section->controls)
            texts << report.text(band, control);
        rows.push_back(texts.join(" | ").toStdString());
    }
    return rows;
}

} // namespace medvale::test
