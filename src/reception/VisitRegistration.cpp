#include "reception/VisitRegistration.h"

#include "core/Money.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"
#include "reception/VisitNumbers.h"

#include <QSqlQuery>

namespace medvale::reception {

namespace {

const Right SaveRight = S(2, Flag::RSav);
const Right DeleteRight = S(2, Flag::Rdlt);
constexpr qint64 HighestCounter = 99999;

QString OrDefault(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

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

bool Chosen(const QVariant& id) {
    return id.isValid() && !id.isNull();
}

QString Text(const QSqlQuery& row, const char* column) {
    return row.value(column).toString();
}

} // namespace

const QStringList VisitRegistration::Genders{"Male", "Female"};
const QStringList VisitRegistration::BloodGroups{" ",      "A+ive",  "A-ive", "B+ive", "B-ive",
                                                 "AB+ive", "AB-ive", "O+ive", "O-ive"};

VisitRegistration::VisitRegistration(Session& session)
    : session_(session)
    , charges_(session) {}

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
    charges_.loadNew(record.mrNumber, currentSession_);
    return record;
}

std::optional<VisitRecord> VisitRegistration::enterPatientId(const QString& patientId) {
    const QString id = patientId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    VisitRecord record = clear();
    record.patientId = id;
    QSqlQuery patient = session_.Execute(
        "SELECT PID, PName, Gender, BloodGroup, PContactNo, Address, Remarks, CNIC FROM Patients"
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

QString VisitRegistration::dateChanged(const QDate& date) {
    if (isNew_)
        mrNumber_ = proposedMrNumber(date);
    return mrNumber_;
}

int VisitRegistration::doctorNoFrom(int from, const QDate& day) {
    return static_cast<int>(FirstFreeNumber(session_, "PHistory", "DSNo", from, "RgDate = ?", {day}));
}

Outcome<VisitRegistration::Field> VisitRegistration::save(VisitRecord& record, const Ask& ask) {
    using Result = Outcome<Field>;
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    if (readOnly_)
        return Result::Stop("Save OPD", "This visit can no longer be changed.");
    if (record.name.trimmed().isEmpty())
        return Result::Stop("Name", "Enter Patient Name Please.", Field::Name);
    if (!Chosen(record.departmentId))
        return Result::Stop("Department", "Select a department please.", Field::Department);
    if (!Chosen(record.consultantId))
        return Result::Stop("Consulantt", "Select a consultant please.", Field::Consultant);
    FillDefaults(record);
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
    Numbers numbers{0, mrNumber_};
    int doctorNo = record.doctorNo;
    const QString time = session_.clock().now().time().toString("HH:mm:ss");
    RunSave(session_, [&] {
        patientId = writePatient(record);
        if (!isNew_) {
            const QSqlQuery updated = session_.Execute(
                "UPDATE PHistory SET Refby = ?, DID = ?, DepID = ?, BP = ?, PWeight = ?, Age = ?,"
                " Remarks = ?, AttendantName = ?, AttRelation = ?, AttGender = ?, AttAge = ?,"
                " AttContactNo = ?, PID = ?, Admitted = 0, DSNo = ? WHERE SNO = ?",
                QVariantList(visitColumns) << patientId << doctorNo << *visitSno_);
            if (updated.numRowsAffected() == 0)
                throw DatabaseError(DatabaseError::Kind::Statement,
                                    "This visit was deleted at another workstation; nothing was saved.");
            visitSno = *visitSno_;
            charges_.post(visitSno, mrNumber_, record.date, record.consultantId);
            return;
        }
        const QString month = MonthText(record.date);
        numbers = freeMrNumber(DrawNumber(session_, "PHistory", "MSNO", "Mont = ?", {month}));
        doctorNo = lockedDoctorNo(std::max(record.doctorNo, 1), record.date);
        QSqlQuery inserted = session_.Execute(
            "INSERT INTO PHistory (Refby, DID, DepID, BP, PWeight, Age, Remarks, AttendantName, AttRelation,"
            " AttGender, AttAge, AttContactNo, PID, DSNo, PRNo, Mont, MSNO, RgDate, RTime, Admitted)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING SNO",
            QVariantList(visitColumns) << patientId << doctorNo << numbers.mrNumber << month
                                       << numbers.counter << record.date << time);
        inserted.next();
        visitSno = inserted.value(0).toLongLong();
        charges_.post(visitSno, numbers.mrNumber, record.date, record.consultantId);
    });

    if (isNew_) {
        mrNumber_ = numbers.mrNumber;
        record.time = time;
    }
    isNew_ = false;
    visitSno_ = visitSno;
    knownPatient_ = patientId;
    record.patientId = QString::number(patientId);
    record.mrNumber = mrNumber_;
    record.doctorNo = doctorNo;
    refreshLast();
    return {};
}

std::optional<VisitRecord> VisitRegistration::load(qint64 serial, Direction direction) {
    QSqlQuery found =
        direction == Direction::Backward
            ? session_.Execute("SELECT SNO FROM QPatientRecord WHERE SNO <= ? AND Admitted = 0"
                               " ORDER BY SNO DESC LIMIT 1",
                               {serial})
            : session_.Execute("SELECT SNO FROM QPatientRecord WHERE SNO >= ? AND SNO <= ? AND Admitted = 0"
                               " ORDER BY SNO LIMIT 1",
                               {serial, lastSerial_});
    if (!found.next())
        return std::nullopt;
    const qint64 sno = found.value(0).toLongLong();
    QSqlQuery row = session_.Execute("SELECT * FROM QPatientRecord WHERE SNO = ?", {sno});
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
    record.cnic = row.value("CNIC").isNull() ? EmptyCnic : Text(row, "CNIC");
    record.departmentId = row.value("DepID");
    record.consultantId = row.value("DID");
    record.departmentItem = Text(row, "DepID") + "      " + Text(row, "DepName");
    const QVariant fee = row.value("Fee");
    record.consultantItem = Text(row, "DID") + "      " + Text(row, "DName") + "      " +
                            (fee.isNull() ? QString("0") : Money::fromSql(fee).toWholeString());
    record.referredBy = Text(row, "Refby");
    record.bp = Text(row, "BP");
    record.attendantName = Text(row, "AttendantName");
    record.attendantGender = Text(row, "AttGender");
    record.attendantAge = Text(row, "AttAge");
    record.attendantContactNo = Text(row, "AttContactNo");
    record.attendantRelation = Text(row, "AttRelation");

    isNew_ = false;
    readOnly_ = record.date != session_.clock().today() || record.date != lastDate_;
    visitSno_ = sno;
    knownPatient_ = record.patientId.toLongLong();
    mrNumber_ = record.mrNumber;
    currentSerial_ = sno;
    charges_.loadExisting(mrNumber_, sno, currentSession_);
    departmentOpen_ = chargesSession() == currentSession_;
    return record;
}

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

Outcome<> VisitRegistration::remove(const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (!visitSno_ || readOnly_)
        return Outcome<>::Stop("Delete", "There is no saved visit of today to delete.");
    const Outcome<> admitted =
        Outcome<>::Stop("Admitted Patient", "Admission Section patient cannot be deleted in this section.");
    const auto fromAdmission = [this] {
        QSqlQuery visit = session_.Execute("SELECT OPDEmerg FROM PHistory WHERE SNO = ?", {*visitSno_});
        return visit.next() && visit.value(0).toInt() == 1;
    };
    if (fromAdmission())
        return admitted;
    if (!ask("Delete", "Do you want to delete this record?"))
        return Outcome<>::Declined();

    bool admittedMeanwhile = false;
    RunSave(session_, [&] {
        admittedMeanwhile = fromAdmission();
        if (admittedMeanwhile)
            return;
        const QVariantList visit{mrNumber_};
        const QString labInvoices = "InvNo IN (SELECT InvNo FROM Lab WHERE PRNo = ?)";
        for (const char* lines : {"LabTest", "TestSpecimen", "TestAlert"})
            session_.Execute(QString("DELETE FROM %1 WHERE ").arg(lines) + labInvoices, visit);
        for (const char* owned : {"Lab", "PAccount", "SPlDetails", "TestImages"})
            session_.Execute(QString("DELETE FROM %1 WHERE PRNo = ?").arg(owned), visit);
        session_.Execute("DELETE FROM PHistory WHERE SNO = ?", {*visitSno_});
        if (knownPatient_)
            session_.Execute("DELETE FROM Patients WHERE PID = ? AND NOT EXISTS"
                             " (SELECT 1 FROM PHistory WHERE PHistory.PID = ?)",
                             {*knownPatient_, *knownPatient_});
        charges_.clear();
    });
    if (admittedMeanwhile)
        return admitted;
    // The fields stay on the screen; saved again they make a new visit.
    isNew_ = true;
    visitSno_.reset();
    if (knownPatient_ && !RecordExists(session_, "Patients", "PID", "PID = ?", {*knownPatient_}))
        knownPatient_.reset();
    refreshLast();
    return {};
}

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

// The smallest counter at or above `from` whose MR number (with this month's prefix) no visit has:
// one lookup by the unique MR number, and only when that is taken one read of the taken numbers
// that follow it.
VisitRegistration::Numbers VisitRegistration::freeMrNumber(qint64 from) {
    const QDate today = session_.clock().today();
    Numbers numbers{from, MrNumber(today, from)};
    if (!RecordExists(session_, "PHistory", "PRNo", "PRNo = ?", {numbers.mrNumber}))
        return numbers;
    QSqlQuery taken = session_.Execute("SELECT PRNo FROM PHistory WHERE PRNo > ? AND PRNo <= ? ORDER BY PRNo",
                                       {numbers.mrNumber, MrNumber(today, HighestCounter)});
    numbers = {from + 1, MrNumber(today, from + 1)};
    while (taken.next()) {
        const QString prNo = taken.value(0).toString();
        if (prNo < numbers.mrNumber)
            continue;
        if (prNo != numbers.mrNumber)
            break;
        ++numbers.counter;
        numbers.mrNumber = MrNumber(today, numbers.counter);
    }
    return numbers;
}

QString VisitRegistration::proposedMrNumber(const QDate& date) {
    mrNumber_ =
        freeMrNumber(NextNumberWhere(session_, "PHistory", "MSNO", "Mont = ?", {MonthText(date)})).mrNumber;
    return mrNumber_;
}

// Inside the save: the Doctor # of the day under the day's lock, so two desks never give the same
// number; from the shown number on, else from 1.
int VisitRegistration::lockedDoctorNo(int shown, const QDate& day) {
    const QString lock = session_.dialect().counterLock();
    if (!lock.isEmpty())
        session_.Execute(lock, {"phistory|dsno|" + day.toString(Qt::ISODate)});
    int doctorNo = doctorNoFrom(shown, day);
    if (doctorNo > HighestDoctorNo)
        doctorNo = doctorNoFrom(1, day);
    if (doctorNo > HighestDoctorNo)
        throw DatabaseError(DatabaseError::Kind::Statement, "Every Doctor # of this day is in use.");
    return doctorNo;
}

qint64 VisitRegistration::writePatient(const VisitRecord& r) {
    const QVariantList columns{r.name.trimmed(),      r.gender.trimmed(), r.address.trimmed(),
                               r.contactNo.trimmed(), r.bloodGroup,       r.remarks.trimmed(),
                               r.cnic.trimmed()};
    if (knownPatient_ &&
        session_.Execute(
                    "UPDATE Patients SET PName = ?, Gender = ?, Address = ?, PContactNo = ?, BloodGroup = ?,"
                    " Remarks = ?, CNIC = ? WHERE PID = ?",
                    QVariantList(columns) << *knownPatient_)
                .numRowsAffected() > 0)
        return *knownPatient_;
    QSqlQuery inserted = session_.Execute(
        "INSERT INTO Patients (PName, Gender, Address, PContactNo, BloodGroup, Remarks, CNIC, Rdate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING PID",
        QVariantList(columns) << r.date);
    inserted.next();
    return inserted.value(0).toLongLong();
}

void VisitRegistration::refreshLast() {
    lastSerial_ = NextNumber(session_, "PHistory", "SNO") - 1;
    QSqlQuery last = session_.Execute("SELECT RgDate FROM PHistory WHERE SNO = ?", {lastSerial_});
    lastDate_ = last.next() ? last.value(0).toDate() : QDate();
}

qint64 VisitRegistration::readCurrentSession() {
    QSqlQuery open =
        session_.Execute("SELECT SNID FROM AccSessions WHERE SecID = 1 AND Act = 1 ORDER BY SNID");
    return open.next() ? open.value(0).toLongLong() : 0;
}

// The accounts session of the visit's OPD charges on this workstation, 1 when it has none.
qint64 VisitRegistration::chargesSession() {
    QSqlQuery charges =
        session_.Execute("SELECT SnID FROM TempAcc WHERE CompN = ? AND UID = ? AND PRNO = ? ORDER BY SnID",
                         {session_.workstation(), session_.values().currentUserId, mrNumber_});
    return charges.next() ? charges.value(0).toLongLong() : 1;
}

} // namespace medvale::reception
