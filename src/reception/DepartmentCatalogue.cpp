/*
 * Keeps the Departments table for the departments dialog. clear proposes the first free id and
 * pick remembers the department chosen in the grid. Either id lets save rename without asking. A
 * save renames when it can and inserts otherwise. No retired table is consulted, so a deleted
 * department's id can be proposed again.
 */
#include "reception/DepartmentCatalogue.h"

#include "core/ConfirmedDelete.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::reception {

const QString DepartmentCatalogue::ListSql = "SELECT DepID, DepName FROM Departments ORDER BY DepID";

DepartmentCatalogue::DepartmentCatalogue(Session& session)
    : session_(session) {}

CatalogueControls DepartmentCatalogue::controls() const {
    return CatalogueControlsOf(session_);
}

qint64 DepartmentCatalogue::clear() {
    picked_.reset();
    // For example, with ids 1, 2 and 4 in use, the proposal is 3.
    proposal_ = FirstFreeNumber(session_, "Departments", "DepID", 1);
    return *proposal_;
}

void DepartmentCatalogue::pick(qint64 id) {
    picked_ = id;
}

Outcome<DepartmentCatalogue::Field, qint64> DepartmentCatalogue::save(const QString& idText,
                                                                      const QString& name, const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    if (!controls().save)
        return Result::NotPermitted();
    if (name.trimmed().isEmpty())
        return Result::Stop("Department", "Enter Departments Name Please.", Field::Name);

    bool typed = false;
    qint64 id = idText.trimmed().toLongLong(&typed);
    // A non-numeric, zero or negative id takes NextNumber's id.
    if (!typed || id <= 0)
        id = NextNumber(session_, "Departments", "DepID");
    bool renaming = id == picked_;
    // Only an existing department that is neither picked nor proposed triggers the rename
    // question. A "no" writes nothing.
    if (!renaming && id != proposal_ && RecordExists(session_, "Departments", "DepID", "DepID = ?", {id})) {
        const QString current = LookupValue(session_, "Departments", "DepName", "DepID = ?", {id}).toString();
        if (!ask("Department",
                 QString("Department ID %1 belongs to %2. Do you want to rename it?").arg(id).arg(current)))
            return Result::Declined();
        renaming = true;
    }

    RunSave(session_, [&] {
        // A rename that affects no rows, because the department was deleted meanwhile, falls
        // through to an insert.
        if (renaming &&
            session_.Execute("UPDATE Departments SET DepName = ? WHERE DepID = ?", {name.trimmed(), id})
                    .numRowsAffected() > 0)
            return;
        // If another desk took the id meanwhile, the first free id at or above it is used. For
        // example, a proposed 3 taken elsewhere becomes 5 when 4 and 5 are checked and 4 is in
        // use.
        id = FirstFreeNumber(session_, "Departments", "DepID", id);
        session_.Execute("INSERT INTO Departments (DepID, DepName) VALUES (?, ?)", {id, name.trimmed()});
    });
    picked_ = id;
    return Result::Done(id);
}

Outcome<> DepartmentCatalogue::remove(qint64 id, const Ask& ask) {
    if (!controls().remove)
        return Outcome<>::NotPermitted();
    const Outcome<> outcome = ConfirmedDelete(
        session_, ask, [&] { return attached(id); },
        Outcome<>::Stop("Records", "There are some records attached to this department. Cannot be deleted."),
        [&] { session_.Execute("DELETE FROM Departments WHERE DepID = ?", {id}); });
    // Forgetting the deleted id makes a later save of the form ask again before overwriting.
    if (outcome.done() && picked_ == id)
        picked_.reset();
    return outcome;
}

bool DepartmentCatalogue::attached(qint64 id) {
    // Either a consultant or a PHistory row in this department blocks the delete.
    return RecordExists(session_, "Consultants", "DID", "DepID = ?", {id}) ||
           RecordExists(session_, "PHistory", "SNO", "DepID = ?", {id});
}

} // namespace medvale::reception
