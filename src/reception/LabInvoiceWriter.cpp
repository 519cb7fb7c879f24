/*
 * Writes the laboratory's side of a lab invoice inside the caller's save transaction. write first
 * updates or inserts the Lab header with the totals of the booked lines. It then reads the
 * invoice's stored LabTest rows, deletes the LabTest and TestSpecimen rows, and writes them again
 * from the booked lines: a line saved before reuses its stored result lines, and any other line
 * takes the catalogue's initial results. writeAlerts then brings the TestAlert rows in line with
 * the booked lines. The stored rows must be read before the deletes, or every entered result would
 * be lost.
 */
#include "reception/LabInvoiceWriter.h"

#include "core/Session.h"

#include <set>

namespace medvale::reception {

namespace {

// Codes compare without regard to case, as the database compares them.
QString CodeKey(const QString& code) {
    // Trimming and upper-casing makes " cbc" and "CBC" the same key, so specimens, kept results
    // and alerts group such codes together.
    return code.trimmed().toUpper();
}

} // namespace

LabInvoiceWriter::LabInvoiceWriter(Session& session)
    : session_(session) {}

void LabInvoiceWriter::write(const LabInvoiceHeader& header, const std::vector<LabLine>& lines,
                             const std::map<QString, qint64>& previousSerials) {
    writeHeader(header, lines);
    // Read before the deletes below; this map is the only copy of the entered results once those
    // rows are gone.
    const auto saved = savedLines(header.number);
    session_.Run("DELETE FROM LabTest WHERE InvNo = ?", {header.number});
    session_.Run("DELETE FROM TestSpecimen WHERE InvNo = ?", {header.number});

    // RnSNO runs across the whole invoice: a first line with 3 result lines and a second with 2
    // give RnSNO 1 to 5.
    qint64 row = 0;
    std::map<QString, std::pair<QString, QString>> specimens;
    for (const LabLine& line : lines) {
        Rows test = session_.Run("SELECT SNO FROM TMain WHERE Code = ?", {line.code});
        // A code missing from TMain still writes its rows, with a null TSNO; finish releases the
        // query before the next statement runs.
        const QVariant catalogueSerial = test.next() ? test.value(0) : QVariant();
        test.finish();
        std::vector<ResultLine> results;
        const auto previous = previousSerials.find(line.token);
        // Stored rows are found through the line's serial at its last save, and only rows of the
        // line's own code are kept, so a token whose serial now holds another code starts afresh.
        if (previous != previousSerials.end()) {
            const auto kept = saved.find(previous->second);
            if (kept != saved.end())
                for (const auto& [code, result] : kept->second)
                    if (CodeKey(code) == CodeKey(line.code))
                        results.push_back(result);
        }
        // This also applies when the stored rows all had a different code.
        if (results.empty())
            results = catalogueLines(line);
        for (const ResultLine& result : results)
            session_.Run("INSERT INTO LabTest (RnSNO, SNO, InvNo, TSNO, Code, HSNO, DSNO, Result, Remarks,"
                         " Prints, PRT, TrackR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {++row, line.sno, header.number, catalogueSerial, line.code, result.hsno,
                          result.dsno, result.result, result.remarks, result.prints, result.prt,
                          result.entered});
        // The last line of a code names the test's specimen.
        specimens[CodeKey(line.code)] = {line.code, line.specimen};
    }
    // One TestSpecimen row per code key, written in key order rather than booking order.
    for (const auto& [key, specimen] : specimens)
        session_.Run("INSERT INTO TestSpecimen (InvNo, Code, Specimen) VALUES (?, ?, ?)",
                     {header.number, specimen.first, specimen.second});
    // Runs after the LabTest rows are written, using the same previous-serial map to carry each
    // alert along.
    writeAlerts(header, lines, previousSerials);
}

// The header carries the invoice's totals. A new invoice has no result entered yet; an invoice saved
// again keeps its entered mark.
void LabInvoiceWriter::writeHeader(const LabInvoiceHeader& header, const std::vector<LabLine>& lines) {
    // Bill, discount and received are plain sums over the lines; the balance written below is
    // always zero.
    Money bill;
    Money discount;
    Money received;
    for (const LabLine& line : lines) {
        bill += line.price;
        discount += line.discount;
        received += line.net;
    }
    const QDateTime now = session_.clock().now();
    const QVariantList values{header.mrNumber,
                              "..",
                              now.date(),
                              now.time().toString("HH:mm:ss"),
                              header.consultant,
                              now.date(),
                              bill.toSql(),
                              discount.toSql(),
                              received.toSql(),
                              Money().toSql(),
                              session_.workstation(),
                              session_.values().currentUserId,
                              0,
                              header.patientName};
    // The UPDATE matches both the number and the MR number and leaves EDT out of its SET, so a
    // resaved invoice keeps its entered mark. Only when no row matched is a header inserted, with
    // EDT 0.
    if (session_
            .Run("UPDATE Lab SET PRNo = ?, Specimen = ?, Dat = ?, STime = ?, DID = ?, DelDat = ?, BillT = ?,"
                 " Disc = ?, Rec = ?, Bal = ?, CompN = ?, UID = ?, isDnr = ?, DispName = ?"
                 " WHERE InvNo = ? AND PRNo = ?",
                 QVariantList(values) << header.number << header.mrNumber)
            .numRowsAffected() > 0)
        return;
    session_.Run(
        "INSERT INTO Lab (PRNo, Specimen, Dat, STime, DID, DelDat, BillT, Disc, Rec, Bal, CompN, UID,"
        " isDnr, DispName, InvNo, EDT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        QVariantList(values) << header.number);
}

// The invoice's LabTest rows by the serial of their booked test, each with its code.
std::map<qint64, std::vector<std::pair<QString, LabInvoiceWriter::ResultLine>>>
LabInvoiceWriter::savedLines(qint64 number) {
    Rows rows = session_.Run("SELECT SNO, Code, HSNO, DSNO, Result, Remarks, Prints, PRT, TrackR FROM LabTest"
                             " WHERE InvNo = ? ORDER BY RnSNO",
                             {number});
    // Keyed by the booked test's serial; because the query orders by RnSNO, each vector keeps the
    // stored order of that test's rows.
    std::map<qint64, std::vector<std::pair<QString, ResultLine>>> saved;
    while (rows.next())
        saved[rows.value(0).toLongLong()].push_back(
            {rows.value(1).toString(),
             {rows.value(2), rows.value(3), rows.value(4), rows.value(5), rows.value(6), rows.value(7),
              rows.value(8)}});
    return saved;
}

// A newly booked test's result lines with the catalogue's initial results, in the catalogue's order.
std::vector<LabInvoiceWriter::ResultLine> LabInvoiceWriter::catalogueLines(const LabLine& line) {
    // Missing parent positions sort as 0, so result lines without HPNO or DPNO come before
    // numbered ones under the same HSNO.
    Rows rows = session_.Run("SELECT HSNO, DSNO, RESULT FROM QTestMain WHERE CODE = ?"
                             " ORDER BY COALESCE(HPNO, 0), HSNO, COALESCE(DPNO, 0), DSNO",
                             {line.code});
    std::vector<ResultLine> result;
    // Each new row gets the line's print count, remarks "...", PRT "Y" and an entered mark of 0.
    while (rows.next())
        result.push_back({rows.value(0), rows.value(1), rows.value(2), "...", line.prints, "Y", 0});
    return result;
}

// A test booked since the invoice was last saved gets its alert (one per test code and invoice); an
// alert follows its test to the test's new serial, and goes when no line of its code is left. The
// alerts of other invoices stay as they are.
void LabInvoiceWriter::writeAlerts(const LabInvoiceHeader& header, const std::vector<LabLine>& lines,
                                   const std::map<QString, qint64>& previousSerials) {
    // byPreviousSerial maps a serial from the last save to the line that had it; emplace keeps
    // only the first line of each code key, because it does not overwrite.
    std::map<qint64, const LabLine*> byPreviousSerial;
    std::map<QString, qint64> firstOfCode;
    for (const LabLine& line : lines) {
        if (const auto previous = previousSerials.find(line.token); previous != previousSerials.end())
            byPreviousSerial[previous->second] = &line;
        firstOfCode.emplace(CodeKey(line.code), line.sno);
    }
    Rows rows = session_.Run("SELECT Code, SNO FROM TestAlert WHERE InvNo = ?", {header.number});
    std::vector<std::pair<QString, qint64>> alerts;
    while (rows.next())
        alerts.emplace_back(rows.value(0).toString(), rows.value(1).toLongLong());
    // The alerts are read in full and the query is finished before any update or delete runs
    // against the same table.
    rows.finish();

    std::set<QString> alerted;
    for (const auto& [code, serial] : alerts) {
        const auto first = firstOfCode.find(CodeKey(code));
        // No booked line of this code is left, so every alert row of that code on the invoice is
        // deleted.
        if (first == firstOfCode.end()) {
            session_.Run("DELETE FROM TestAlert WHERE InvNo = ? AND Code = ?", {header.number, code});
            continue;
        }
        const auto same = byPreviousSerial.find(serial);
        // An alert follows its own test when that test is still booked under the same code;
        // otherwise it moves to the first line of the code. Example: an alert on serial 4 whose
        // line now has sno 2 becomes SNO 2.
        const qint64 now = same != byPreviousSerial.end() && CodeKey(same->second->code) == first->first
                               ? same->second->sno
                               : first->second;
        session_.Run("UPDATE TestAlert SET SNO = ?, PRNO = ?, Sav = 1 WHERE InvNo = ? AND Code = ?",
                     {now, header.mrNumber, header.number, code});
        alerted.insert(first->first);
    }
    for (const LabLine& line : lines) {
        // Lines saved before and codes already alerted in this save are skipped, so two new lines
        // of one code make one alert.
        if (previousSerials.contains(line.token) || alerted.contains(CodeKey(line.code)))
            continue;
        session_.Run(
            "INSERT INTO TestAlert (InvNo, PRNO, Code, SNO, TestName, Sav) VALUES (?, ?, ?, ?, ?, 1)",
            {header.number, header.mrNumber, line.code, line.sno, line.title});
        alerted.insert(CodeKey(line.code));
    }
}

void LabInvoiceWriter::remove(qint64 number, const QString& mrNumber) {
    // Child rows go first. The header is deleted only when the MR number matches too.
    for (const char* table : {"TestAlert", "TestSpecimen", "LabTest"})
        session_.Run(QString("DELETE FROM %1 WHERE InvNo = ?").arg(table), {number});
    session_.Run("DELETE FROM Lab WHERE InvNo = ? AND PRNo = ?", {number, mrNumber});
}

bool LabInvoiceWriter::hasResults(qint64 number) {
    // True when the header's EDT is 1 or any of its LabTest rows has TrackR 1; an invoice without
    // a Lab row gives false.
    Rows entered =
        session_.Run("SELECT 1 FROM Lab WHERE InvNo = ? AND (EDT = 1 OR EXISTS"
                     " (SELECT 1 FROM LabTest WHERE LabTest.InvNo = Lab.InvNo AND LabTest.TrackR = 1))",
                     {number});
    return entered.next();
}

} // namespace medvale::reception
