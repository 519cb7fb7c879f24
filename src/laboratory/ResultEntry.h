#pragma once

#include "core/Outcome.h"
#include "core/Rights.h"
#include "laboratory/ListQuery.h"
#include "laboratory/ResultRows.h"

#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// The laboratory's rights over result entry.
inline constexpr Right TestResultEntry = S(5, Flag::Rg);
inline constexpr Right TestReporting = S(5, Flag::Rh);

// What the result entry screen may enable: "Test Result Entry" gives saving results and remarks,
// the print marks, previous, next and "Refresh"; "Test Reporting" gives "Report" and the patient
// search.
struct ResultControls {
    bool entry = false;
    bool reporting = false;
};

// Result entry for the laboratory: one lab invoice at a time, its booked tests and their result
// lines. A result saved on a line marks it entered (TrackR), removes its test's new-test alert and
// marks the invoice entered (Lab.EDT), all in one transaction and all on the invoice that is loaded,
// whatever number is typed meanwhile. Results and remarks are stored as typed, apostrophes and line
// breaks included.
class ResultEntry {
public:
    explicit ResultEntry(Session& session);

    ResultControls controls() const;

    // Opening: old alerts go, and the highest lab number (the limit of "next") is read and loaded.
    void open();
    // "Refresh": reads the highest lab number again and loads it.
    Outcome<> refresh();
    // Enter in the lab number box, a double-click in a list: shows the invoice; a number no invoice
    // has shows an empty header and no tests. False when there is no such invoice.
    bool load(qint64 labNo);
    // Previous and next: one lab number down (while above 1) or up (while below the highest read at
    // opening or "Refresh"). Declined at either end, where nothing changes.
    Outcome<> previous();
    Outcome<> next();

    qint64 labNo() const { return labNo_; }
    qint64 highest() const { return highest_; }
    bool loaded() const { return header_.has_value(); }
    // The header of the loaded invoice; empty fields when none is loaded.
    LabHeader header() const { return header_.value_or(LabHeader{}); }

    // The loaded invoice's tests, by code.
    std::vector<BookedTest> tests();
    // The result lines of a test of the loaded invoice, in report order.
    std::vector<ResultLine> lines(const QString& code);
    // The rows of the loaded invoice that share the line's test, heading and description.
    std::vector<ResultLine> sameLine(const ResultLine& line);

    // Ctrl+S in "Result :": the line's result, trimmed.
    Outcome<> saveResult(const ResultLine& line, const QString& result);
    // Ctrl+S in "Remarks:": the remark of every line of the line's test; empty becomes "...".
    Outcome<> saveRemarks(const ResultLine& line, const QString& remarks);
    // A double-click on a line: "Y" becomes "N", anything else "Y". Done with the new mark.
    Outcome<NoField, QString> togglePrint(const ResultLine& line);

    // The patient's lab invoices, newest visit first; the list is offered only with two or more.
    std::vector<PatientInvoice> patientInvoices();
    static bool OffersPatientInvoices(const std::vector<PatientInvoice>& invoices) {
        return invoices.size() >= 2;
    }

    // The "Search" grid: SNO, MRNO, PID, PName, Gender, Address, PContactNo, InvNo of up to 200 lab
    // invoices, newest visit first, of the patients whose name begins with the text or whose MR number
    // contains it (taken literally).
    static ListQuery PatientSearch(const QString& text);

private:
    qint64 readHighest();
    std::optional<LabHeader> readHeader(qint64 labNo);
    QString testsRequired(qint64 labNo);
    std::vector<ResultLine> readLines(const QString& sql, const QVariantList& values);
    // Refused unless the user may enter results and the line belongs to the loaded invoice.
    Outcome<> checkLine(const ResultLine& line) const;

    Session& session_;
    qint64 labNo_ = 0;
    qint64 highest_ = 0;
    std::optional<LabHeader> header_;
};

} // namespace medvale::laboratory
