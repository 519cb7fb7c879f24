/*
 * Runs the supplier accounts screen. Each typed line lives in lines_ and is mirrored into the
 * TempSupp work table for this user and workstation by keepLine. completeLine turns each line's
 * previous balance and amounts into a balance after the line. save writes the completed lines as
 * SuppAcc rows inside one RunSave body, then recomputes every supplier it touched through
 * SupplierAccounts. clear or load must run first: they size lines_ (empty until then, so lines_.at
 * would throw) and set the token, entry number and date that later rows carry. loaded_,
 * changeable_ and saved_ together decide which right save needs and whether it is refused.
 */
#include "accounts/SupplierLedgerEntry.h"

#include "accounts/WholeNumber.h"
#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Transaction.h"

#include <algorithm>
#include <limits>

namespace medvale::accounts {

namespace {

// Every action checks LedgerRight. SaveRight applies to an entry that was not loaded and EditRight
// to a loaded one, both in controls and in save.
const Right LedgerRight = S(7, Flag::RL);
const Right SaveRight = S(7, Flag::RSav);
const Right EditRight = S(7, Flag::REDT);

const QString Title = "Accounts";
// RefNo of the rows this screen writes; purchases and returns write their card number.
const QString ScreenRefNo = "0";
// LOC of the lines of a new entry.
constexpr int NewEntryLoc = -1;
// LOC of a line added to a loaded entry.
constexpr int AddedLineLoc = 0;
// Length passed to NewRecordToken for token_, the value written into RNDT that marks this entry's
// own SuppAcc rows.
constexpr int TokenLength = 20;

// A blank cell is stored as SQL NULL rather than 0, so the work row keeps blank and zero apart.
QVariant AmountValue(const std::optional<Money>& amount) {
    return amount ? amount->toSql() : QVariant();
}

// For example, a previous balance of 0 gives "Opening Bal Adjustment" and 250 gives "Cash
// Transaction".
QString DefaultDetails(const Money& previousBalance) {
    return previousBalance == Money() ? "Opening Bal Adjustment" : "Cash Transaction";
}

} // namespace

SupplierLedgerEntry::SupplierLedgerEntry(Session& session)
    : session_(session)
    , suppliers_(session) {}

bool SupplierLedgerEntry::permitted() const {
    return session_.values().currentRights.has(LedgerRight);
}

// Save is offered only when the entry may be written here, has not just been saved, and the user
// holds the right for a new or loaded entry; save repeats the same tests.
SupplierLedgerControls SupplierLedgerEntry::controls() const {
    const Right saveRight = loaded_ ? EditRight : SaveRight;
    return {.save = permitted() && changeable_ && !saved_ && session_.values().currentRights.has(saveRight)};
}

// Lines without a balance are not completed and are left out, matching what save writes. A blank
// cell on a completed line counts as 0.
SupplierLedgerTotals SupplierLedgerEntry::totals() const {
    SupplierLedgerTotals totals;
    for (const SupplierLedgerLine& line : lines_) {
        if (!line.balance)
            continue;
        totals.paid += line.paid.value_or(Money());
        totals.received += line.received.value_or(Money());
    }
    return totals;
}

// The work rows are removed first, so isDuplicate no longer sees the previous entry's suppliers.
// The returned number is only proposed, since save draws a new one for an entry that was not
// loaded.
Outcome<NoField, qint64> SupplierLedgerEntry::clear() {
    if (!permitted())
        return Outcome<NoField, qint64>::NotPermitted();
    clearLines();
    // A fresh token marks the rows this entry writes, so a later re-save deletes and replaces only
    // those rows.
    token_ = NewRecordToken(session_, TokenLength, "SuppAcc", "PurchM");
    date_ = session_.clock().today();
    loaded_ = false;
    changeable_ = true;
    saved_ = false;
    entry_ = NextNumber(session_, "SuppAcc", "Entry");
    return Outcome<NoField, qint64>::Done(entry_);
}

// Leaves exactly ClearedLineCount blank lines and no work rows for this user and workstation.
void SupplierLedgerEntry::clearLines() {
    session_.Execute("DELETE FROM TempSupp WHERE UID = ? AND compN = ?",
                     {session_.values().currentUserId, session_.workstation()});
    lines_.assign(ClearedLineCount, {});
}

// The work row of a line is rewritten whenever the line changes; a line without a supplier has none.
void SupplierLedgerEntry::keepLine(int line) {
    const SupplierLedgerLine& kept = lines_.at(line);
    const qint64 user = session_.values().currentUserId;
    // The delete and the insert share one transaction, so a line with a supplier always has
    // exactly one work row, keyed by SNO = line + 1.
    Transaction transaction(session_);
    session_.Execute("DELETE FROM TempSupp WHERE UID = ? AND compN = ? AND SNO = ?",
                     {user, session_.workstation(), line + 1});
    // A line without a supplier keeps no work row, so isDuplicate never counts it.
    if (kept.sid)
        session_.Execute("INSERT INTO TempSupp (SNO, SID, Name, Details, Dat, PrevB, Credit, debit, Bal, UID,"
                         " compN, LOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {line + 1, *kept.sid, kept.name, kept.details, date_, kept.previousBalance.toSql(),
                          AmountValue(kept.paid), AmountValue(kept.received), AmountValue(kept.balance), user,
                          session_.workstation(), kept.loc ? QVariant(*kept.loc) : QVariant()});
    transaction.commit();
}

// Another line of this user's entry on this workstation holds the supplier already.
bool SupplierLedgerEntry::isDuplicate(int line, qint64 sid) {
    // Leaving out the line's own SNO lets a line re-enter its own supplier without being refused.
    return QueryHasRows(session_,
                        "SELECT 1 FROM TempSupp WHERE UID = ? AND compN = ? AND SID = ? AND SNO <> ?",
                        {session_.values().currentUserId, session_.workstation(), sid, line + 1});
}

void SupplierLedgerEntry::takeSupplier(int line, const SupplierRecord& supplier) {
    SupplierLedgerLine& taken = lines_.at(line);
    taken.sid = supplier.sid;
    taken.name = supplier.name;
    // The previous balance comes from a fresh recompute of the supplier's ledger rows. Clearing
    // the balance means the line must be completed again.
    taken.previousBalance = suppliers_.RecomputeSupplierBalance(supplier.sid);
    taken.balance.reset();
}

Outcome<SupplierLedgerEntry::Field, bool> SupplierLedgerEntry::typeSupplier(int line, const QString& code) {
    using Result = Outcome<Field, bool>;
    if (!permitted())
        return Result::NotPermitted();
    SupplierLedgerLine& typed = lines_.at(line);
    // When WholeNumber gives no value, the code is handled like an unknown supplier.
    const std::optional<qint64> sid = WholeNumber(code, std::numeric_limits<qint64>::max());
    const std::optional<SupplierRecord> supplier = sid ? suppliers_.find(*sid) : std::nullopt;
    const bool duplicate = supplier && isDuplicate(line, supplier->sid);
    // Unknown and duplicate codes both empty the line's supplier and its work row. Only the
    // duplicate stops with a message; a blank or unknown code just returns false.
    if (!supplier || duplicate) {
        typed.sid.reset();
        typed.name.clear();
        typed.balance.reset();
        keepLine(line);
        if (duplicate)
            return Result::Stop("Double", "The Code is already entered.", Field::Supplier);
        return Result::Done(false);
    }
    takeSupplier(line, *supplier);
    // A typed code always gets "Cash Paid", whereas chooseSupplier picks the details from the
    // previous balance.
    typed.details = "Cash Paid";
    keepLine(line);
    return Result::Done(true);
}

Outcome<NoField, std::vector<SupplierRecord>> SupplierLedgerEntry::findSuppliers(const QString& name) {
    using Result = Outcome<NoField, std::vector<SupplierRecord>>;
    return permitted() ? Result::Done(suppliers_.search(name)) : Result::NotPermitted();
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::chooseSupplier(int line, qint64 sid) {
    if (!permitted())
        return Outcome<Field>::NotPermitted();
    // The supplier is looked up again because it may have been deleted after the search listed it.
    const std::optional<SupplierRecord> supplier = suppliers_.find(sid);
    if (!supplier)
        return Outcome<Field>::Stop("Supplier", QString("Supplier %1 no longer exists.").arg(sid),
                                    Field::Supplier);
    if (isDuplicate(line, sid))
        return Outcome<Field>::Stop("Double", "The Code is already entered.", Field::Supplier);
    takeSupplier(line, *supplier);
    lines_.at(line).details = DefaultDetails(lines_.at(line).previousBalance);
    keepLine(line);
    return {};
}

void SupplierLedgerEntry::setDetails(int line, const QString& details) {
    // Only the details change; a completed line keeps its balance.
    lines_.at(line).details = details;
    keepLine(line);
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::setAmount(int line, Field column,
                                                                   const QString& text) {
    SupplierLedgerLine& changed = lines_.at(line);
    // Field::Paid selects paid (Credit); any other field writes received (debit).
    std::optional<Money>& amount = column == Field::Paid ? changed.paid : changed.received;
    if (text.trimmed().isEmpty()) {
        amount.reset();
    } else {
        // Text that WholeNumber does not accept within LargestAmount is refused, naming the
        // column. The old amount then stays as it was.
        const std::optional<qint64> whole = WholeNumber(text, LargestAmount);
        if (!whole)
            return Outcome<Field>::Stop(
                "Amount", QString("Enter the amount as a whole number up to %1 please").arg(LargestAmount),
                column);
        amount = Money::fromWhole(*whole);
    }
    // Only a completed line is recomputed here. For example, previous 1000, paid 300 and received
    // 50 give 750. An incomplete line waits for completeLine.
    if (changed.balance)
        changed.balance =
            changed.previousBalance - changed.paid.value_or(Money()) + changed.received.value_or(Money());
    keepLine(line);
    return {};
}

Outcome<SupplierLedgerEntry::Field, int> SupplierLedgerEntry::completeLine(int line) {
    using Result = Outcome<Field, int>;
    if (!permitted())
        return Result::NotPermitted();
    SupplierLedgerLine& completed = lines_.at(line);
    // The line needs a nonzero Received or any Paid value, even a Paid of 0. Received 0 with Paid
    // blank is refused.
    if (completed.received.value_or(Money()) == Money() && !completed.paid)
        return Result::Stop("Amount", "Enter Amount   please", Field::Paid);
    // A line completed for the first time is marked as added; writeLines uses that LOC only on a
    // loaded entry.
    if (!completed.balance)
        completed.loc = AddedLineLoc;
    // Completing the last line that has a supplier appends a blank line, so there is always a line
    // to move down to.
    if (completed.sid && line + 1 == static_cast<int>(lines_.size()))
        lines_.emplace_back();

    Transaction transaction(session_);
    int first = 0;
    for (; first < static_cast<int>(lines_.size()) && lines_[first].sid; ++first) {
        SupplierLedgerLine& each = lines_[first];
        if (each.details.trimmed().isEmpty())
            each.details = DefaultDetails(each.previousBalance);
        each.paid = each.paid.value_or(Money());
        each.received = each.received.value_or(Money());
        each.balance = each.previousBalance - *each.paid + *each.received;
        keepLine(first);
    }
    transaction.commit();
    return Result::Done(first);
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::load(qint64 entry) {
    if (!permitted())
        return Outcome<Field>::NotPermitted();
    // Rows come in EntSNO order, with NULL taken as 0, then by SNO, which is the order writeLines
    // numbered them.
    QSqlQuery rows = session_.Execute("SELECT SID, Details, Credit, debit, Dat, LOC, Balance, RefNo, RNDT"
                                      " FROM SuppAcc WHERE Entry = ? ORDER BY COALESCE(EntSNO, 0), SNO",
                                      {entry});
    // An entry with no rows leaves the current lines untouched, because clearing happens only
    // after a row is found.
    if (!rows.next())
        return Outcome<Field>::Stop("Record?", "Record does not exist", Field::EntryNo);
    Transaction transaction(session_);
    clearLines();
    readEntry(entry, rows);
    transaction.commit();
    return {};
}

// The entry's rows written by this screen become its lines. An entry number that only a purchase's
// or a return's row carries is shown, but cannot be saved here.
void SupplierLedgerEntry::readEntry(qint64 entry, QSqlQuery& rows) {
    struct Stored {
        SupplierLedgerLine line;
        QDate date;
        bool screenRow;
        QString token;
    };
    std::vector<Stored> stored;
    do {
        SupplierLedgerLine line;
        line.sid = rows.value(0).toLongLong();
        line.details = rows.value(1).toString();
        line.paid = Money::fromSql(rows.value(2));
        line.received = Money::fromSql(rows.value(3));
        line.balance = Money::fromSql(rows.value(6));
        // A stored row keeps only its balance after the row.
        line.previousBalance = *line.balance + *line.paid - *line.received;
        if (!rows.value(5).isNull())
            line.loc = rows.value(5).toInt();
        // A row belongs to this screen when its RefNo, trimmed, equals ScreenRefNo.
        stored.push_back({line, rows.value(4).toDate(), rows.value(7).toString().trimmed() == ScreenRefNo,
                          rows.value(8).toString()});
    } while (rows.next());

    // If the entry has any rows of this screen, the purchase and return rows under the same number
    // are dropped. If it has none, all rows stay and are only shown.
    const bool hasScreenRows =
        std::any_of(stored.begin(), stored.end(), [](const Stored& s) { return s.screenRow; });
    std::erase_if(stored, [hasScreenRows](const Stored& s) { return hasScreenRows && !s.screenRow; });
    // The first remaining row's token becomes the entry's token, which save uses to find the rows
    // it replaces.
    token_ = stored.front().token;
    // Rows of two entries under one number (written before numbers were drawn in the save) could not
    // be told apart by a re-save, so such an entry is only shown.
    changeable_ =
        hasScreenRows && !token_.isEmpty() &&
        std::all_of(stored.begin(), stored.end(), [this](const Stored& s) { return s.token == token_; });
    entry_ = entry;
    loaded_ = true;
    saved_ = false;
    // Keeps at least ClearedLineCount lines, plus one blank line after the stored ones; for
    // example, 3 rows give 100 lines and 120 rows give 121.
    lines_.resize(std::max<size_t>(ClearedLineCount, stored.size() + 1));
    for (size_t i = 0; i < stored.size(); ++i) {
        lines_[i] = stored[i].line;
        const std::optional<SupplierRecord> supplier = suppliers_.find(*lines_[i].sid);
        // A supplier deleted since the entry was written leaves the name blank.
        lines_[i].name = supplier ? supplier->name : QString();
        // The entry takes the date of its last row in read order.
        date_ = stored[i].date;
        keepLine(static_cast<int>(i));
    }
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::previous() {
    // At entry 1 or below, previous does nothing and reports done.
    return entry_ > 1 ? load(entry_ - 1) : Outcome<Field>::Done();
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::next() {
    // Loads only when some SuppAcc row carries entry_ + 1, so next stops at the first missing
    // number instead of skipping gaps.
    if (CountRecords(session_, "SuppAcc", "Entry = ?", {entry_ + 1}) == 0)
        return {};
    return load(entry_ + 1);
}

Outcome<SupplierLedgerEntry::Field> SupplierLedgerEntry::save(const Ask& ask) {
    using Result = Outcome<Field>;
    if (!permitted() || !session_.values().currentRights.has(loaded_ ? EditRight : SaveRight))
        return Result::NotPermitted();
    if (!changeable_)
        return Result::Stop(Title,
                            QString("Entry %1 was written by a purchase or a return, or shares its number "
                                    "with another entry; it cannot be saved here.")
                                .arg(entry_));
    if (saved_)
        return Result::Stop(Title, "This entry is saved. Press Edit to change it, or Clear for a new one.");
    std::vector<int> completed;
    // Only lines with a supplier and a balance are saved; lines still waiting for Enter in
    // "Received" are left out.
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[i].sid && lines_[i].balance)
            completed.push_back(i);
    if (completed.empty())
        return Result::Stop(Title,
                            "There is no complete line to save: press Enter in \"Received\" to complete one.",
                            Field::Received);
    // The question comes after every check, so a refused save never asks.
    if (!ask(Title, "Do you want to save these records?"))
        return Result::Declined();

    std::optional<Result> refusal;
    qint64 number = entry_;
    // Suppliers are checked again inside the save, since they can be deleted after the lines were
    // typed; a missing one stops it before anything is deleted or written. The refusal is reset at
    // the start of the body, so only its last run counts.
    RunSave(session_, [&] {
        refusal.reset();
        for (int line : completed)
            if (!suppliers_.find(*lines_[line].sid)) {
                refusal = Result::Stop(Title,
                                       QString("Line %1: supplier %2 no longer exists, so nothing was saved.")
                                           .arg(line + 1)
                                           .arg(*lines_[line].sid),
                                       Field::Supplier);
                return;
            }
        // A loaded entry keeps its number; a new one draws its number here, which can differ from
        // the number clear proposed.
        number = loaded_ ? entry_ : DrawNumber(session_, "SuppAcc", "Entry");
        // A re-save replaces only the rows this screen wrote for the entry, never a purchase's or a
        // return's row, and recomputes the suppliers it no longer names as well.
        std::set<qint64> touched = storedSuppliers(number);
        // Only rows with this entry number, ScreenRefNo and the entry's token are replaced. A new
        // entry's fresh token matches none.
        session_.Execute("DELETE FROM SuppAcc WHERE Entry = ? AND RefNo = ? AND RNDT = ?",
                         {number, ScreenRefNo, token_});
        writeLines(number, completed);
        // Suppliers dropped from the entry and suppliers still in it are recomputed, each only
        // once because of the set.
        for (int line : completed)
            touched.insert(*lines_[line].sid);
        for (qint64 sid : touched)
            suppliers_.RecomputeSupplierBalance(sid);
        session_.Execute("DELETE FROM TempSupp WHERE UID = ? AND compN = ?",
                         {session_.values().currentUserId, session_.workstation()});
    });
    if (refusal)
        return *refusal;
    // State changes only after a save that was not refused. The entry is then loaded and saved, so
    // saving again is refused until clear or a load.
    entry_ = number;
    loaded_ = true;
    saved_ = true;
    return {};
}

// The suppliers of the rows this screen wrote for the entry before.
std::set<qint64> SupplierLedgerEntry::storedSuppliers(qint64 entry) {
    std::set<qint64> suppliers;
    QSqlQuery query =
        session_.Execute("SELECT DISTINCT SID FROM SuppAcc WHERE Entry = ? AND RefNo = ? AND RNDT = ?",
                         {entry, ScreenRefNo, token_});
    while (query.next())
        suppliers.insert(query.value(0).toLongLong());
    return suppliers;
}

void SupplierLedgerEntry::writeLines(qint64 entry, const std::vector<int>& completed) {
    int lineNumber = 0;
    for (int line : completed) {
        const SupplierLedgerLine& written = lines_[line];
        const qint64 serial = DrawNumber(session_, "SuppAcc", "SNO", "SID = ?", {*written.sid});
        // Only a loaded entry keeps a line's LOC; every line of a new entry is written with
        // NewEntryLoc.
        const int loc = loaded_ && written.loc ? *written.loc : NewEntryLoc;
        // Paid is written to Credit and Received to debit; BillTot and Ret are written as 0 for
        // these rows.
        session_.Execute("INSERT INTO SuppAcc (SNO, EntSNO, Dat, RefNo, SID, Entry, Details, BillTot, debit,"
                         " Credit, Ret, Balance, UID, RNDT, CompN, LOC)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {serial, ++lineNumber, date_, ScreenRefNo, *written.sid, entry, written.details,
                          Money().toSql(), written.received->toSql(), written.paid->toSql(), Money().toSql(),
                          written.balance->toSql(), session_.values().currentUserId, token_,
                          session_.workstation(), loc});
    }
}

Outcome<NoField, SupplierLedgerReport> SupplierLedgerEntry::report(int line) {
    using Result = Outcome<NoField, SupplierLedgerReport>;
    if (!permitted())
        return Result::NotPermitted();
    const std::optional<qint64> sid = lines_.at(line).sid;
    if (!sid)
        return Result::Stop("Invalid", "Select a valid ID please");
    const std::optional<SupplierRecord> supplier = suppliers_.find(*sid);
    // Lists every SuppAcc row of the supplier by date, entry and serial. The balance line uses the
    // balance stored in the supplier's row, or 0 when the supplier no longer exists.
    SupplierLedgerReport report{
        .sql = "SELECT Dat, Details, BillTot, Credit, Balance, debit AS Debit, Entry, Ret FROM SuppAcc"
               " WHERE SID = ? ORDER BY Dat, Entry, SNO",
        .values = {*sid},
        .openingLine = "Opening Balance :  0",
        .supplierLine = QString("Supplier : %1 / %2").arg(*sid).arg(supplier ? supplier->name : QString()),
        .balanceLine = "Rs : " + (supplier ? supplier->balance : Money()).toString()};
    return Result::Done(std::move(report));
}

} // namespace medvale::accounts
