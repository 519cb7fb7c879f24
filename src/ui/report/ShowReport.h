#pragma once

#include "core/Settings.h"
#include "ui/report/ReportData.h"
#include "ui/report/ReportDocument.h"
#include "ui/report/ReportLayout.h"

#include <memory>

class QMdiArea;

namespace medvale {
struct SessionValues;
}

namespace medvale::ui::report {

class ReportPreview;

// Sets the clinic's heading, ClinicName, ClinicAddress and ClinicPhone, into the labels "Lbsc",
// "Lbadr" and "Lbph" of the report header "Section4". Throws ReportError when one is missing.
void SetReportHeader(ReportLayout& report, const SessionValues& values);
// The same on the page header "Section2".
void SetPageHeader(ReportLayout& report, const SessionValues& values);

// Fills a report as ShowReport does, without showing it: with `heading` the report header gets the
// clinic's heading; with `logo` the picture "image1" of the report header gets the logo file, when
// there is one (a missing or unreadable file leaves the picture empty, without an error); then each
// level's query runs once and the bands are laid out. A failing query throws DatabaseError; a band
// with more text boxes than its query has columns, or a missing section or control, ReportError.
std::shared_ptr<ReportDocument> FillReport(Session& session, ReportLayout report,
                                           const std::vector<ReportLevel>& levels, bool heading, bool logo);

// Fills the report from one query (its values bound in order) and opens its preview in the work
// area, not modal; failures are thrown as FillReport throws them, before any window opens. A result
// without rows shows the headers and an empty detail.
ReportPreview* ShowReport(QMdiArea& workArea, Session& session, ReportLayout report, const QString& sql,
                          const QVariantList& values, bool heading, bool logo);
// A grouped report: one query per level, related by their key columns.
ReportPreview* ShowReport(QMdiArea& workArea, Session& session, ReportLayout report,
                          const std::vector<ReportLevel>& levels, bool heading, bool logo);
// Opens the preview of a document made otherwise (a drawn receipt). A preview of the same title
// that is open already is replaced.
ReportPreview* ShowPreview(QMdiArea& workArea, Session& session,
                           std::shared_ptr<const PrintDocument> document);

// What a screen does after showing a receipt that the options may print directly: when the
// print-directly flag is set, the document is printed without a dialog once per copy of the copies
// cell, and its preview closes. Throws ReportError when there is no printer.
void PrintDirectly(ReportPreview& preview, Session& session, const SettingCell& printDirectly,
                   const SettingCell& copies);

} // namespace medvale::ui::report
