/*
 * Writes, in one transaction per call, the same rows a reception save writes, through statements
 * prepared once in the constructor and reused by every save. Each call takes the next number of a
 * per-object counter, so the MR number is the prefix plus eight zero-padded digits and objects
 * with different prefixes never collide.
 */
#include "FloorRows.h"

#include "VolumeData.h"
#include "core/Transaction.h"

namespace medvale::bench {

FloorRows::FloorRows(Session& session, const QString& prefix)
    : session_(session)
    , prefix_(prefix)
    , clearLines_(
          std::make_unique<PlainStatement>(session, "DELETE FROM TempAcc WHERE CompN = ? AND UID = ?"))
    , line_(std::make_unique<PlainStatement>(
          session, "INSERT INTO TempAcc (PRNO, ActNO, AccTitle, Details, SecID, Price, Disc, Net, CompN, UID,"
                   " AccTID, SnID, SNO2) VALUES (?, ?, ?, ?, 4, ?, 0, ?, ?, 0, ?, 0, ?)"))
    , patient_(std::make_unique<PlainStatement>(
          session,
          "INSERT INTO Patients (PName, Gender, Address, PContactNo, BloodGroup, Remarks, CNIC, Rdate)"
          " VALUES (?, 'Male', '..', '000', ' ', '..', ?, ?)"))
    , visit_(std::make_unique<PlainStatement>(
          session,
          "INSERT INTO PHistory (PID, PRNo, Mont, MSNO, RgDate, RTime, DID, DepID, DSNo, Age, Admitted)"
          " VALUES ((SELECT max(PID) FROM Patients), ?, ?, ?, ?, '09:00:00', 1, 1, ?, '..', 0)"))
    , account_(std::make_unique<PlainStatement>(
          session, "INSERT INTO PAccount (LOC, PRNo, RefNo, ActNo, Details, Code, Dat, DID, Amount, Disc,"
                   " Amountin, AmtRec, CompN, UID, SnId, SNO2, RNDT, Qty, Prints)"
                   " VALUES (4, ?, ?, ?, ?, 'OPD', ?, 1, ?, 0, ?, ?, ?, 0, 0, ?, ?, 1, 0)")) {}

FloorRows::~FloorRows() = default;

void FloorRows::save(bool withWorkLines) {
    Transaction transaction(session_);
    const int n = ++count_;
    // For prefix "F" and the 12th save, prNo is "F00000012".
    const QString prNo = prefix_ + QString("%1").arg(n, 8, 10, QChar('0'));
    // The day before the desks' day, so floor rows never take a Doctor # from a desk.
    const QDate day = BenchToday.addDays(-1);
    // The workstation is written as CompN on both the TempAcc and PAccount rows.
    const QString ws = session_.workstation();
    if (withWorkLines) {
        // This workstation's TempAcc lines with UID 0 are cleared first, so the two work lines
        // below never pile up across saves.
        clearLines_->run({ws, 0});
        line_->run({prNo, 3, "File charges", "File charges", "50.00", "50.00", ws, 3, 1});
        line_->run({prNo, 113, "Doctor Fee", "Doctor Fee", "500.00", "500.00", ws, 113, 0});
    }
    patient_->run({"FLOOR PATIENT", "00000-0000000-0", day});
    // PID is taken as max(PID) in Patients, so this has to follow the patient insert above; the
    // Doctor # cycles 1 to 999, e.g. n = 1000 gives 2.
    visit_->run({prNo, "Floor", n, day, n % 999 + 1});
    // Two account rows per visit, the fee with SNO2 0 and the file charge with SNO2 1; prNo serves
    // as PRNo, RefNo and RNDT.
    for (const auto& [head, details, amount, sno2] :
         {std::tuple{113, "Doctor Fee", "500.00", 0}, std::tuple{3, "File charges", "50.00", 1}})
        account_->run({prNo, prNo, head, details, day, amount, amount, amount, ws, sno2, prNo});
    transaction.commit();
}

} // namespace medvale::bench
