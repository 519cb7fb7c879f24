/*
 * Keeps the Consultants table for the doctors dialog: list items, reading one row, saving and
 * deleting. proposal_ holds the id that clear offered and picked_ the id chosen by pick or written
 * by the last save. A save with either id goes ahead without asking. freeId skips ids found in
 * either Consultants or RetiredConsultants, and remove records each deleted id there, so a deleted
 * id is not handed out again. save and remove check the rights from controls() before touching the
 * database.
 */
#include "reception/ConsultantCatalogue.h"

#include "core/ConfirmedDelete.h"
#include "core/ListItemText.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::reception {

namespace {

// Blank or whitespace-only text gives the fallback; otherwise the trimmed text. For example, "
// MBBS " becomes "MBBS".
QString OrDefault(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

const QString ConsultantCatalogue::GridSql =
    "SELECT Consultants.DID, Consultants.DName AS Doctor, Departments.DepID, Departments.DepName AS "
    "Department,"
    " Consultants.profTag AS Professional, Consultants.Degree, Consultants.PMDC,"
    " CAST(Consultants.Fee AS INTEGER) AS Fee, CASE WHEN Act = 1 THEN 'True' ELSE 'False' END AS Act"
    " FROM Consultants INNER JOIN Departments ON Consultants.DepID = Departments.DepID"
    " ORDER BY DID, DName, Departments.DepID";

ConsultantChoice ConsultantCatalogue::Choice(qint64 id, const QString& name, const QVariant& fee) {
    const Money amount = Money::fromSql(fee);
    // The item text joins the id, the name and the fee as a whole amount; the Money value itself
    // travels alongside.
    return {id, ListItemText({QString::number(id), name, amount.toWholeString()}), amount};
}

std::vector<ConsultantChoice> ConsultantCatalogue::ActiveOfDepartment(Session& session,
                                                                      const QVariant& departmentId) {
    std::vector<ConsultantChoice> choices;
    Rows rows = session.Run(
        "SELECT DID, DName, Fee FROM Consultants WHERE Act = 1 AND DepID = ? ORDER BY DName", {departmentId});
    while (rows.next())
        choices.push_back(Choice(rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2)));
    return choices;
}

ConsultantCatalogue::ConsultantCatalogue(Session& session)
    : session_(session) {}

CatalogueControls ConsultantCatalogue::controls() const {
    return CatalogueControlsOf(session_);
}

qint64 ConsultantCatalogue::clear() {
    picked_.reset();
    // For example, with ids 1 and 2 in use and 3 retired, the proposal is 4.
    proposal_ = freeId(1);
    return *proposal_;
}

std::optional<ConsultantEntry> ConsultantCatalogue::pick(qint64 id) {
    Rows row = session_.Run("SELECT DID, DName, DepID, profTag, Degree, PMDC, Fee, Act FROM Consultants"
                            " WHERE DID = ?",
                            {id});
    // When the row is gone, picked_ keeps its earlier value.
    if (!row.next())
        return std::nullopt;
    // Remembering the id lets a later save update this consultant without asking.
    picked_ = id;
    return ConsultantEntry{row.value(0).toString(),
                           row.value(1).toString(),
                           row.value(2),
                           row.value(3).toString(),
                           row.value(4).toString(),
                           row.value(5).toString(),
                           Money::fromSql(row.value(6)).toWholeString(),
                           row.value(7).toInt() == 1};
}

Outcome<ConsultantCatalogue::Field, ConsultantEntry> ConsultantCatalogue::save(ConsultantEntry entry,
                                                                               const Ask& ask) {
    using Result = Outcome<Field, ConsultantEntry>;
    if (!controls().save)
        return Result::NotPermitted();
    if (entry.name.trimmed().isEmpty())
        return Result::Stop("Consultant", "Enter Consultant Name Please.", Field::Name);
    // An invalid or Null department id, as from an empty department list, is refused before any
    // write.
    if (!entry.departmentId.isValid() || entry.departmentId.isNull())
        return Result::Refused({MessageIcon::Information, "Deparments ??",
                                "Enter deprtments first and then try to add consultant."});
    if (entry.profTag.trimmed().isEmpty())
        return Result::Stop("Prof Tag", "Enter Professional Tag Name Please.", Field::ProfTag);
    entry.degree = OrDefault(entry.degree, "..");
    entry.pmdc = OrDefault(entry.pmdc, "..");
    entry.fee = OrDefault(entry.fee, "0");

    bool typed = false;
    // A non-numeric, zero or negative id takes NextNumber's id and then the first free,
    // non-retired id at or above it.
    qint64 id = entry.id.trimmed().toLongLong(&typed);
    if (!typed || id <= 0)
        id = freeId(NextNumber(session_, "Consultants", "DID"));
    bool changing = id == picked_;
    // The question is asked only for a typed id that is neither picked nor proposed yet already
    // exists. A "no" returns Declined with nothing written.
    if (!changing && id != proposal_ && RecordExists(session_, "Consultants", "DID", "DID = ?", {id})) {
        const QString current = LookupValue(session_, "Consultants", "DName", "DID = ?", {id}).toString();
        if (!ask("Consultant",
                 QString("ID %1 belongs to %2. Do you want to change that consultant?").arg(id).arg(current)))
            return Result::Declined();
        changing = true;
    }

    // The values follow the column order of both the UPDATE and the INSERT, and the id is appended
    // last to fit both the WHERE clause and the DID column.
    const QVariantList values{entry.name.trimmed(), entry.profTag.trimmed(),
                              entry.degree,         entry.pmdc,
                              entry.departmentId,   Money::fromWhole(entry.fee.toLongLong()).toSql(),
                              entry.active ? 1 : 0};
    // An update that affects no rows, because the consultant was deleted meanwhile, falls through
    // to an insert.
    RunSave(session_, [&] {
        if (changing &&
            session_.Execute("UPDATE Consultants SET DName = ?, profTag = ?, Degree = ?, PMDC = ?,"
                             " DepID = ?, Fee = ?, Act = ? WHERE DID = ?",
                             QVariantList(values) << id)
                    .numRowsAffected() > 0)
            return;
        // If the proposed id was taken meanwhile, the insert uses the next free, non-retired id.
        // For example, a proposed 5 taken elsewhere becomes 6 if 6 is free and not retired.
        id = freeId(id);
        session_.Execute("INSERT INTO Consultants (DName, profTag, Degree, PMDC, DepID, Fee, Act, DID)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         QVariantList(values) << id);
    });
    // The written id becomes the picked one, so saving the same form again updates rather than
    // inserts.
    picked_ = id;
    entry.id = QString::number(id);
    return Result::Done(std::move(entry));
}

Outcome<> ConsultantCatalogue::remove(qint64 id, const Ask& ask) {
    if (!controls().remove)
        return Outcome<>::NotPermitted();
    // The delete is refused while PHistory has a row with this DID. Otherwise the row is deleted
    // and the id is added to RetiredConsultants.
    const Outcome<> outcome = ConfirmedDelete(
        session_, ask, [&] { return RecordExists(session_, "PHistory", "SNO", "DID = ?", {id}); },
        Outcome<>::Stop("Records", "There are some records attached to this department. Cannot be deleted."),
        [&] {
            session_.Execute("DELETE FROM Consultants WHERE DID = ?", {id});
            // The existence check keeps a single RetiredConsultants row per id.
            if (!RecordExists(session_, "RetiredConsultants", "DID", "DID = ?", {id}))
                session_.Execute("INSERT INTO RetiredConsultants (DID) VALUES (?)", {id});
        });
    // Forgetting the deleted id makes a later save of the form ask again instead of treating it as
    // a change.
    if (outcome.done() && picked_ == id)
        picked_.reset();
    return outcome;
}

// The lowest id at or above `from` that is neither in use nor retired: alternates the two gap queries
// until they agree.
qint64 ConsultantCatalogue::freeId(qint64 from) {
    // Example from 3, with 3 retired and 4 in use: Consultants gives 3 and RetiredConsultants
    // gives 4. Next, Consultants gives 5 and RetiredConsultants gives 5, so 5 is returned.
    qint64 id = from;
    for (;;) {
        id = FirstFreeNumber(session_, "Consultants", "DID", id);
        const qint64 notRetired = FirstFreeNumber(session_, "RetiredConsultants", "DID", id);
        if (notRetired == id)
            return id;
        id = notRetired;
    }
}

} // namespace medvale::reception
