/*
 * Result entry for one lab invoice at a time. open and refresh read the highest invoice number and
 * load it; previous and next step the number by one, from 1 up to that highest. load stores the
 * number with its QLabMain header. The read methods use the loaded number for the booked tests,
 * the result lines and the patient's other invoices. saveResult, saveRemarks and togglePrint write
 * LabTest rows only after checkLine confirms the line belongs to the loaded invoice. Each writer
 * and each navigation step needs the Test Result Entry right, read through controls.
 */
#include "laboratory/ResultEntry.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"
#include "laboratory/NewTestAlerts.h"

#include <QLocale>

namespace medvale::laboratory {

namespace {

const QString Title = "Result Entry";

QString DayText(const QVariant& date, const QString& format) {
    // The English locale keeps month abbreviations the same whatever the system language, and a
    // null date gives an empty string.
    return date.isNull() ? QString() : QLocale(QLocale::English).toString(date.toDate(), format);
}

// The lines' columns as the lines grid shows them.
const QString LineColumns =
    "SELECT InvNo, NSNO, CODE, TName, HSNO, HEADING, DSNO, DES, UNIT, Result, HeadName,"
    " Remarks, PRT, RnSNO FROM QLabTestWOR";

} // namespace

ResultEntry::ResultEntry(Session& session)
    : session_(session) {}

ResultControls ResultEntry::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    // The order is entry first, then reporting.
    return {rights.has(TestResultEntry), rights.has(TestReporting)};
}

void ResultEntry::open() {
    // Old alerts are purged before the first invoice loads. Unlike refresh, open does not check
    // the entry right.
    NewTestAlerts(session_).purgeOld();
    highest_ = readHighest();
    load(highest_);
}

Outcome<> ResultEntry::refresh() {
    if (!controls().entry)
        return Outcome<>::NotPermitted();
    highest_ = readHighest();
    load(highest_);
    return Outcome<>::Done();
}

qint64 ResultEntry::readHighest() {
    Rows rows = session_.Run("SELECT max(InvNo) FROM Lab");
    // max over an empty Lab still returns one NULL row, which reads as 0, so no invoice loads.
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

bool ResultEntry::load(qint64 labNo) {
    // labNo_ changes even when no header is found, so previous and next can walk across missing
    // numbers while header_ stays empty.
    labNo_ = labNo;
    header_ = readHeader(labNo);
    return header_.has_value();
}

Outcome<> ResultEntry::previous() {
    if (!controls().entry)
        return Outcome<>::NotPermitted();
    // Navigation stops at invoice 1, and steps go by number, not by existing invoice.
    if (labNo_ <= 1)
        return Outcome<>::Declined();
    load(labNo_ - 1);
    return Outcome<>::Done();
}

Outcome<> ResultEntry::next() {
    if (!controls().entry)
        return Outcome<>::NotPermitted();
    // highest_ is set only by open or refresh, so newer invoices appear only after a refresh.
    if (labNo_ >= highest_)
        return Outcome<>::Declined();
    load(labNo_ + 1);
    return Outcome<>::Done();
}

std::optional<LabHeader> ResultEntry::readHeader(qint64 labNo) {
    Rows rows = session_.Run("SELECT PRNo, PID, PName, PContactNo, DName, Rdate, STime, DelDat FROM QLabMain"
                             " WHERE InvNo = ?",
                             {labNo});
    if (!rows.next())
        return std::nullopt;
    LabHeader header;
    header.labNo = labNo;
    header.mrNumber = rows.value(0).toString();
    header.pid = rows.value(1).toLongLong();
    // The patient shows as the PID, then "  : ", then the name.
    header.patient = rows.value(1).toString() + "  : " + rows.value(2).toString();
    header.contact = rows.value(3).toString();
    header.doctor = rows.value(4).toString();
    header.savingDate = DayText(rows.value(5), "dd-MMM-yyyy") + "(" + rows.value(6).toString() + ")";
    // The report date joins DelDat's day with the current time from the session's clock.
    header.reportDate = DayText(rows.value(7), "dd-MMM-yyyy") + "(" +
                        session_.clock().now().time().toString("HH:mm:ss") + ")";
    // Ends the header query before testsRequired runs its own query.
    rows.finish();
    header.testsRequired = testsRequired(labNo);
    return header;
}

// The names of the invoice's tests, each after three blanks and followed by a comma; the last comma
// and the outer blanks go.
QString ResultEntry::testsRequired(qint64 labNo) {
    Rows rows = session_.Run("SELECT NAME FROM QTestInvGroup WHERE InvNo = ? ORDER BY SNO", {labNo});
    QString names;
    while (rows.next())
        names += "   " + rows.value(0).toString() + ",";
    // For example, CBC and LFT build "   CBC,   LFT,", which becomes "CBC,   LFT"; an invoice with
    // no tests gives "".
    names.chop(names.endsWith(',') ? 1 : 0);
    return names.trimmed();
}

std::vector<BookedTest> ResultEntry::tests() {
    std::vector<BookedTest> tests;
    if (!loaded())
        return tests;
    // The inner join lists only tests that have a TestSpecimen row. The GROUP BY folds repeated
    // rows, but a test with two specimens still gives two entries.
    Rows rows = session_.Run(
        "SELECT QTestInvGroup.Code, QTestInvGroup.NAME, QTestInvGroup.RType, TestSpecimen.Specimen"
        " FROM QTestInvGroup INNER JOIN TestSpecimen ON QTestInvGroup.InvNo = TestSpecimen.InvNo"
        " AND QTestInvGroup.Code = TestSpecimen.Code WHERE QTestInvGroup.InvNo = ?"
        " GROUP BY QTestInvGroup.Code, QTestInvGroup.NAME, QTestInvGroup.RType, TestSpecimen.Specimen"
        " ORDER BY QTestInvGroup.Code",
        {labNo_});
    while (rows.next())
        tests.push_back({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                         rows.value(3).toString()});
    return tests;
}

std::vector<ResultLine> ResultEntry::lines(const QString& code) {
    if (!loaded())
        return {};
    // Missing HPNO, DPNO and HID values count as 0, so those lines sort together with the zeros.
    return readLines(LineColumns + " WHERE InvNo = ? AND CODE = ? ORDER BY NSNO, COALESCE(HPNO, 0),"
                                   " COALESCE(DPNO, 0), COALESCE(HID, 0), TName, HEADING, RnSNO",
                     {labNo_, code});
}

std::vector<ResultLine> ResultEntry::sameLine(const ResultLine& line) {
    // Lists the lines that share this line's invoice, test serial, HSNO and DSNO. Result DESC puts
    // filled results ahead of empty ones at each place.
    return readLines(LineColumns + " WHERE InvNo = ? AND NSNO = ? AND HSNO = ? AND DSNO = ?"
                                   " ORDER BY CODE, HSNO, DSNO, Result DESC, RnSNO",
                     {line.labNo, line.testSerial, line.hsno, line.dsno});
}

// Column positions follow LineColumns, so any sql passed here must begin with it.
std::vector<ResultLine> ResultEntry::readLines(const QString& sql, const QVariantList& values) {
    Rows rows = session_.Run(sql, values);
    std::vector<ResultLine> lines;
    while (rows.next()) {
        ResultLine line;
        line.labNo = rows.value(0).toLongLong();
        line.testSerial = rows.value(1).toLongLong();
        line.code = rows.value(2).toString();
        line.testName = rows.value(3).toString();
        line.hsno = rows.value(4).toLongLong();
        line.heading = rows.value(5).toString();
        line.dsno = rows.value(6).toLongLong();
        line.description = rows.value(7).toString();
        line.unit = rows.value(8).toString();
        line.result = rows.value(9).toString();
        line.headName = rows.value(10).toString();
        line.remarks = rows.value(11).toString();
        line.prt = rows.value(12).toString();
        line.rnsno = rows.value(13).toLongLong();
        lines.push_back(line);
    }
    return lines;
}

Outcome<> ResultEntry::checkLine(const ResultLine& line) const {
    if (!controls().entry)
        return Outcome<>::NotPermitted();
    // A line read from a different invoice is refused, because the writes key on labNo_.
    if (!loaded() || line.labNo != labNo_)
        return Outcome<>::Stop(Title, "Load the lab invoice of this line first.");
    return Outcome<>::Done();
}

Outcome<> ResultEntry::saveResult(const ResultLine& line, const QString& result) {
    if (const Outcome<> refused = checkLine(line); !refused.done())
        return refused;
    bool found = false;
    RunSave(session_, [&] {
        // The line is matched on its full key: invoice, code, HSNO, DSNO and RnSNO. TrackR is set
        // to 1 together with the result.
        found = session_
                    .Run("UPDATE LabTest SET Result = ?, TrackR = 1 WHERE InvNo = ? AND Code = ? AND HSNO = ?"
                         " AND DSNO = ? AND RnSNO = ?",
                         {result.trimmed(), labNo_, line.code, line.hsno, line.dsno, line.rnsno})
                    .numRowsAffected() > 0;
        // A line that has gone skips the alert removal and the invoice update.
        if (!found)
            return;
        // Saving any result clears the test's alert and sets EDT on the invoice.
        session_.Run("DELETE FROM TestAlert WHERE InvNo = ? AND SNO = ?", {labNo_, line.testSerial});
        session_.Run("UPDATE Lab SET EDT = 1 WHERE InvNo = ?", {labNo_});
    });
    if (!found)
        return Outcome<>::Stop(Title,
                               "This test line is no longer on the lab invoice. Load the invoice again.");
    return Outcome<>::Done();
}

Outcome<> ResultEntry::saveRemarks(const ResultLine& line, const QString& remarks) {
    if (const Outcome<> refused = checkLine(line); !refused.done())
        return refused;
    // Blank remarks are stored as "..." rather than left empty.
    const QString text = remarks.trimmed().isEmpty() ? "..." : remarks.trimmed();
    RunSave(session_, [&] {
        // The update is keyed by test serial, so every line of that test gets the same remarks.
        session_.Run("UPDATE LabTest SET Remarks = ? WHERE InvNo = ? AND SNO = ?",
                     {text, labNo_, line.testSerial});
    });
    return Outcome<>::Done();
}

Outcome<NoField, QString> ResultEntry::togglePrint(const ResultLine& line) {
    using Result = Outcome<NoField, QString>;
    if (const Outcome<> refused = checkLine(line); !refused.done())
        return Result::Refused(refused.notice);
    // Only "Y" turns to "N"; any other mark, including an empty one, becomes "Y". Done returns the
    // new mark for the screen to show.
    const QString mark = line.prt == "Y" ? "N" : "Y";
    RunSave(session_, [&] {
        session_.Run("UPDATE LabTest SET PRT = ? WHERE InvNo = ? AND Code = ? AND HSNO = ? AND DSNO = ?"
                     " AND RnSNO = ?",
                     {mark, labNo_, line.code, line.hsno, line.dsno, line.rnsno});
    });
    return Result::Done(mark);
}

ListQuery ResultEntry::PatientSearch(const QString& text) {
    ListQuery query{"SELECT QPatientRecord.SNO, QPatientRecord.PRNo AS MRNO, QPatientRecord.PID,"
                    " QPatientRecord.PName, QPatientRecord.Gender, QPatientRecord.Address,"
                    " QPatientRecord.PContactNo, Lab.InvNo AS Invno"
                    " FROM QPatientRecord INNER JOIN Lab ON QPatientRecord.PRNo = Lab.PRNo",
                    {}};
    // Empty text lists every patient's invoices, still capped at 200.
    if (!text.isEmpty()) {
        query.sql +=
            " WHERE (QPatientRecord.PName LIKE ? ESCAPE '!' OR QPatientRecord.PRNo LIKE ? ESCAPE '!')";
        // The name must start with the text, while the MR number only has to contain it.
        query.values << StartsWithPattern(text) << ContainsPattern(text);
    }
    // The invoice number is ordered as a value: SQLite 3.40 would otherwise read a visit's invoices
    // from the PRNo index in ascending order under the descending visit order.
    query.sql += " ORDER BY QPatientRecord.SNO DESC, Lab.InvNo + 0 DESC LIMIT 200";
    return query;
}

std::vector<PatientInvoice> ResultEntry::patientInvoices() {
    std::vector<PatientInvoice> invoices;
    if (!loaded())
        return invoices;
    // Lists all visits of the loaded patient, found by PID, with their lab invoices, newest
    // registration first.
    Rows rows = session_.Run("SELECT PHistory.RgDate, PHistory.PRNo, Lab.InvNo FROM PHistory"
                             " INNER JOIN Lab ON PHistory.PRNo = Lab.PRNo WHERE PHistory.PID = ?"
                             " ORDER BY PHistory.RgDate DESC, Lab.InvNo DESC",
                             {header_->pid});
    while (rows.next())
        invoices.push_back(
            {DayText(rows.value(0), "dd MMM yyyy"), rows.value(1).toString(), rows.value(2).toLongLong()});
    return invoices;
}

} // namespace medvale::laboratory
