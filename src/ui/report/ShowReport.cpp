/*
 * Fills report layouts with query data and session details and opens the result as a maximized
 * preview in an MDI work area. ShowReport runs FillReport, which may set the clinic heading and
 * logo before reading the data, then hands the document to ShowPreview, which first closes any
 * visible preview of the same title. PrintDirectly prints a shown preview straight away when the
 * setting allows and then closes it.
 */
#include "ui/report/ShowReport.h"

#include "core/LocalFiles.h"
#include "core/Session.h"
#include "ui/report/PrintService.h"
#include "ui/report/ReportPreview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace medvale::ui::report {

namespace {

void SetHeading(ReportLayout& report, const QString& section, const SessionValues& values) {
    report.setLabel(section, "Lbsc", values.clinicName);
    report.setLabel(section, "Lbadr", values.clinicAddress);
    report.setLabel(section, "Lbph", values.clinicPhone);
}

} // namespace

void SetReportHeader(ReportLayout& report, const SessionValues& values) {
    SetHeading(report, "Section4", values);
}

void SetPageHeader(ReportLayout& report, const SessionValues& values) {
    SetHeading(report, "Section2", values);
}

// The layout is taken by value, so heading and logo changes land on this copy, not on the caller's
// layout.
std::shared_ptr<ReportDocument> FillReport(Session& session, ReportLayout report,
                                           const std::vector<ReportLevel>& levels, bool heading, bool logo) {
    if (heading)
        SetReportHeader(report, session.values());
    if (logo) {
        // The logo path comes from the session's base folder and workstation; a file that fails to
        // load gives a null image and no picture is set.
        const QImage picture(LocalFiles(session.baseFolder(), session.workstation()).logoPath());
        if (!picture.isNull())
            report.setPicture("Section4", "image1", picture);
    }
    return std::make_shared<ReportDocument>(std::move(report), ReportData::read(session, levels));
}

ReportPreview* ShowReport(QMdiArea& workArea, Session& session, ReportLayout report, const QString& sql,
                          const QVariantList& values, bool heading, bool logo) {
    return ShowReport(workArea, session, std::move(report), {ReportLevel{sql, values, {}, {}}}, heading,
                      logo);
}

ReportPreview* ShowReport(QMdiArea& workArea, Session& session, ReportLayout report,
                          const std::vector<ReportLevel>& levels, bool heading, bool logo) {
    return ShowPreview(workArea, session, FillReport(session, std::move(report), levels, heading, logo));
}

ReportPreview* ShowPreview(QMdiArea& workArea, Session& session,
                           std::shared_ptr<const PrintDocument> document) {
    // Previews are matched by widget type and object name, which the preview sets to its document
    // title; hidden subwindows are left open.
    for (QMdiSubWindow* window : workArea.subWindowList()) {
        auto* open = qobject_cast<ReportPreview*>(window->widget());
        if (open != nullptr && open->objectName() == document->title() && !window->isHidden())
            window->close();
    }
    auto* preview = new ReportPreview(std::move(document), session);
    QMdiSubWindow* window = workArea.addSubWindow(preview);
    // Closing the subwindow then deletes it and its preview, as also happens to the previews
    // closed in the loop above.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    workArea.setActiveSubWindow(window);
    return preview;
}

void PrintDirectly(ReportPreview& preview, Session& session, const SettingCell& printDirectly,
                   const SettingCell& copies) {
    const PrintService service(session);
    // When the setting says not to print directly, nothing prints and the preview stays open.
    if (!service.printsDirectly(printDirectly))
        return;
    service.print(preview.document(), service.copies(copies));
    if (auto* window = qobject_cast<QMdiSubWindow*>(preview.parentWidget()))
        window->close();
}

} // namespace medvale::ui::report
