#pragma once

#include "core/Outcome.h"
#include "reception/Receipt.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The four texts of a visit that the doctor writes.
struct VisitNotes {
    QString history;
    // The lab proposals.
    QString tests;
    QString medicine;
    QString advice;
};

// What the doctor's page may enable for the visit chosen in its list.
struct DoctorPageControls {
    bool history = false;
    bool tests = false;
    // "Medicine: (Manual)", the medicine search, the medicine text and the advice.
    bool prescription = false;
    bool save = false;
    // The prescription form and "Print Previous Record".
    bool print = false;
    bool labTests = false;
    // "Ultrasound", "X-RAY", "ECG", "CT SCan", "MRI".
    bool diagnostics = false;
    // The patient list takes clicks; it does not while appended lines wait for a save.
    bool patientList = true;
};

// The visit chosen in the patient list.
struct ChosenVisit {
    QString mrNumber;
    qint64 patientId = 0;
    qint64 consultantId = 0;
    QDate date;
    QString patientName;
    QString department;
    VisitNotes notes;
};

// A grid's query with its values bound in order.
struct DoctorPageQuery {
    QString sql;
    QVariantList values;
};

// The patient's full history (rptPatHistory): the captions of the patient, then two levels of
// data, the visits and under each its texts, related by the MR number.
struct PatientHistoryReport {
    std::vector<SlipControl> labels;
    QString visitsSql;
    QString notesSql;
    QVariantList values;
};

// The doctor's page: the day's visits of the consultant the user sees, the texts the doctor writes
// into the chosen visit, the patient's previous visits and the prints. Only a visit of today may be
// changed, and each text only with its right of the consultation section.
class DoctorPage {
public:
    // What a missing text shows.
    static const QString NoText;
    static const QString SavedTitle;
    static const QString SavedText;

    explicit DoctorPage(Session& session);

    // Clear: the doctor's name is the user's "see patients of" text; nothing is chosen.
    void clear();
    // The user's "see patients of" text, shown as the doctor's name.
    QString doctorName() const { return doctorName_; }
    // The consultant whose visits the patient search may open: 0 for any, -1 for none.
    qint64 searchConsultant() const;

    // The patient list of the day, or with an MR number other than "0" that visit whatever its day
    // (the page's date becomes `date`). Either way only the visits of the user's consultant: all
    // consultants for "0", none when the text names no consultant. Drops the chosen visit.
    DoctorPageQuery patientList(const QString& mrNumber, const QDate& date);
    QDate date() const { return date_; }

    // Chooses the listed visit with that MR number and reads its texts (a missing one shows "...").
    // None when the visit is gone or belongs to a consultant the user does not see.
    std::optional<ChosenVisit> choose(const QString& mrNumber);
    const std::optional<ChosenVisit>& chosen() const { return chosen_; }
    // "MRNO : ...    Patient Name : ...   OPD : ..."; empty when nothing is chosen.
    QString chosenLine() const;

    DoctorPageControls controls() const;

    // "Medicine from Database": the medicines whose code or name starts with the text.
    static DoctorPageQuery medicineSearch(const QString& typed);
    // A medicine line (from the search or typed) appended to the medicine text, or an advice line
    // to the advice text: `text` with the line and a line break, a text of only "..." emptied
    // first. The patient list stays disabled until the next save. Declined for a blank line.
    Outcome<NoField, QString> appendLine(const QString& text, const QString& line);

    // Writes the texts the user may change into the chosen visit, in one transaction: history and
    // medicine as they stand, advice and lab proposals only when not blank. Declined without a
    // chosen visit.
    Outcome<> save(const VisitNotes& notes);

    // "Visits" of "Previous Record": every visit of the chosen patient, newest first.
    DoctorPageQuery previousVisits() const;
    // The texts of one of the patient's visits (a missing one shows "..."); reads only.
    VisitNotes previousNotes(const QString& mrNumber);

    // The prescription form rptParchi1 of the chosen visit; none when it is no longer on record.
    Outcome<NoField, std::optional<Receipt>> prescription();
    // "Print Previous Record". Refused ("Record not found") when the patient is gone.
    Outcome<NoField, PatientHistoryReport> previousRecord();
    // The MR number the lab record buttons open, refused without the right or a chosen visit.
    Outcome<NoField, QString> labRecord();

private:
    // The consultant the user's text names: none when it names none, 0 for all.
    std::optional<qint64> consultant() const;
    bool sees(qint64 consultantId) const;
    bool editable() const;
    bool has(Flag flag) const;
    VisitNotes notesOf(const QString& condition, const QVariantList& values);

    Session& session_;
    QString doctorName_;
    QDate date_;
    std::optional<ChosenVisit> chosen_;
    bool hasLabRecord_ = false;
    bool linesWaiting_ = false;
};

} // namespace medvale::reception
