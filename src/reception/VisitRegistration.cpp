/*
 * Drives the OPD reception screen for one visit: clearing it for a new visit, loading a patient by
 * ID, stepping through saved visits, saving and deleting. The members isNew_, readOnly_,
 * visitSno_, knownPatient_, shownPatientId_ and mrNumber_ hold the state of the visit on screen.
 * clear() or load() set them, and save(), remove() and controls() read them. A save checks the
 * fields, fills blanks with placeholders and claims the visit's numbers. It then writes the
 * patient, the visit and its charge lines inside one RunSave.
 */
#include "reception/VisitRegistration.h"

#include "core/ConfirmedDelete.h"
#include "core/ListItemText.h"
#include "core/Money.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"
#include "reception/ConsultantCatalogue.h"
#include "reception/VisitNumbers.h"

#include "core/Session.h"

namespace medvale::reception {

namespace {

const Right SaveRight = S(2, Flag::RSav);
const Right DeleteRight = S(2, Flag::Rdlt);

// Whitespace-only text counts as empty, so "  " with fallback ".." gives "..".
QString OrDefault(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Every blank optional field gets a placeholder before it is written. The blood group becomes a
// single space, the first entry of BloodGroups.
void FillDefaults(VisitRecord& r) {
    for (QString* field : {&r.age, &r.weight, &r.remarks, &r.address, &r.referredBy, &r.bp, &r.attendantName,
                           &r.attendantAge, &r.attendantRelation})
        *field = OrDefault(*field, "..");
    r.contactNo = OrDefault(r.contactNo, "000");
    r.attendantContactNo = OrDefault(r.attendantContactNo, "000");
    r.cnic = OrDefault(r.cnic, EmptyCnic);
    r.gender = OrDefault(r.gender, "Male");
    r.attendantGender = OrDefault(r.attendantGender, "Male");
    if (r.bloodGroup.trimmed().isEmpty())
        r.bloodGroup = " ";
}

// An invalid or null id means nothing was picked from the list.
bool Chosen(const QVariant& id) {
    return id.isValid() && !id.isNull();
}

QString Text(const Rows& row, const char* column) {
    return row.value(column).toString();
}

} // namespace

const QStringList VisitRegistration::Genders{"Male", "Female"};
const QStringList VisitRegistration::BloodGroups{" ",      "A+ive",  "A-ive", "B+ive", "B-ive",
                                                 "AB+ive", "AB-ive", "O+ive", "O-ive"};

VisitRegistration::VisitRegistration(Session& session)
    : session_(session)
    , charges_(session)
    , numbers_(session) {}

// currentSerial_ is set one past the last visit, so previous() steps back to the newest visit. The
// accounts session is read before charges_.loadNew, which needs it. proposedMrNumber also stores
// the MR number in mrNumber_, and the charge lines are loaded under it.
VisitRecord VisitRegistration::clear() {
    isNew_ = true;
    readOnly_ = false;
    departmentOpen_ = true;
    visitSno_.reset();
    knownPatient_.reset();
    refreshLast();
    currentSerial_ = lastSerial_ + 1;
    currentSession_ = readCurrentSession();

    VisitRecord record;
    const QDateTime now = session_.clock().now();
    record.date = now.date();
    record.time = now.time().toString("HH:mm:ss");
    record.doctorNo = doctorNoFrom(1, record.date);
    record.patientId = QString::number(NextNumber(session_, "Patients", "PID"));
    record.mrNumber = proposedMrNumber(record.date);
    // The proposed ID counts as loaded, so save() accepts it unchanged.
    shownPatientId_ = record.patientId;
    charges_.loadNew(record.mrNumber, currentSession_);
    return record;
}

// A blank ID returns nothing and leaves the screen as it is. Any other ID clears the screen first.
// An ID with no Patients row keeps the cleared fields and an empty knownPatient_, so the save
// writes a new patient.
std::optional<VisitRecord> VisitRegistration::enterPatientId(const QString& patientId) {
    const QString id = patientId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    VisitRecord record = clear();
    record.patientId = id;
    shownPatientId_ = id;
    Rows patient =
        session_.Run("SELECT PID, PName, Gender, BloodGroup, PContactNo, Address, Remarks, CNIC FROM Patients"
                     " WHERE PID = ?",
                     {id.toLongLong()});
    if (patient.next()) {
        knownPatient_ = patient.value("PID").toLongLong();
        record.name = Text(patient, "PName");
        record.gender = Text(patient, "Gender");
        record.bloodGroup = Text(patient, "BloodGroup");
        record.contactNo = Text(patient, "PContactNo");
        record.address = Text(patient, "Address");
        record.remarks = Text(patient, "Remarks");
        record.cnic = Text(patient, "CNIC");
    }
    return record;
}

// Only a new visit gets fresh numbers for a changed date; a saved visit keeps its own.
std::optional<DayNumbers> VisitRegistration::dateChanged(const QDate& date) {
    if (!isNew_)
        return std::nullopt;
    return DayNumbers{proposedMrNumber(date), doctorNoFrom(1, date)};
}

int VisitRegistration::doctorNoFrom(int from, const QDate& day) {
    return numbers_.freeDoctorNo(from, day);
}

Outcome<VisitRegistration::Field> VisitRegistration::save(VisitRecord& record, const Ask& ask) {
    using Result = Outcome<Field>;
    // The checks run in this order, and the first failure names the field to focus. FillDefaults
    // runs only once every check has passed.
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    if (readOnly_)
        return Result::Stop("Save OPD", "This visit can no longer be changed.");
    // A typed ID other than the one loaded means the patient fields on screen belong to someone
    // else. An empty ID passes this check.
    if (const QString typedId = record.patientId.trimmed(); !typedId.isEmpty() && typedId != shownPatientId_)
        return Result::Stop(
            "Patient ID",
            QString("Patient ID %1 is not loaded. Press Enter after the Patient ID to load the"
                    " patient, then save.")
                .arg(typedId),
            Field::PatientId);
    if (record.name.trimmed().isEmpty())
        return Result::Stop("Name", "Enter Patient Name Please.", Field::Name);
    if (!Chosen(record.departmentId))
        return Result::Stop("Department", "Select a department please.", Field::Department);
    if (!Chosen(record.consultantId))
        return Result::Stop("Consulantt", "Select a consultant please.", Field::Consultant);
    FillDefaults(record);
    // Only a new visit asks for confirmation; an edit saves at once.
    if (isNew_ && !ask("Save OPD", "Do you want to save this record?"))
        return Result::Declined();

    const QVariantList visitColumns{record.referredBy,
                                    record.consultantId,
                                    record.departmentId,
                                    record.bp,
                                    record.weight,
                                    record.age,
                                    record.remarks,
                                    record.attendantName,
                                    record.attendantRelation,
                                    record.attendantGender,
                                    record.attendantAge,
                                    record.attendantContactNo};
    qint64 patientId = 0;
    qint64 visitSno = 0;
    // These are the numbers an edit keeps: the visit's own MR number and the Doctor # on the
    // screen. The counter is unused for edits.
    VisitNumberClaims::Claimed numbers{0, mrNumber_, record.doctorNo};
    // Where claims are apart, the claim commits in its own transaction before RunSave, so the save
    // holds no claim lock.
    if (isNew_ && numbers_.claimsApart())
        numbers = numbers_.claim(record.date, record.doctorNo);
    const QString time = session_.clock().now().time().toString("HH:mm:ss");
    RunSave(session_, [&] {
        patientId = writePatient(record);
        if (!isNew_) {
            // Saving clears Admitted and writes the Doctor # shown. Zero affected rows means the
            // visit row no longer exists, and the throw stops the save.
            const Rows updated = session_.Run(
                "UPDATE PHistory SET Refby = ?, DID = ?, DepID = ?, BP = ?, PWeight = ?, Age = ?,"
                " Remarks = ?, AttendantName = ?, AttRelation = ?, AttGender = ?, AttAge = ?,"
                " AttContactNo = ?, PID = ?, Admitted = 0, DSNo = ? WHERE SNO = ?",
                QVariantList(visitColumns) << patientId << numbers.doctorNo << *visitSno_);
            if (updated.numRowsAffected() == 0)
                throw DatabaseError(DatabaseError::Kind::Statement,
                                    "This visit was deleted at another workstation; nothing was saved.");
            visitSno = *visitSno_;
            charges_.post(visitSno, mrNumber_, record.date, record.consultantId, true);
            return;
        }
        // On SQLite the numbers are claimed inside the save itself, right before the insert that
        // uses them.
        if (!numbers_.claimsApart())
            numbers = numbers_.claim(record.date, record.doctorNo);
        Rows inserted = session_.Run(
            "INSERT INTO PHistory (Refby, DID, DepID, BP, PWeight, Age, Remarks, AttendantName, AttRelation,"
            " AttGender, AttAge, AttContactNo, PID, DSNo, PRNo, Mont, MSNO, RgDate, RTime, Admitted)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING SNO",
            QVariantList(visitColumns) << patientId << numbers.doctorNo << numbers.mrNumber
                                       << MonthText(record.date) << numbers.counter << record.date << time);
        inserted.next();
        visitSno = inserted.value(0).toLongLong();
        // The claim row is removed only once the visit row holding the Doctor # is written in the
        // same save.
        numbers_.settle(numbers, record.date);
        charges_.post(visitSno, numbers.mrNumber, record.date, record.consultantId, false);
    });

    // An edited visit keeps its registration time and MR number; a new one takes the numbers it
    // claimed.
    if (isNew_) {
        mrNumber_ = numbers.mrNumber;
        record.time = time;
    }
    isNew_ = false;
    visitSno_ = visitSno;
    knownPatient_ = patientId;
    // writePatient may have inserted a new patient, so the ID shown can differ from the one typed.
    record.patientId = QString::number(patientId);
    shownPatientId_ = record.patientId;
    record.mrNumber = mrNumber_;
    record.doctorNo = numbers.doctorNo;
    // The new visit raises lastSerial_, which bounds next() and controls().
    refreshLast();
    return {};
}

// Backward takes the nearest visit at or below `serial`, and Forward the nearest at or above it,
// up to lastSerial_. Visits with Admitted set are skipped. From 10 going back, with 9 admitted,
// the result is 8.
std::optional<VisitRecord> VisitRegistration::load(qint64 serial, Direction direction) {
    Rows found =
        direction == Direction::Backward
            ? session_.Run("SELECT SNO FROM QPatientRecord WHERE SNO <= ? AND Admitted = 0"
                           " ORDER BY SNO DESC LIMIT 1",
                           {serial})
            : session_.Run("SELECT SNO FROM QPatientRecord WHERE SNO >= ? AND SNO <= ? AND Admitted = 0"
                           " ORDER BY SNO LIMIT 1",
                           {serial, lastSerial_});
    if (!found.next())
        return std::nullopt;
    const qint64 sno = found.value(0).toLongLong();
    Rows row = session_.Run("SELECT * FROM QPatientRecord WHERE SNO = ?", {sno});
    if (!row.next())
        return std::nullopt;

    VisitRecord record;
    record.patientId = Text(row, "PID");
    record.mrNumber = Text(row, "PRNo");
    record.date = row.value("RgDate").toDate();
    record.time = Text(row, "RTime");
    record.doctorNo = row.value("DSNo").toInt();
    record.name = Text(row, "PName");
    record.gender = Text(row, "Gender");
    record.age = Text(row, "Age");
    record.weight = Text(row, "PWeight");
    record.contactNo = Text(row, "PContactNo");
    record.bloodGroup = Text(row, "BloodGroup");
    record.remarks = Text(row, "Remarks");
    record.address = Text(row, "Address");
    // A visit without a CNIC shows the empty pattern, matching what a save writes.
    record.cnic = row.value("CNIC").isNull() ? EmptyCnic : Text(row, "CNIC");
    record.departmentId = row.value("DepID");
    record.consultantId = row.value("DID");
    record.departmentItem = ListItemText({Text(row, "DepID"), Text(row, "DepName")});
    const ConsultantChoice consultant =
        ConsultantCatalogue::Choice(row.value("DID").toLongLong(), Text(row, "DName"), row.value("Fee"));
    record.consultantItem = consultant.item;
    record.consultantFee = consultant.fee;
    record.referredBy = Text(row, "Refby");
    record.bp = Text(row, "BP");
    record.attendantName = Text(row, "AttendantName");
    record.attendantGender = Text(row, "AttGender");
    record.attendantAge = Text(row, "AttAge");
    record.attendantContactNo = Text(row, "AttContactNo");
    record.attendantRelation = Text(row, "AttRelation");

    isNew_ = false;
    // Only a visit dated today is editable, and only while its date is also the newest visit's
    // date.
    readOnly_ = record.date != session_.clock().today() || record.date != lastDate_;
    visitSno_ = sno;
    knownPatient_ = record.patientId.toLongLong();
    shownPatientId_ = record.patientId;
    mrNumber_ = record.mrNumber;
    currentSerial_ = sno;
    charges_.loadExisting(mrNumber_, sno, currentSession_);
    // The department and consultant stay open only when the visit's charge lines belong to the
    // current accounts session. chargesSession() gives 1 when no lines are found.
    departmentOpen_ = chargesSession() == currentSession_;
    return record;
}

// Returns true when the lines were rebuilt from the catalogue for an unsaved visit, and false when
// they were reloaded from a saved one.
bool VisitRegistration::reloadCharges() {
    if (visitSno_) {
        charges_.loadExisting(mrNumber_, *visitSno_, currentSession_);
        return false;
    }
    charges_.loadNew(mrNumber_, currentSession_);
    return true;
}

std::optional<VisitRecord> VisitRegistration::previous() {
    if (currentSerial_ <= 1)
        return std::nullopt;
    return load(currentSerial_ - 1, Direction::Backward);
}

std::optional<VisitRecord> VisitRegistration::next() {
    if (currentSerial_ >= lastSerial_)
        return std::nullopt;
    return load(currentSerial_ + 1, Direction::Forward);
}

// Needs the delete right and a saved visit that is not read-only. fromAdmission reports OPDEmerg =
// 1; it and the admission message are passed to ConfirmedDelete.
Outcome<> VisitRegistration::remove(const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (!visitSno_ || readOnly_)
        return Outcome<>::Stop("Delete", "There is no saved visit of today to delete.");
    const auto fromAdmission = [this] {
        Rows visit = session_.Run("SELECT OPDEmerg FROM PHistory WHERE SNO = ?", {*visitSno_});
        return visit.next() && visit.value(0).toInt() == 1;
    };
    const auto removeVisit = [this] {
        const QVariantList visit{mrNumber_};
        // Lab lines are found through the visit's Lab invoices, so they must be deleted before the
        // Lab rows. Otherwise the subquery would find no invoices and the lines would stay.
        const QString labInvoices = "InvNo IN (SELECT InvNo FROM Lab WHERE PRNo = ?)";
        for (const char* lines : {"LabTest", "TestSpecimen", "TestAlert"})
            session_.Run(QString("DELETE FROM %1 WHERE ").arg(lines) + labInvoices, visit);
        for (const char* owned : {"Lab", "PAccount", "SPlDetails", "TestImages"})
            session_.Run(QString("DELETE FROM %1 WHERE PRNo = ?").arg(owned), visit);
        session_.Run("DELETE FROM PHistory WHERE SNO = ?", {*visitSno_});
        // The patient row goes only when no other visit refers to it.
        if (knownPatient_)
            session_.Run("DELETE FROM Patients WHERE PID = ? AND NOT EXISTS"
                         " (SELECT 1 FROM PHistory WHERE PHistory.PID = ?)",
                         {*knownPatient_, *knownPatient_});
        charges_.clear();
    };
    const Outcome<> outcome = ConfirmedDelete(
        session_, ask, fromAdmission,
        Outcome<>::Stop("Admitted Patient", "Admission Section patient cannot be deleted in this section."),
        removeVisit);
    if (!outcome.done())
        return outcome;
    // The fields stay on the screen; saved again they make a new visit.
    isNew_ = true;
    visitSno_.reset();
    if (knownPatient_ && !RecordExists(session_, "Patients", "PID", "PID = ?", {*knownPatient_}))
        knownPatient_.reset();
    refreshLast();
    return {};
}

// The department and consultant need save rights and an open accounts session. The Doctor # and
// date can change only before the first save.
VisitControls VisitRegistration::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    VisitControls controls;
    controls.save = !readOnly_ && rights.has(SaveRight);
    controls.departmentAndConsultant = controls.save && departmentOpen_;
    controls.remove = !readOnly_ && visitSno_.has_value() && rights.has(DeleteRight);
    controls.doctorNo = isNew_;
    controls.date = isNew_;
    controls.previous = currentSerial_ > 1;
    controls.next = currentSerial_ < lastSerial_;
    return controls;
}

QString VisitRegistration::proposedMrNumber(const QDate& date) {
    mrNumber_ = numbers_.proposedMrNumber(date);
    return mrNumber_;
}

// A known patient is updated in place. With no known patient, or an update that hits no row
// because the patient was deleted elsewhere, a new row is inserted and its new PID returned. The
// blood group is left untrimmed so its single-space placeholder survives.
qint64 VisitRegistration::writePatient(const VisitRecord& r) {
    const QVariantList columns{r.name.trimmed(),      r.gender.trimmed(), r.address.trimmed(),
                               r.contactNo.trimmed(), r.bloodGroup,       r.remarks.trimmed(),
                               r.cnic.trimmed()};
    if (knownPatient_ &&
        session_.Run("UPDATE Patients SET PName = ?, Gender = ?, Address = ?, PContactNo = ?, BloodGroup = ?,"
                     " Remarks = ?, CNIC = ? WHERE PID = ?",
                     QVariantList(columns) << *knownPatient_)
                .numRowsAffected() > 0)
        return *knownPatient_;
    Rows inserted = session_.Run(
        "INSERT INTO Patients (PName, Gender, Address, PContactNo, BloodGroup, Remarks, CNIC, Rdate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING PID",
        QVariantList(columns) << r.date);
    inserted.next();
    return inserted.value(0).toLongLong();
}

// An empty PHistory gives 0 and a null date. With lastSerial_ at 0, next() and the previous and
// next controls stay off.
void VisitRegistration::refreshLast() {
    Rows last = session_.Run("SELECT SNO, RgDate FROM PHistory ORDER BY SNO DESC LIMIT 1");
    const bool any = last.next();
    lastSerial_ = any ? last.value(0).toLongLong() : 0;
    lastDate_ = any ? last.value(1).toDate() : QDate();
}

// The lowest active SNID of section 1 is used, and 0 when none is active.
qint64 VisitRegistration::readCurrentSession() {
    Rows open = session_.Run("SELECT SNID FROM AccSessions WHERE SecID = 1 AND Act = 1 ORDER BY SNID");
    return open.next() ? open.value(0).toLongLong() : 0;
}

// The accounts session of the visit's OPD charges on this workstation, 1 when it has none.
qint64 VisitRegistration::chargesSession() {
    // Ordered by SnID, so the lowest session among the visit's lines is returned.
    Rows charges =
        session_.Run("SELECT SnID FROM TempAcc WHERE CompN = ? AND UID = ? AND PRNO = ? ORDER BY SnID",
                     {session_.workstation(), session_.values().currentUserId, mrNumber_});
    return charges.next() ? charges.value(0).toLongLong() : 1;
}

} // namespace medvale::reception
