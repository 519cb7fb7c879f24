/*
 * Keeps a visit's laboratory invoice on this desk. The invoice's PAccount rows are copied into the
 * work table TempLabAcc, scoped by workstation, user and MR number; add, setDiscount and remove
 * edit them there, and save writes them back. load, reload or open set number_, exists_ and read_,
 * the tokens this desk read, and save compares read_ with what PAccount holds now, so it refuses
 * when another workstation changed the invoice. A save writes the account rows through
 * writeAccount and the invoice itself through writer_, or removes the whole invoice when every
 * test was deleted. saved_ becomes true only after a save, and false on any load or edit.
 */
#include "reception/LabInvoice.h"

#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Session.h"
#include "core/Transaction.h"

#include <optional>

namespace medvale::reception {

namespace {

// Rights checked before saving, deleting and giving a discount; the discount right also decides
// whether a line is editable.
const Right SaveRight = S(2, Flag::RSav);
const Right DeleteRight = S(2, Flag::Rdlt);
const Right DiscountRight = S(2, Flag::rA);
// Every TempLabAcc statement is keyed on workstation, user and MR number, so desks and visits
// share the table without seeing each other's lines; scope() supplies the values in this order.
const QString Scope = "CompN = ? AND UID = ? AND PRNO = ?";
// The PAccount rows of one invoice: visit, LOC group and lab invoice number, bound in that order.
const QString InvoiceRows = "PRNo = ? AND LOC = ? AND LabNo = ?";

// Blank or unparsable text counts as zero; for example "abc" gives 0, not an error.
Money AmountOf(const QString& text) {
    const QString typed = text.trimmed();
    return typed.isEmpty() ? Money() : Money::parse(typed).value_or(Money());
}

} // namespace

const QStringList LabInvoice::Specimens{".", "Urine", "Blood"};

LabInvoice::LabInvoice(Session& session)
    : session_(session)
    , writer_(session) {}

QVariantList LabInvoice::scope() const {
    return {session_.workstation(), session_.values().currentUserId, visit_.mrNumber};
}

// Matches an exact code or a name starting with the text, with the pattern escaped by '!'; a null
// price becomes zero, and blank text returns nothing without running a query.
std::vector<LabTestChoice> LabInvoice::find(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    Rows rows =
        session_.Run("SELECT SNO, Code, Name, Price FROM TMain WHERE Code = ? OR Name LIKE ? ESCAPE '!'"
                     " ORDER BY Name, Code",
                     {typed, StartsWithPattern(typed)});
    std::vector<LabTestChoice> tests;
    while (rows.next())
        tests.push_back({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
                         rows.value(3).isNull() ? Money() : Money::fromSql(rows.value(3))});
    return tests;
}

// Only a proposal shown for a new invoice; save draws the real number with DrawNumber.
qint64 LabInvoice::proposedNumber() {
    return NextNumber(session_, "Lab", "InvNo");
}

void LabInvoice::load(const ChargeVisit& visit) {
    visit_ = visit;
    saved_ = false;
    std::optional<qint64> latest;
    // For a saved visit the latest invoice is opened. Otherwise, or when the visit has no invoice
    // yet, a proposed number is shown and exists_ stays false, so readLines gets 0 and only
    // empties this desk's lines.
    if (visit.saved) {
        Rows invoice = session_.Run("SELECT max(InvNo) FROM Lab WHERE PRNo = ?", {visit.mrNumber});
        if (invoice.next() && !invoice.value(0).isNull())
            latest = invoice.value(0).toLongLong();
    }
    exists_ = latest.has_value();
    number_ = latest.value_or(proposedNumber());
    std::set<QString> read;
    // The delete and the copy in readLines share one transaction; read_ is assigned only after the
    // commit, so a failure leaves the previous set in place.
    Transaction work(session_);
    work.relaxDurability();
    read = readLines(exists_ ? number_ : 0);
    work.commit();
    read_ = read;
}

void LabInvoice::reload() {
    // If the invoice this desk had open is gone from Lab, a full load picks the visit's latest
    // invoice or a new number; otherwise the same invoice's lines are read again.
    if (exists_ &&
        !RecordExists(session_, "Lab", "InvNo", "InvNo = ? AND PRNo = ?", {number_, visit_.mrNumber})) {
        load(visit_);
        return;
    }
    saved_ = false;
    Transaction work(session_);
    work.relaxDurability();
    const std::set<QString> read = readLines(exists_ ? number_ : 0);
    work.commit();
    read_ = read;
}

Outcome<> LabInvoice::open(qint64 invoiceNo) {
    // Only an invoice of this visit opens; on success its rows replace this desk's lines.
    if (!RecordExists(session_, "Lab", "InvNo", "InvNo = ? AND PRNo = ?", {invoiceNo, visit_.mrNumber}))
        return Outcome<>::Stop("Lab Invoice", "This lab invoice is not one of the visit's invoices.");
    number_ = invoiceNo;
    exists_ = true;
    reload();
    return {};
}

void LabInvoice::newInvoice() {
    // Empties this desk's lines and read_; nothing in PAccount changes until a save.
    number_ = proposedNumber();
    exists_ = false;
    saved_ = false;
    read_.clear();
    session_.Run("DELETE FROM TempLabAcc WHERE CompN = ? AND UID = ?",
                 {session_.workstation(), session_.values().currentUserId});
}

// The invoice's account rows become this desk's lines, numbered in the order they were written, each
// with the specimen its test was saved with; none for an invoice not saved yet.
std::set<QString> LabInvoice::readLines(qint64 invoiceNo) {
    // The desk's old lines go first, so an invoice number of 0 or less leaves the desk with no
    // lines.
    session_.Run("DELETE FROM TempLabAcc WHERE CompN = ? AND UID = ?",
                 {session_.workstation(), session_.values().currentUserId});
    if (invoiceNo <= 0)
        return {};
    session_.Run(
        "INSERT INTO TempLabAcc (SNO, PRNO, ACTNo, Code, AccTitle, SecID, Price, Disc, Net, CompN, UID, TSNO,"
        " SnID, Prints, TmpRNDT, Specimen)"
        " SELECT ROW_NUMBER() OVER (ORDER BY PAccount.SNO), PAccount.PRNo, PAccount.ActNo, PAccount.Code,"
        " PAccount.Details, 1, PAccount.Amount, PAccount.Disc, PAccount.Amountin, CAST(? AS TEXT),"
        " CAST(? AS INTEGER), TMain.SNO, PAccount.SnId, PAccount.Prints, PAccount.TmpRNDT,"
        " COALESCE(TestSpecimen.Specimen, '.')"
        " FROM PAccount LEFT OUTER JOIN TestSpecimen ON TestSpecimen.InvNo = PAccount.LabNo"
        " AND TestSpecimen.Code = PAccount.Code LEFT OUTER JOIN TMain ON TMain.Code = PAccount.Code"
        " WHERE PAccount.PRNo = ? AND PAccount.LOC = ? AND PAccount.LabNo = ? ORDER BY PAccount.SNO",
        {session_.workstation(), session_.values().currentUserId, visit_.mrNumber, Group, invoiceNo});
    // The returned tokens come from a separate read of PAccount, not from the rows just inserted.
    std::set<QString> tokens;
    for (const auto& [token, serial] : accountSerials(invoiceNo))
        tokens.insert(token);
    return tokens;
}

// The invoice's account rows of the visit: each line token with the serial its line was saved under.
std::map<QString, qint64> LabInvoice::accountSerials(qint64 invoiceNo) {
    // RefNo holds the line's SNO as text, as writeAccount stores it; a non-numeric RefNo becomes
    // 0, and a repeated token keeps the serial of the last row read.
    Rows rows = session_.Run("SELECT TmpRNDT, RefNo FROM PAccount WHERE " + InvoiceRows,
                             {visit_.mrNumber, Group, invoiceNo});
    std::map<QString, qint64> serials;
    while (rows.next())
        serials[rows.value(0).toString()] = rows.value(1).toString().toLongLong();
    return serials;
}

std::vector<qint64> LabInvoice::invoices() {
    Rows rows = session_.Run("SELECT InvNo FROM Lab WHERE PRNo = ? ORDER BY InvNo", {visit_.mrNumber});
    std::vector<qint64> numbers;
    while (rows.next())
        numbers.push_back(rows.value(0).toLongLong());
    return numbers;
}

// Column order matches the order of LabLine's fields.
std::vector<LabLine> LabInvoice::lines() {
    Rows rows = session_.Run("SELECT SNO, Code, AccTitle, Specimen, Price, Disc, Net, SnID, Prints, TmpRNDT"
                             " FROM TempLabAcc WHERE " +
                                 Scope + " ORDER BY SNO",
                             scope());
    std::vector<LabLine> result;
    while (rows.next())
        result.push_back({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
                          rows.value(3).toString(), Money::fromSql(rows.value(4)),
                          Money::fromSql(rows.value(5)), Money::fromSql(rows.value(6)),
                          rows.value(7).toLongLong(), rows.value(8).toInt(), rows.value(9).toString()});
    return result;
}

Money LabInvoice::total() {
    return SumOfQueryValue(session_, "SELECT Net FROM TempLabAcc WHERE " + Scope, scope());
}

LabControls LabInvoice::controls() {
    const RightsMatrix& rights = session_.values().currentRights;
    // Every control except newInvoice needs both a changeable visit and a right; newInvoice needs
    // only the changeable visit.
    const bool changeable = visit_.changeable();
    const bool hasLines = CountRecords(session_, "TempLabAcc", Scope, scope()) > 0;
    LabControls controls;
    controls.add = changeable && rights.has(SaveRight);
    controls.discount = changeable && rights.has(DiscountRight);
    controls.remove = changeable && hasLines && rights.has(DeleteRight);
    // A desk that deleted the last test of a saved invoice saves to remove it.
    controls.save = controls.add && (hasLines || exists_);
    controls.newInvoice = changeable;
    return controls;
}

bool LabInvoice::editable(const LabLine& line) const {
    // Only lines added in the visit's current session can be edited, and only with the discount
    // right.
    return visit_.changeable() && line.session == visit_.currentSession &&
           session_.values().currentRights.has(DiscountRight);
}

Outcome<LabInvoice::Field> LabInvoice::add(const LabEntry& entry, const Ask& ask) {
    using Result = Outcome<Field>;
    const RightsMatrix& rights = session_.values().currentRights;
    // Checks run in this order: save right, changeable visit, non-blank code (declined without a
    // message, with focus on Code), then a code that exists in TMain.
    if (!rights.has(SaveRight))
        return Result::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return Result::Refused(refusal->notice);
    const QString code = entry.code.trimmed();
    if (code.isEmpty())
        return {OutcomeResult::Declined, {}, Field::Code, {}};
    Rows test = session_.Run("SELECT SNO, Code, Name, Price FROM TMain WHERE Code = ?", {code});
    if (!test.next())
        return Result::Stop("Invalid test",
                            "The Test with Code : " + code + "' does not exit. Please enter correct code.",
                            Field::Code);
    const LabTestChoice chosen{test.value(0).toLongLong(), test.value(1).toString(), test.value(2).toString(),
                               test.value(3).isNull() ? Money() : Money::fromSql(test.value(3))};
    test.finish();
    // PriceLocked keeps the catalogue price in place of the typed one, and without the discount
    // right the typed discount is dropped. For example, price 300 with discount 350 is refused,
    // while price 300 with discount 50 stores Net 250.
    const Money price = PriceLocked(chosen) ? chosen.price : AmountOf(entry.price);
    const Money discount = rights.has(DiscountRight) ? AmountOf(entry.discount) : Money();
    if (price < discount || discount < Money() || price < Money())
        return Result::Stop("Discount??", "Discount should not be greater that total price.",
                            Field::Discount);
    // The duplicate check compares the code against this desk's lines only; answering No declines
    // and adds nothing.
    if (CountRecords(session_, "TempLabAcc", Scope + " AND Code = ?", scope() << chosen.code) > 0 &&
        !ask("Duplicate", "This test is already entered. Do you want to add another test?"))
        return Result::Declined();
    const QString specimen = entry.specimen.trimmed().isEmpty() ? "." : entry.specimen.trimmed();

    Transaction work(session_);
    work.relaxDurability();
    // The next SNO is taken among this desk's lines, so a new test goes last; the token then
    // identifies the line through save and later loads.
    const qint64 sno = NextNumberWhere(session_, "TempLabAcc", "SNO", Scope, scope());
    const QString token = NewTempRecordToken(session_, 15, "PAccount", "TempLabAcc");
    // ACTNo is Head, SecID is 1, Prints starts at 0, and the line belongs to the visit's current
    // session.
    session_.Run(
        "INSERT INTO TempLabAcc (SNO, PRNO, ACTNo, AccTitle, Code, SecID, Price, Disc, Net, CompN, UID,"
        " TSNO, SnID, Prints, TmpRNDT, Specimen) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
        {sno, visit_.mrNumber, Head, chosen.name, chosen.code, price.toSql(), discount.toSql(),
         (price - discount).toSql(), session_.workstation(), session_.values().currentUserId, chosen.serial,
         visit_.currentSession, token, specimen});
    work.commit();
    saved_ = false;
    return {};
}

Outcome<> LabInvoice::setDiscount(const LabLine& line, Money discount) {
    // The rights check comes before editable, so a missing right reports NotPermitted rather than
    // a quiet decline.
    if (!session_.values().currentRights.has(DiscountRight))
        return Outcome<>::NotPermitted();
    if (!editable(line))
        return Outcome<>::Declined();
    if (discount < Money() || discount > line.price)
        return Outcome<>::Stop("Extra L Disc", "Extra Large Discount.");
    // Net is recomputed from the stored Price; for example, price 400 with discount 100 gives Net
    // 300.
    session_.Run("UPDATE TempLabAcc SET Disc = ?, Net = Price - ? WHERE " + Scope + " AND TmpRNDT = ?",
                 QVariantList{discount.toSql(), discount.toSql()} + scope() << line.token);
    saved_ = false;
    return {};
}

// A line whose test has a result entered, as the laboratory's result tracking shows it.
bool LabInvoice::resultEntered(const QString& token) {
    return QueryHasRows(session_,
                        "SELECT 1 FROM QTrackTestResult WHERE TmpRNDT = ? AND PRNo = ? AND TrackR > 0",
                        {token, visit_.mrNumber});
}

Outcome<> LabInvoice::remove(const LabLine& line, const Ask& ask) {
    // Checks run in order: delete right, changeable visit, current session, a line still in this
    // desk's table (declined quietly otherwise), no result entered, then the user's Yes.
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    if (line.session != visit_.currentSession)
        return Outcome<>::Stop("Delete", "Cannot delete record of previous session.");
    const QVariantList key = scope() << line.token;
    if (CountRecords(session_, "TempLabAcc", Scope + " AND TmpRNDT = ?", key) == 0)
        return Outcome<>::Declined();
    if (resultEntered(line.token))
        return Outcome<>::Stop("Delete", "The test result is already entered. Cannot be deleted.");
    if (!ask("Delete", "Do you want to delete the selected test entry?"))
        return Outcome<>::Declined();
    Transaction work(session_);
    work.relaxDurability();
    session_.Run("DELETE FROM TempLabAcc WHERE " + Scope + " AND TmpRNDT = ?", key);
    // Renumber closes the gap so SNO stays 1, 2, ..., and it runs in the same transaction as the
    // delete.
    Renumber(session_, "TempLabAcc", "SNO", Scope, scope());
    work.commit();
    saved_ = false;
    return {};
}

// The visit's lab token: the one its lab charges carry, a new one for its first.
QString LabInvoice::visitToken() {
    // The earliest lab row with a token, by SNO, gives the token, so all of the visit's lab
    // charges share one RNDT.
    Rows token = session_.Run("SELECT RNDT FROM PAccount WHERE PRNo = ? AND LOC = ? AND RNDT IS NOT NULL"
                              " ORDER BY SNO LIMIT 1",
                              {visit_.mrNumber, Group});
    if (token.next() && !token.value(0).toString().isEmpty())
        return token.value(0).toString();
    return NewRecordToken(session_, 20, "InvM", "PAccount");
}

// The lab charges: the rows of deleted lines go, each line's row is written again or added.
void LabInvoice::writeAccount(qint64 invoiceNo, const std::vector<LabLine>& current,
                              const std::set<QString>& removed, const QVariant& consultant) {
    // Rows of deleted lines are removed before any writes.
    for (const QString& token : removed)
        session_.Run("DELETE FROM PAccount WHERE " + InvoiceRows + " AND TmpRNDT = ?",
                     {visit_.mrNumber, Group, invoiceNo, token});
    const QString token = visitToken();
    const QVariant today = session_.clock().today();
    for (const LabLine& line : current) {
        const QVariantList columns{line.title,
                                   today,
                                   line.price.toSql(),
                                   line.discount.toSql(),
                                   line.net.toSql(),
                                   line.net.toSql(),
                                   line.code,
                                   session_.workstation(),
                                   session_.values().currentUserId,
                                   QString::number(line.sno),
                                   consultant,
                                   line.session,
                                   line.prints};
        const QVariantList key{visit_.mrNumber, Group, invoiceNo, line.token};
        // Each line is updated by its token first; a row is inserted only when no row matched,
        // with the key columns, Head and the visit token appended. AmtRec is written equal to Net,
        // and RefNo is the line's SNO as text.
        if (session_
                .Run("UPDATE PAccount SET Details = ?, Dat = ?, Amount = ?, Disc = ?, Amountin = ?, AmtRec = "
                     "?,"
                     " Code = ?, CompN = ?, UID = ?, RefNo = ?, DID = ?, SnId = ?, Prints = ?"
                     " WHERE " +
                         InvoiceRows + " AND TmpRNDT = ?",
                     columns + key)
                .numRowsAffected() > 0)
            continue;
        session_.Run(
            "INSERT INTO PAccount (Details, Dat, Amount, Disc, Amountin, AmtRec, Code, CompN, UID, RefNo,"
            " DID, SnId, Prints, PRNo, LOC, LabNo, TmpRNDT, ActNo, RNDT)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            columns + key << Head << token);
    }
}

void LabInvoice::removeInvoice(qint64 invoiceNo) {
    // Removes the invoice's account rows, then the invoice itself through writer_.
    session_.Run("DELETE FROM PAccount WHERE " + InvoiceRows, {visit_.mrNumber, Group, invoiceNo});
    writer_.remove(invoiceNo, visit_.mrNumber);
}

// Whether the saved invoice may be written over: it is still the visit's as this desk read it, and
// no test the desk deleted, nor any test of an emptied invoice, has a result entered meanwhile.
LabInvoice::Saved LabInvoice::checkSaved(qint64 invoiceNo, const std::map<QString, qint64>& stored,
                                         const std::set<QString>& removed, bool emptied) {
    std::set<QString> tokens;
    for (const auto& [token, serial] : stored)
        tokens.insert(token);
    // The PAccount tokens must equal read_ exactly, so a test added or removed elsewhere, or the
    // invoice deleted from Lab, counts as a change made elsewhere.
    if (tokens != read_ ||
        !RecordExists(session_, "Lab", "InvNo", "InvNo = ? AND PRNo = ?", {invoiceNo, visit_.mrNumber}))
        return Saved::ChangedElsewhere;
    for (const QString& token : removed)
        if (resultEntered(token))
            return Saved::ResultEntered;
    // An emptied invoice is refused if any of its tests has a result, not only the deleted ones.
    if (emptied && writer_.hasResults(invoiceNo))
        return Saved::ResultEntered;
    return Saved::Written;
}

Outcome<> LabInvoice::save() {
    // No lines and no saved invoice is a quiet decline: there is nothing to write or remove.
    if (!session_.values().currentRights.has(SaveRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    const std::vector<LabLine> current = lines();
    if (current.empty() && !exists_)
        return Outcome<>::Declined();

    Saved saved = Saved::Written;
    qint64 invoiceNo = 0;
    RunSave(session_, [&] {
        saved = Saved::Written;
        Rows visit = session_.Run("SELECT PHistory.DID, Patients.PName FROM PHistory LEFT OUTER JOIN Patients"
                                  " ON Patients.PID = PHistory.PID WHERE PHistory.PRNo = ?",
                                  {visit_.mrNumber});
        // The visit must still exist in PHistory; the error thrown here leaves RunSave without any
        // write from this pass.
        if (!visit.next())
            throw DatabaseError(DatabaseError::Kind::Statement,
                                "This visit was deleted at another workstation; nothing was saved.");
        // The header has number 0 until the invoice number is known.
        const LabInvoiceHeader header{0, visit_.mrNumber, visit.value(0), visit.value(1).toString()};
        visit.finish();

        std::map<QString, qint64> previous;
        if (exists_) {
            invoiceNo = number_;
            previous = accountSerials(invoiceNo);
            // For example, read_ {A, B, C} with current lines {A, C} gives removed {B}.
            std::set<QString> removed = read_;
            for (const LabLine& line : current)
                removed.erase(line.token);
            // checkSaved may stop the save here, before anything is written.
            saved = checkSaved(invoiceNo, previous, removed, current.empty());
            if (saved != Saved::Written)
                return;
            if (current.empty()) {
                removeInvoice(invoiceNo);
                saved = Saved::Removed;
                return;
            }
            writeAccount(invoiceNo, current, removed, header.consultant);
        } else {
            // A new invoice draws its number only now, so the number proposed in load may differ
            // from the one saved.
            invoiceNo = DrawNumber(session_, "Lab", "InvNo");
            writeAccount(invoiceNo, current, {}, header.consultant);
        }
        LabInvoiceHeader numbered = header;
        numbered.number = invoiceNo;
        // For a new invoice previous stays empty.
        writer_.write(numbered, current, previous);
    });

    // After a refusal the lines are read again, so the desk shows what is saved; after a removal
    // the desk keeps its empty lines and number_ as they are.
    switch (saved) {
    case Saved::ChangedElsewhere:
        reload();
        return Outcome<>::Stop("Lab Invoice",
                               "This lab invoice was changed at another workstation. It is shown "
                               "again as saved there; please repeat your changes.");
    case Saved::ResultEntered:
        reload();
        return Outcome<>::Stop("Delete", "The test result is already entered. Cannot be deleted.");
    case Saved::Removed:
        exists_ = false;
        read_.clear();
        saved_ = true;
        return {};
    case Saved::Written:
        break;
    }
    // read_ becomes the tokens just saved, which matches PAccount at the next checkSaved.
    number_ = invoiceNo;
    exists_ = true;
    read_.clear();
    for (const LabLine& line : current)
        read_.insert(line.token);
    saved_ = true;
    return {};
}

} // namespace medvale::reception
