/*
 * Keeps a visit's general charges as working rows in TempOPDExp, scoped to this workstation and
 * user, and writes them to PAccount on save. load either copies the visit's saved rows into the
 * working table or empties it. add, update and remove then edit only the working rows. save
 * reconciles PAccount: it deletes rows whose tokens were read but are gone, updates rows whose
 * token still matches, and inserts the rest. Between calls, visit_, saved_ (no unsaved change),
 * updating_ (token of the line being edited, set by update and used by the next add) and read_
 * (tokens last read or saved) carry the state.
 */
#include "reception/GeneralCharges.h"

#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Session.h"
#include "core/Transaction.h"

#include <QRegularExpression>

namespace medvale::reception {

namespace {

// Adding and saving need SaveRight; rate edits, updates and discounts need EditRight;
// DiscountRight alone also allows a discount.
const Right SaveRight = S(2, Flag::RSav);
const Right EditRight = S(2, Flag::REDT);
const Right DeleteRight = S(2, Flag::Rdlt);
const Right DiscountRight = S(2, Flag::rA);
// Bound by scope() in this order: workstation, then current user.
const QString Scope = "CompN = ? AND UID = ?";

// The number a text starts with, 0 for none.
qint64 LeadingNumber(const QString& text) {
    // At most 15 digits, so toLongLong cannot overflow; leading spaces are allowed, e.g. "  12
    // Dressing" gives 12 and "x12" gives 0.
    static const QRegularExpression digits("^\\s*(\\d{1,15})");
    const QRegularExpressionMatch match = digits.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

Money AmountOf(const QString& text) {
    // Empty or unparsable text counts as zero.
    return Money::parse(text.trimmed()).value_or(Money());
}

} // namespace

GeneralCharges::GeneralCharges(Session& session)
    : session_(session) {}

std::vector<GeneralItem> GeneralCharges::find(const QString& text) {
    const QString typed = text.trimmed();
    // Matches an item whose SNO equals the text's leading number or whose name starts with the
    // text; "12" finds SNO 12 and names beginning with "12", and text without a number looks up
    // SNO 0.
    Rows rows = session_.Run("SELECT SNO, ExpName, Amount FROM SubAccounts WHERE ACCTID = 3 AND LDef = 0"
                             " AND (SNO = ? OR ExpName LIKE ? ESCAPE '!') ORDER BY ExpName",
                             {LeadingNumber(typed), StartsWithPattern(typed)});
    std::vector<GeneralItem> items;
    while (rows.next())
        items.push_back(
            {rows.value(0).toLongLong(), rows.value(1).toString(), Money::fromSql(rows.value(2))});
    return items;
}

qint64 GeneralCharges::QuantityOf(const QString& text) {
    const qint64 quantity = LeadingNumber(text);
    // A missing, zero or non-numeric quantity counts as 1; "3 boxes" gives 3.
    return quantity > 0 ? quantity : 1;
}

Money GeneralCharges::NetAmount(const GeneralEntry& entry) {
    // The discount is per unit: rate 100, discount 10, quantity "2" gives 180.
    return (AmountOf(entry.rate) - AmountOf(entry.discount)) * QuantityOf(entry.quantity);
}

QVariantList GeneralCharges::scope() const {
    return {session_.workstation(), session_.values().currentUserId};
}

void GeneralCharges::load(const ChargeVisit& visit) {
    // Loading starts with nothing unsaved and no line being edited.
    visit_ = visit;
    saved_ = true;
    updating_.clear();
    std::set<QString> read;
    Transaction work(session_);
    // A saved visit's rows are copied in; for an unsaved one this desk's working rows are emptied.
    // Either way it happens in one transaction.
    if (visit.saved)
        read = readLines();
    else
        session_.Run("DELETE FROM TempOPDExp WHERE " + Scope, scope());
    work.commit();
    // read_ is set only after the commit succeeds.
    read_ = read;
}

void GeneralCharges::clear() {
    session_.Run("DELETE FROM TempOPDExp WHERE " + Scope, scope());
    read_.clear();
    saved_ = true;
    updating_.clear();
}

// The visit's account rows of the group become this desk's lines, each with its saved description.
std::set<QString> GeneralCharges::readLines() {
    // Rows are renumbered from 1 in PAccount SNO order. The account's TmpRNDT becomes the working
    // OPRNDT token, which is how save matches them back.
    session_.Run("DELETE FROM TempOPDExp WHERE " + Scope, scope());
    session_.Run(
        "INSERT INTO TempOPDExp (SNO, Dat, PRNO, ActNo, AccTitle, Code, SecID, Amount, Disc, Qty, Net,"
        " CompN, UID, OPRNDT, SnId, Prints)"
        " SELECT ROW_NUMBER() OVER (ORDER BY SNO), Dat, PRNo, ActNo, Details, CAST(SNO2 AS TEXT), 2,"
        " Amount, Disc, Qty, AmtRec, CAST(? AS TEXT), CAST(? AS INTEGER), TmpRNDT, SnId, Prints"
        " FROM PAccount WHERE PRNo = ? AND LOC = ? ORDER BY SNO",
        scope() << visit_.mrNumber << Group);
    std::set<QString> read;
    // The tokens present in the account, used by save to find deleted lines.
    Rows rows =
        session_.Run("SELECT TmpRNDT FROM PAccount WHERE PRNo = ? AND LOC = ?", {visit_.mrNumber, Group});
    while (rows.next())
        read.insert(rows.value(0).toString());
    return read;
}

std::vector<GeneralLine> GeneralCharges::lines() {
    Rows rows = session_.Run("SELECT SNO, Dat, Code, AccTitle, Amount, Disc, Qty, Net, SnId, OPRNDT, Prints"
                             " FROM TempOPDExp WHERE " +
                                 Scope + " AND PRNO = ? ORDER BY SNO",
                             scope() << visit_.mrNumber);
    std::vector<GeneralLine> result;
    while (rows.next())
        result.push_back({rows.value(0).toLongLong(), rows.value(1).toDate(),
                          LeadingNumber(rows.value(2).toString()), rows.value(3).toString(),
                          Money::fromSql(rows.value(4)), Money::fromSql(rows.value(5)),
                          rows.value(6).toLongLong(), Money::fromSql(rows.value(7)),
                          rows.value(8).toLongLong(), rows.value(9).toString(), rows.value(10).toInt()});
    return result;
}

Money GeneralCharges::total() {
    return SumOfQueryValue(session_, "SELECT Net FROM TempOPDExp WHERE " + Scope + " AND PRNO = ?",
                           scope() << visit_.mrNumber);
}

GeneralControls GeneralCharges::controls() {
    const RightsMatrix& rights = session_.values().currentRights;
    const bool changeable = visit_.changeable();
    const bool hasLines =
        CountRecords(session_, "TempOPDExp", Scope + " AND PRNO = ?", scope() << visit_.mrNumber) > 0;
    GeneralControls controls;
    controls.add = changeable && rights.has(SaveRight);
    // Save is offered only when adding is allowed and there is an unsaved change.
    controls.save = controls.add && !saved_;
    controls.update = changeable && hasLines && rights.has(EditRight);
    controls.remove = changeable && hasLines && rights.has(DeleteRight);
    controls.rate = changeable && rights.has(EditRight);
    // A discount needs either the edit right or the discount right.
    controls.discount = changeable && (rights.has(EditRight) || rights.has(DiscountRight));
    return controls;
}

// A line token unused in the account and in every desk's lines.
QString GeneralCharges::newToken() {
    QString token;
    // Repeats while the token is blank or is already used by any working row, on any workstation
    // or for any user.
    do
        token = NewRecordToken(session_, 20, "InvM", "PAccount");
    while (token.trimmed().isEmpty() || CountRecords(session_, "TempOPDExp", "OPRNDT = ?", {token}) > 0);
    return token;
}

Outcome<GeneralCharges::Field> GeneralCharges::add(const GeneralEntry& entry, const Ask& ask) {
    using Result = Outcome<Field>;
    const RightsMatrix& rights = session_.values().currentRights;
    if (!rights.has(SaveRight))
        return Result::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return Result::Refused(refusal->notice);
    // A blank code is declined with focus on the code field, without a message.
    if (entry.code.trimmed().isEmpty())
        return {OutcomeResult::Declined, {}, Field::Code, {}};
    const qint64 code = LeadingNumber(entry.code);
    Rows item = session_.Run(
        "SELECT ExpName, Amount FROM SubAccounts WHERE SNO = ? AND ACCTID = 3 AND LDef = 0", {code});
    if (!item.next())
        return Result::Stop("Exp", "Expenses with given code does not exist.", Field::Code);
    const QString name = item.value(0).toString();
    // Without the edit right the rate is the catalogue's; without a discount right there is none.
    const Money rate = rights.has(EditRight) ? AmountOf(entry.rate) : Money::fromSql(item.value(1));
    // The item query is finished before further statements run on the session.
    item.finish();
    const Money discount =
        rights.has(EditRight) || rights.has(DiscountRight) ? AmountOf(entry.discount) : Money();
    // A rate equal to the discount is allowed, with net 0; rate 50 with discount 60 is refused.
    if (rate < discount)
        return Result::Stop("Disc???", "Discount should not be greater than total price.", Field::Discount);
    if (discount < Money())
        return Result::Stop("Disc???", "Discount cannot be below zero.", Field::Discount);
    const qint64 quantity = QuantityOf(entry.quantity);
    const QString title = entry.details.trimmed().isEmpty() ? name : entry.details.trimmed();

    const QVariantList sameItem = scope() << visit_.mrNumber << QString::number(code);
    // While editing, no duplicate question is asked; otherwise only when the earliest working line
    // with the same code was added today.
    if (!updating()) {
        Rows first = session_.Run("SELECT Dat FROM TempOPDExp WHERE " + Scope +
                                      " AND PRNO = ? AND Code = ? ORDER BY SNO LIMIT 1",
                                  sameItem);
        const bool addedToday = first.next() && first.value(0).toDate() == session_.clock().today();
        first.finish();
        if (addedToday &&
            !ask("Duplicated", "The Same expenses already added today. Do you want to add another one also?"))
            return Result::Declined();
    }

    // In the order of the placeholders in `set`; Net is (rate - discount) × quantity.
    const QVariantList values{3,
                              QString::number(code),
                              title,
                              Head,
                              rate.toSql(),
                              discount.toSql(),
                              quantity,
                              ((rate - discount) * quantity).toSql(),
                              session_.workstation()};
    const QString set =
        "SecID = ?, Code = ?, AccTitle = ?, ActNo = ?, Amount = ?, Disc = ?, Qty = ?, Net = ?,"
        " CompN = ?";
    Transaction work(session_);
    // If the edited line's row no longer exists, the update affects nothing and a new row is
    // inserted instead.
    const bool changed =
        updating() &&
        session_.Run("UPDATE TempOPDExp SET " + set + " WHERE " + Scope + " AND PRNO = ? AND OPRNDT = ?",
                     QVariantList(values) + scope() << visit_.mrNumber << updating_)
                .numRowsAffected() > 0;
    if (!changed) {
        // The next SNO is taken among this visit's working rows, and a new row gets today's date,
        // a fresh token, the visit's current session and Prints 0.
        const qint64 sno = NextNumberWhere(session_, "TempOPDExp", "SNO", Scope + " AND PRNO = ?",
                                           scope() << visit_.mrNumber);
        session_.Run(
            "INSERT INTO TempOPDExp (SecID, Code, AccTitle, ActNo, Amount, Disc, Qty, Net, CompN, UID,"
            " SNO, Dat, PRNO, OPRNDT, SnId, Prints) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            QVariantList(values) << session_.values().currentUserId << sno << session_.clock().today()
                                 << visit_.mrNumber << newToken() << visit_.currentSession);
    }
    work.commit();
    // After either path the edit is over and the lines count as unsaved.
    updating_.clear();
    saved_ = false;
    return {};
}

std::optional<Outcome<>> GeneralCharges::sessionRefusal(const GeneralLine& line,
                                                        const QString& action) const {
    // Lines from any session other than the visit's current one cannot be changed.
    if (line.session == visit_.currentSession)
        return std::nullopt;
    return Outcome<>::Stop("Previous Session", "Record of Previous session cannot be " + action + ".");
}

Outcome<NoField, GeneralEntry> GeneralCharges::update(const GeneralLine& line) {
    using Result = Outcome<NoField, GeneralEntry>;
    if (!session_.values().currentRights.has(EditRight))
        return Result::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return Result::Refused(refusal->notice);
    if (const auto refusal = sessionRefusal(line, "updated"))
        return Result::Refused(refusal->notice);
    // No row changes here: the line is marked as being edited and its fields are returned for the
    // form, and the next add writes over it.
    updating_ = line.token;
    saved_ = false;
    return Result::Done({QString::number(line.code), line.title, line.rate.toTypedString(),
                         line.discount.toTypedString(), QString::number(line.quantity)});
}

Outcome<> GeneralCharges::remove(const GeneralLine& line, const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    if (const auto refusal = sessionRefusal(line, "deleted"))
        return *refusal;
    if (!ask("Delete", "Do you want to delete the selected record?"))
        return Outcome<>::Declined();
    Transaction work(session_);
    session_.Run("DELETE FROM TempOPDExp WHERE " + Scope + " AND PRNO = ? AND OPRNDT = ?",
                 scope() << visit_.mrNumber << line.token);
    // SNO is renumbered after the delete, so the remaining lines stay consecutive.
    Renumber(session_, "TempOPDExp", "SNO", Scope + " AND PRNO = ?", scope() << visit_.mrNumber);
    work.commit();
    // If the edited line was removed, the next add inserts instead of updating.
    if (updating_ == line.token)
        updating_.clear();
    saved_ = false;
    return {};
}

Outcome<> GeneralCharges::save() {
    if (!session_.values().currentRights.has(SaveRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    // With nothing unsaved, save is declined and PAccount is left untouched.
    if (saved_)
        return Outcome<>::Declined();
    std::set<QString> kept;
    RunSave(session_, [&] {
        // The consultant (DID) is read from the visit; if the visit row is gone, throwing stops
        // the save before any account row changes.
        Rows visit = session_.Run("SELECT DID FROM PHistory WHERE PRNo = ?", {visit_.mrNumber});
        if (!visit.next())
            throw DatabaseError(DatabaseError::Kind::Statement,
                                "This visit was deleted at another workstation; nothing was saved.");
        const QVariant consultant = visit.value(0);
        visit.finish();
        const std::vector<GeneralLine> current = lines();
        // kept is rebuilt from the current working lines.
        kept.clear();
        for (const GeneralLine& line : current)
            kept.insert(line.token);
        // Account rows read earlier whose token no longer appears among the working lines are
        // deleted.
        for (const QString& token : read_)
            if (!kept.contains(token))
                session_.Run("DELETE FROM PAccount WHERE PRNo = ? AND LOC = ? AND TmpRNDT = ?",
                             {visit_.mrNumber, Group, token});
        const QVariant user = session_.values().currentUserId;
        for (const GeneralLine& line : current) {
            // Amountin and AmtRec both take the net amount, and RefNo takes the line's SNO as
            // text.
            const QVariantList columns{line.title,
                                       line.code,
                                       line.rate.toSql(),
                                       line.discount.toSql(),
                                       line.quantity,
                                       line.net.toSql(),
                                       line.net.toSql(),
                                       session_.workstation(),
                                       user,
                                       QString::number(line.sno),
                                       consultant,
                                       line.prints};
            const QVariantList key{visit_.mrNumber, Group, Head, line.token};
            // A row matching visit, group, head and token is updated; with no match the line is
            // inserted with RNDT set to the token, today's date, the line's session and LabNo 0.
            if (session_
                    .Run("UPDATE PAccount SET Details = ?, SNO2 = ?, Amount = ?, Disc = ?, Qty = ?,"
                         " Amountin = ?, AmtRec = ?, CompN = ?, UID = ?, RefNo = ?, DID = ?, Prints = ?,"
                         " LabNo = 0 WHERE PRNo = ? AND LOC = ? AND ActNo = ? AND TmpRNDT = ?",
                         columns + key)
                    .numRowsAffected() > 0)
                continue;
            session_.Run(
                "INSERT INTO PAccount (Details, SNO2, Amount, Disc, Qty, Amountin, AmtRec, CompN, UID,"
                " RefNo, DID, Prints, PRNo, LOC, ActNo, TmpRNDT, LabNo, RNDT, Dat, SnId)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
                columns + key << line.token << session_.clock().today() << line.session);
        }
    });
    // The saved tokens become read_, so the next save deletes relative to this state.
    read_ = kept;
    saved_ = true;
    return {};
}

} // namespace medvale::reception
