/*
 * Keeps the free-text description of one charge of a visit. load fills the header from
 * QPatientRecord, takes the charge name from the first PAccount row of the token when the caller
 * gives none, and reads any saved text and date from SPlDetails. save checks the save right, the
 * text and that the account row still exists, writes one row per MR number and token, then
 * reloads. printout builds the patient slip and adds the charge and the text. save and printout
 * both use the header that load set, so load must run first.
 */
#include "reception/DetailReport.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"

#include <QLocale>

namespace medvale::reception {

namespace {

// "Create Account head", the right that opens the description from the reception.
const Right SaveRight = S(1, Flag::RSav);

} // namespace

DetailReport::DetailReport(Session& session)
    : session_(session) {}

void DetailReport::load(const QString& mrNumber, const QString& token, const QString& processName) {
    // The header is reset so that a visit not found leaves blank fields rather than those of the
    // previous visit.
    header_ = {};
    header_.mrNumber = mrNumber;
    header_.token = token;
    header_.processName = processName;
    Rows visit = session_.Run("SELECT PID, PName, PContactNo, DName, DID, RgDate FROM QPatientRecord"
                              " WHERE PRNo = ?",
                              {mrNumber});
    if (visit.next()) {
        header_.patientId = visit.value(0).toString();
        header_.name = visit.value(1).toString();
        header_.contact = visit.value(2).toString();
        header_.consultant = visit.value(3).toString().trimmed();
        // Kept as a QVariant and passed to PatientSlipOf unchanged.
        header_.consultantId = visit.value(4);
        header_.visitDate = visit.value(5).toDate();
    }
    visit.finish();
    // Only a blank caller name falls back to the account; the row with the lowest SNO for that
    // token is used.
    if (header_.processName.trimmed().isEmpty()) {
        Rows charge = session_.Run("SELECT Details FROM PAccount WHERE PRNo = ? AND TmpRNDT = ? ORDER BY SNO",
                                   {mrNumber, token});
        if (charge.next())
            header_.processName = charge.value(0).toString();
    }
    Rows saved =
        session_.Run("SELECT Details, Dat FROM SPlDetails WHERE PRNO = ? AND TmpRNDT = ?", {mrNumber, token});
    // With no saved row the text is empty and the date is today; a saved row whose date is not
    // valid also shows today.
    const bool described = saved.next();
    text_ = described ? saved.value(0).toString() : QString();
    dated_ =
        described && saved.value(1).toDate().isValid() ? saved.value(1).toDate() : session_.clock().today();
}

Outcome<DetailReport::Field> DetailReport::save(const QString& text) {
    using Result = Outcome<Field>;
    // The right is checked before the text and before any database access.
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    if (text.trimmed().isEmpty())
        return Result::Stop("No Text", "No Text to save", Field::Details);
    bool onAccount = true;
    // The account check and the write run inside the same RunSave call; when the row is gone, the
    // lambda returns without writing and the refusal below is given.
    RunSave(session_, [&] {
        onAccount = RecordExists(session_, "PAccount", "SNO", "PRNo = ? AND TmpRNDT = ?",
                                 {header_.mrNumber, header_.token});
        if (!onAccount)
            return;
        // On conflict only Details is replaced, so Dat keeps the date of the first save.
        session_.Run("INSERT INTO SPlDetails (PRNO, TmpRNDT, Dat, Details) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (PRNO, TmpRNDT) DO UPDATE SET Details = excluded.Details",
                     {header_.mrNumber, header_.token, session_.clock().today(), text});
    });
    if (!onAccount)
        return Result::Stop("No Record", "No Record to save.", Field::Details);
    // load begins by clearing header_, and its parameters are references, so the values are copied
    // out first; passing header_'s own fields would hand load empty strings.
    const DetailHeader described = header_;
    load(described.mrNumber, described.token, described.processName);
    return {};
}

std::optional<Receipt> DetailReport::printout(const QString& text) {
    // The English locale keeps the month abbreviation the same whatever the system locale is.
    std::optional<Receipt> slip = PatientSlipOf(session_, header_.mrNumber, header_.consultantId,
                                                QLocale(QLocale::English).toString(dated_, "dd-MMM-yyyy"));
    if (!slip)
        return std::nullopt;
    const QString detail = "Section1";
    // All three labels and the hidden shape belong to Section1 of the slip; the charge name is
    // printed in capitals.
    slip->labels.push_back({detail, "Label6", header_.processName.toUpper()});
    slip->labels.push_back({detail, "Label7", "Temp RNDT : " + header_.token});
    slip->labels.push_back({detail, "Label8", text});
    slip->hidden.push_back({detail, "Shape4", {}});
    return slip;
}

} // namespace medvale::reception
