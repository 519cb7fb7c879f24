#pragma once

#include "core/Outcome.h"
#include "reception/VisitCharges.h"
#include "reception/VisitNumberClaims.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The patient and visit record of the reception screen's upper half, as shown and typed. The
// department and consultant are the ids behind the chosen list items; their item texts and the
// consultant's fee come along for a loaded visit whose consultant the list no longer offers.
struct VisitRecord {
    QString patientId;
    QString mrNumber;
    QDate date;
    QString time;
    int doctorNo = 1;
    QString name;
    QString gender = "Male";
    QString age;
    QString weight;
    QString contactNo;
    QString bloodGroup = " ";
    QString remarks;
    QString address;
    QString cnic;
    QVariant departmentId;
    QVariant consultantId;
    QString departmentItem;
    QString consultantItem;
    Money consultantFee;
    QString referredBy;
    QString bp;
    QString attendantName;
    QString attendantGender = "Male";
    QString attendantAge;
    QString attendantContactNo;
    QString attendantRelation;
};

// Which controls of the upper half may be used now.
struct VisitControls {
    bool save = false;
    bool departmentAndConsultant = false;
    bool remove = false;
    bool doctorNo = false;
    bool date = false;
    bool previous = false;
    bool next = false;
};

enum class Direction { Backward, Forward };

// The numbers a new visit proposes for the day chosen in its Date.
struct DayNumbers {
    QString mrNumber;
    int doctorNo = 1;
};

// The rules of patient registration (frmPatient): the numbers of a new visit, the save of the
// patient and the visit in one transaction, loading and stepping through visits, which visits may
// still change, and deleting a visit with everything that belongs to it.
//
// Numbers shown on a cleared screen are proposals. The save claims the MR number from the month's
// counter and the Doctor # of the visit's day (VisitNumberClaims); MSNO is the counter used, and the
// Doctor # moves to the next free number when another desk took the one shown.
// A new patient gets the Patient ID the database assigns; an existing patient's row is rewritten
// only when the patient was entered by id or came with a loaded visit.
class VisitRegistration {
public:
    static constexpr int HighestDoctorNo = VisitNumberClaims::HighestDoctorNo;
    static const QStringList Genders;
    static const QStringList BloodGroups;

    // The fields of the screen a refusal of save() names.
    enum class Field { PatientId, Name, Department, Consultant };

    explicit VisitRegistration(Session& session);

    // Clear: a new visit of today with proposed Patient ID, MR number and Doctor #.
    VisitRecord clear();
    // Enter in "Patient ID:": a new visit for that patient, with the patient's master data when the
    // patient exists; nothing for a blank id.
    std::optional<VisitRecord> enterPatientId(const QString& patientId);
    // The MR number and the first free Doctor # of the chosen day, after the Date of a new visit
    // changed; a saved visit keeps its numbers.
    std::optional<DayNumbers> dateChanged(const QDate& date);
    // The Doctor # the spinner settles on: the first number at or above `from` that no visit of the
    // day has.
    int doctorNoFrom(int from, const QDate& day);

    // Save: checks the Patient ID, name, department and consultant; then fills the defaults of empty
    // optional fields into the record, asks before saving a new visit, and writes the patient and the
    // visit in one transaction. `record` then shows the numbers used. A Patient ID other than the one
    // shown (proposed, entered with Enter or loaded) is refused: the patient it names was never
    // loaded, and saving would give the visit to someone else.
    Outcome<Field> save(VisitRecord& record, const Ask& ask);
    // The nearest visit at or before (Backward) or at or after (Forward) the serial, not beyond the
    // last one, skipping deleted and admitted visits; nothing when there is none.
    std::optional<VisitRecord> load(qint64 serial, Direction direction);
    std::optional<VisitRecord> previous();
    std::optional<VisitRecord> next();
    // Delete of the visit shown with its account rows, lab invoice, described charges and images, and
    // the patient when the patient has no other visit; refused for a visit of the admission section.
    Outcome<> remove(const Ask& ask);
    // Refresh: the charges of a saved visit are read again from its account rows, undoing edits not
    // saved; a visit not yet saved gets its new-visit charges again rather than none. True for a new
    // visit, whose consultant's fee is then applied again.
    bool reloadCharges();

    VisitControls controls() const;
    bool isNew() const { return isNew_; }
    bool isReadOnly() const { return readOnly_; }
    // The MR number of the visit shown; every charge of the visit is keyed by it.
    const QString& mrNumber() const { return mrNumber_; }
    // The PHistory.SNO of the visit shown, once it is saved.
    std::optional<qint64> visitSno() const { return visitSno_; }
    qint64 currentSerial() const { return currentSerial_; }
    qint64 lastSerial() const { return lastSerial_; }
    // The open accounts session of the reception, 0 when there is none.
    qint64 currentSession() const { return currentSession_; }
    // The OPD charges of the visit shown; Clear and loading a visit load them, the save posts them.
    VisitCharges& charges() { return charges_; }

private:
    QString proposedMrNumber(const QDate& date);
    qint64 writePatient(const VisitRecord& record);
    void refreshLast();
    qint64 readCurrentSession();
    qint64 chargesSession();

    Session& session_;
    VisitCharges charges_;
    VisitNumberClaims numbers_;
    bool isNew_ = true;
    bool readOnly_ = false;
    QString mrNumber_;
    std::optional<qint64> visitSno_;
    std::optional<qint64> knownPatient_;
    // The Patient ID the screen was last given: proposed, entered or loaded.
    QString shownPatientId_;
    qint64 currentSerial_ = 1;
    qint64 lastSerial_ = 0;
    QDate lastDate_;
    qint64 currentSession_ = 0;
    bool departmentOpen_ = true;
};

} // namespace medvale::reception
