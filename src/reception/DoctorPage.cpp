/*
 * Holds the rules of the doctor's page. The user's SeePat text names a consultant id, and that id
 * filters the patient list and decides which visits may be chosen. Choosing a visit stores it with
 * its texts and whether a lab record exists; this chosen state, together with the visit's date and
 * the consultation rights, sets which controls are enabled. Appended lines mark texts as waiting,
 * which disables the patient list until a save succeeds. The print and lab calls work only on the
 * chosen visit. clear must run first, since the consultant filter rests on the text it loads.
 */
#include "reception/DoctorPage.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"
#include "reception/PatientSlip.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace medvale::reception {

namespace {

// The section number passed with each flag in has().
constexpr int Consultation = 4;

QString DayText(const QDate& date) {
    return QLocale(QLocale::English).toString(date, "dd-MMM-yyyy");
}

// A database null shows "..."; an empty string stays empty.
QString ShownText(const QVariant& value) {
    return value.isNull() ? DoctorPage::NoText : value.toString();
}

} // namespace

const QString DoctorPage::NoText = "...";
const QString DoctorPage::SavedTitle = "Saved";
const QString DoctorPage::SavedText = "Saved Successfully";

DoctorPage::DoctorPage(Session& session)
    : session_(session)
    , date_(session.clock().today()) {}

void DoctorPage::clear() {
    chosen_.reset();
    hasLabRecord_ = false;
    linesWaiting_ = false;
    // A user with no row gets an empty text, which names no consultant, so the list returns
    // nothing.
    Rows user = session_.Run("SELECT SeePat FROM Users WHERE UID = ?", {session_.values().currentUserId});
    doctorName_ = user.next() ? user.value(0).toString() : QString();
}

// The text starts with the consultant's id, any number of digits: "1234      Dr. Name", "0      All",
// "-1     None". A blank text, or one that starts with no number, names no consultant.
std::optional<qint64> DoctorPage::consultant() const {
    // Leading blanks are skipped, and the number must come before any other text: "Dr 12" names no
    // consultant.
    static const QRegularExpression leadingId("^\\s*(-?\\d+)");
    const QRegularExpressionMatch match = leadingId.match(doctorName_);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

qint64 DoctorPage::searchConsultant() const {
    // With no consultant named, -1 is returned.
    return consultant().value_or(-1);
}

bool DoctorPage::sees(qint64 consultantId) const {
    const std::optional<qint64> id = consultant();
    // An id of 0 matches every consultant; any other id must match exactly, and no id matches
    // nothing.
    return id && (*id == 0 || *id == consultantId);
}

DoctorPageQuery DoctorPage::patientList(const QString& mrNumber, const QDate& date) {
    // A new list drops the choice, its lab flag and any waiting lines, so the list is enabled
    // again.
    chosen_.reset();
    hasLabRecord_ = false;
    linesWaiting_ = false;
    date_ = date;
    DoctorPageQuery query;
    query.sql =
        "SELECT Patients.PName AS \"Patient Name\", Patients.Gender AS \"Gender\", PHistory.Age AS \"Age\","
        " Departments.DepName AS \"OPD\", Consultants.DName AS \"Doctor\", PHistory.PRNo AS \"MRNO\","
        " PHistory.SNO AS \"SNO\", Consultants.DID AS \"DID\", Patients.PID AS \"PID\""
        " FROM PHistory INNER JOIN Patients ON PHistory.PID = Patients.PID"
        " INNER JOIN Departments ON PHistory.DepID = Departments.DepID"
        " INNER JOIN Consultants ON PHistory.DID = Consultants.DID WHERE ";
    // "0" lists the visits of that date; any other MR number lists that visit whatever its date.
    if (mrNumber != "0") {
        query.sql += "PHistory.PRNo = ?";
        query.values << mrNumber;
    } else {
        query.sql += "PHistory.RgDate = ?";
        query.values << date;
    }
    const std::optional<qint64> id = consultant();
    if (!id) {
        // A condition that is always false keeps the grid's columns but returns no rows.
        query.sql += " AND 1 = 0";
    } else if (*id != 0) {
        query.sql += " AND PHistory.DID = ?";
        query.values << *id;
    }
    query.sql += " ORDER BY PHistory.SNO DESC";
    return query;
}

std::optional<ChosenVisit> DoctorPage::choose(const QString& mrNumber) {
    chosen_.reset();
    hasLabRecord_ = false;
    Rows visit =
        session_.Run("SELECT PHistory.PID, PHistory.DID, PHistory.RgDate, Patients.PName,"
                     " Departments.DepName, PHistory.History, PHistory.Tests, PHistory.Medicine,"
                     " PHistory.Advice FROM PHistory INNER JOIN Patients ON PHistory.PID = Patients.PID"
                     " LEFT OUTER JOIN Departments ON PHistory.DepID = Departments.DepID"
                     " WHERE PHistory.PRNo = ?",
                     {mrNumber});
    // The consultant check stops a typed MR number from opening a visit of a consultant the user
    // does not see.
    if (!visit.next() || !sees(visit.value(1).toLongLong()))
        return std::nullopt;
    // The department comes through a left join, so a visit with no department gets an empty name.
    ChosenVisit chosen{.mrNumber = mrNumber,
                       .patientId = visit.value(0).toLongLong(),
                       .consultantId = visit.value(1).toLongLong(),
                       .date = visit.value(2).toDate(),
                       .patientName = visit.value(3).toString(),
                       .department = visit.value(4).toString(),
                       .notes = {ShownText(visit.value(5)), ShownText(visit.value(6)),
                                 ShownText(visit.value(7)), ShownText(visit.value(8))}};
    visit.finish();
    // The lab flag is read once here and is not refreshed until the next choice.
    hasLabRecord_ = CountRecords(session_, "QLabMain", "PRNo = ?", {mrNumber}) > 0;
    // chosen_ is set only after every read succeeds, so a failed choice leaves nothing chosen.
    chosen_ = chosen;
    return chosen_;
}

QString DoctorPage::chosenLine() const {
    if (!chosen_)
        return {};
    return "MRNO : " + chosen_->mrNumber + "    Patient Name : " + chosen_->patientName +
           "   OPD : " + chosen_->department;
}

bool DoctorPage::has(Flag flag) const {
    return session_.values().currentRights.has(S(Consultation, flag));
}

// Only a visit of today is written to: yesterday's texts are the record of that day.
bool DoctorPage::editable() const {
    // A chosen visit whose date is not valid never equals today and so is never editable.
    return chosen_ && chosen_->date == session_.clock().today();
}

DoctorPageControls DoctorPage::controls() const {
    const bool ok = editable();
    const bool chosen = chosen_.has_value();
    // The text controls and Save need an editable visit and their right; print, lab tests and
    // diagnostics need only a chosen visit; the list is off while lines wait.
    return {.history = ok && has(Flag::rA),
            .tests = ok && has(Flag::RB),
            .prescription = ok && has(Flag::RD),
            .save = ok && has(Flag::RSav),
            .print = chosen && has(Flag::RRPt),
            .labTests = chosen && has(Flag::RC) && hasLabRecord_,
            .diagnostics = chosen && has(Flag::RC),
            .patientList = !linesWaiting_};
}

DoctorPageQuery DoctorPage::medicineSearch(const QString& typed) {
    // The code is matched with the text as typed, and the name with the text trimmed.
    return {"SELECT Stock.SNO AS \"SNO\", Stock.Code AS \"Code\", Stock.Name AS \"Name\","
            " Company.Name AS \"CompanyName\" FROM Stock INNER JOIN Company ON Stock.CMP = Company.ID"
            " WHERE Stock.Code LIKE ? ESCAPE '!' OR Stock.Name LIKE ? ESCAPE '!' ORDER BY Stock.Name",
            {StartsWithPattern(typed), StartsWithPattern(typed.trimmed())}};
}

Outcome<NoField, QString> DoctorPage::appendLine(const QString& text, const QString& line) {
    // A blank line is declined before the rights are checked.
    if (!chosen_ || line.trimmed().isEmpty())
        return Outcome<NoField, QString>::Declined();
    if (!editable() || !has(Flag::RD))
        return Outcome<NoField, QString>::NotPermitted();
    // Marks lines as waiting, which turns off patientList in controls until the next successful
    // save.
    linesWaiting_ = true;
    // For example, a text of "..." with the line "Tab A" gives "Tab A\n", and a text of "X\n"
    // gives "X\nTab A\n".
    const QString kept = text == NoText ? QString() : text;
    return Outcome<NoField, QString>::Done(kept + line + "\n");
}

Outcome<> DoctorPage::save(const VisitNotes& notes) {
    if (!chosen_)
        return Outcome<>::Declined();
    if (!has(Flag::RSav))
        return Outcome<>::NotPermitted();
    if (!editable())
        return Outcome<>::Stop("Doctor's Page", "Only the visits of today can be changed.");
    // The SET list holds only the columns the user has rights to; with history and medicine rights
    // and blank advice it is "History = ?, Medicine = ?".
    QStringList columns;
    QVariantList values;
    const auto write = [&](const char* column, const QString& text) {
        columns << QString(column) + " = ?";
        values << text;
    };
    if (has(Flag::rA))
        write("History", notes.history.trimmed());
    if (has(Flag::RD)) {
        write("Medicine", notes.medicine.trimmed());
        if (!notes.advice.trimmed().isEmpty())
            write("Advice", notes.advice.trimmed());
    }
    if (has(Flag::RB) && !notes.tests.trimmed().isEmpty())
        write("Tests", notes.tests.trimmed());
    // With no column to write, found stays true, so the save still counts as done and clears the
    // waiting lines.
    bool found = true;
    if (!columns.isEmpty()) {
        // The MR number goes last so that it binds the WHERE placeholder after all the SET values.
        values << chosen_->mrNumber;
        RunSave(session_, [&] {
            // When no row is affected, the visit is no longer in PHistory.
            found = session_.Execute("UPDATE PHistory SET " + columns.join(", ") + " WHERE PRNo = ?", values)
                        .numRowsAffected() > 0;
        });
    }
    if (!found)
        return Outcome<>::Stop("Doctor's Page", "This visit is no longer on record. Nothing was saved.");
    linesWaiting_ = false;
    return Outcome<>::Done();
}

// condition is joined into the SQL as it stands, and values binds its placeholders in order; with
// no row every text is empty, not "...".
VisitNotes DoctorPage::notesOf(const QString& condition, const QVariantList& values) {
    Rows visit =
        session_.Run("SELECT History, Tests, Medicine, Advice FROM PHistory WHERE " + condition, values);
    if (!visit.next())
        return {};
    return {ShownText(visit.value(0)), ShownText(visit.value(1)), ShownText(visit.value(2)),
            ShownText(visit.value(3))};
}

DoctorPageQuery DoctorPage::previousVisits() const {
    // ROW_NUMBER counts by ascending SNO, so the oldest visit is 1 while the rows are listed
    // newest first; with nothing chosen, patient 0 is bound.
    return {"SELECT ROW_NUMBER() OVER (ORDER BY SNO) AS \"SrNo\", DepName AS \"Department\", DID AS \"DID\","
            " DName AS \"Doctor\", RgDate AS \"Dated\", PRNo AS \"MRNO\" FROM QPatientRecord WHERE PID = ?"
            " ORDER BY SNO DESC",
            {chosen_ ? chosen_->patientId : 0}};
}

VisitNotes DoctorPage::previousNotes(const QString& mrNumber) {
    if (!chosen_)
        return {};
    // The PID condition limits this to the chosen patient's visits, so another patient's MR number
    // gives empty texts.
    return notesOf("PRNo = ? AND PID = ?", {mrNumber, chosen_->patientId});
}

Outcome<NoField, std::optional<Receipt>> DoctorPage::prescription() {
    using Result = Outcome<NoField, std::optional<Receipt>>;
    if (!chosen_)
        return Result::Declined();
    if (!has(Flag::RRPt))
        return Result::NotPermitted();
    Rows visit = session_.Run("SELECT RgDate, RTime FROM PHistory WHERE PRNo = ?", {chosen_->mrNumber});
    // A visit that has gone counts as done with no slip, not as a refusal.
    if (!visit.next())
        return Result::Done(std::nullopt);
    // The date and the stored time are joined by two spaces.
    const QString dateText = DayText(visit.value(0).toDate()) + "  " + visit.value(1).toString();
    visit.finish();
    return Result::Done(PatientSlipOf(session_, chosen_->mrNumber, chosen_->consultantId, dateText));
}

Outcome<NoField, PatientHistoryReport> DoctorPage::previousRecord() {
    using Result = Outcome<NoField, PatientHistoryReport>;
    if (!chosen_)
        return Result::Declined();
    if (!has(Flag::RRPt))
        return Result::NotPermitted();
    Rows patient = session_.Run(
        "SELECT PID, PName, Gender, Address, PContactNo, BloodGroup, CNIC FROM Patients WHERE PID = ?",
        {chosen_->patientId});
    if (!patient.next())
        return Result::Stop("No record", "Record not found");
    const auto text = [&](int column) {
        return patient.value(column).toString();
    };
    const QString page = "Section2";
    PatientHistoryReport report;
    // Columns 0 to 6 are PID, name, gender, address, contact, blood group and CNIC, in the order
    // of the SELECT.
    report.labels = {{page, "LbName", text(0) + " - " + text(1)},
                     {page, "LbGender", text(2)},
                     {page, "LbBlood", text(5)},
                     {page, "LbContact", text(4)},
                     {page, "LbCNIC", text(6)},
                     {page, "LbAddress", text(3)}};
    // Each visit with its own date, not the day the patient was first registered.
    report.visitsSql = "SELECT PRNo, RgDate, DepName, DName, ROW_NUMBER() OVER (ORDER BY SNO) AS SrNo"
                       " FROM QPatientRecord WHERE PID = ? ORDER BY SNO";
    // COALESCE puts "..." in place of each null, so the report shows a missing text as the page
    // does.
    report.notesSql =
        QString("SELECT COALESCE(History, '%1'), COALESCE(Tests, '%1'), COALESCE(Medicine, '%1'),"
                " COALESCE(Advice, '%1'), PRNo FROM PHistory WHERE PID = ?")
            .arg(NoText);
    // Both queries have a single placeholder, the PID.
    report.values = {chosen_->patientId};
    return Result::Done(report);
}

Outcome<NoField, QString> DoctorPage::labRecord() {
    if (!chosen_)
        return Outcome<NoField, QString>::Declined();
    if (!has(Flag::RC))
        return Outcome<NoField, QString>::NotPermitted();
    // Only the right and a chosen visit are checked here; hasLabRecord_ is not.
    return Outcome<NoField, QString>::Done(chosen_->mrNumber);
}

} // namespace medvale::reception
