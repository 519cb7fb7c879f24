/*
 * Keeps a visit's X-ray and special diagnostic charges as work rows in TempExtraLabAcc and writes
 * them back to the visit's PAccount rows of group 7 on save. Every statement on the work table is
 * filtered by this workstation and user. load either copies the visit's account rows into the work
 * table or empties it, and remembers in read_ the account row numbers it read. add, setDiscount
 * and remove then change only work rows, while controls and editable turn visit state and rights
 * into what the tab may do. save deletes the account rows in read_ whose lines are gone, updates
 * or inserts one row per line, then rereads the lines so read_ matches the account again.
 */
#include "reception/SpecialDiagnostics.h"

#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Session.h"
#include "core/Transaction.h"

namespace medvale::reception {

namespace {

const Right AddRight = S(2, Flag::RSav);
const Right DeleteRight = S(2, Flag::Rdlt);
const Right EditRight = S(2, Flag::REDT);
const Right DiscountRight = S(2, Flag::rA);
// "Create Account head" of the accounts section.
const Right SaveRight = S(1, Flag::RSav);
// Both placeholders are bound by scope(), workstation first and then user id; appending them to
// every work-table statement keeps one desk's lines apart from another's.
const QString Scope = "CompN = ? AND UID = ?";

} // namespace

SpecialDiagnostics::SpecialDiagnostics(Session& session)
    : session_(session) {}

// Type 1 is X-ray; every other value, 2 included, gets the special diagnostics title.
QString SpecialDiagnostics::TitleOf(int type) {
    return type == 1 ? "X-Ray" : "Special Diagnostics";
}

std::vector<DiagnosticItem> SpecialDiagnostics::catalogue(const QString& search) {
    const QString text = search.trimmed();
    // Only sub-accounts of heads 1 and 2 are listed, X-ray before special diagnostics and by name
    // within each; the LIKE treats '!' as its escape character.
    Rows rows = session_.Run("SELECT ACCTID, SNO, ExpName, Amount FROM SubAccounts WHERE ACCTID IN (1, 2)"
                             " AND ExpName LIKE ? ESCAPE '!' ORDER BY ACCTID, ExpName",
                             {ContainsPattern(text)});
    std::vector<DiagnosticItem> items;
    while (rows.next()) {
        // ACCTID is both the item's type and, through TitleOf, its title.
        const int type = rows.value(0).toInt();
        items.push_back({type, TitleOf(type), rows.value(1).toLongLong(), rows.value(2).toString(),
                         Money::fromSql(rows.value(3))});
    }
    return items;
}

QVariantList SpecialDiagnostics::scope() const {
    return {session_.workstation(), session_.values().currentUserId};
}

// The visit is stored first because readLines binds its MR number; a visit not yet saved has no
// account rows, so the work table is emptied instead.
void SpecialDiagnostics::load(const ChargeVisit& visit) {
    visit_ = visit;
    std::set<qint64> read;
    Transaction work(session_);
    if (visit.saved)
        read = readLines();
    else
        clear();
    work.commit();
    // read_ takes the new set only after the commit, so on the saved path a throwing statement
    // leaves the former set in place.
    read_ = read;
}

void SpecialDiagnostics::clear() {
    session_.Run("DELETE FROM TempExtraLabAcc WHERE " + Scope, scope());
    // Forgetting the read rows means a later save deletes nothing from the account.
    read_.clear();
}

// The visit's account rows of the group become this desk's lines, each with its saved description.
std::set<qint64> SpecialDiagnostics::readLines() {
    // Old work rows go first so a reread never doubles the lines.
    session_.Run("DELETE FROM TempExtraLabAcc WHERE " + Scope, scope());
    // Work row numbers restart at 1 in account-row order. SvSNO keeps the account row's SNO so
    // save can update it, ID takes SNO2 (the catalogue item), ACTNo the type and AccTitle the
    // Code.
    session_.Run(
        "INSERT INTO TempExtraLabAcc (SNO, SvSNO, PRNO, ID, TmpRNDT, ACTNo, AccTitle, Details, Price,"
        " Disc, Net, CompN, UID, SnID, Prints)"
        " SELECT ROW_NUMBER() OVER (ORDER BY SNO), SNO, PRNo, SNO2, TmpRNDT, ActNo, Code, Details,"
        " Amount, Disc, Amountin, CAST(? AS TEXT), CAST(? AS INTEGER), SnId, Prints"
        " FROM PAccount WHERE PRNo = ? AND LOC = ? ORDER BY SNO",
        scope() << visit_.mrNumber << Group);
    std::set<qint64> read;
    // The read set comes from the account rows themselves, not from the work table; callers store
    // it as read_.
    Rows rows = session_.Run("SELECT SNO FROM PAccount WHERE PRNo = ? AND LOC = ?", {visit_.mrNumber, Group});
    while (rows.next())
        read.insert(rows.value(0).toLongLong());
    return read;
}

// Lines come in work-row order; savedSno is -1 for lines added since the last read, because add
// inserts SvSNO -1.
std::vector<DiagnosticLine> SpecialDiagnostics::lines() {
    Rows rows =
        session_.Run("SELECT SNO, SvSNO, ACTNo, AccTitle, ID, Details, Price, Disc, Net, SnID, TmpRNDT,"
                     " Prints FROM TempExtraLabAcc WHERE " +
                         Scope + " ORDER BY SNO",
                     scope());
    std::vector<DiagnosticLine> result;
    while (rows.next())
        result.push_back({rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toInt(),
                          rows.value(3).toString(), rows.value(4).toLongLong(), rows.value(5).toString(),
                          Money::fromSql(rows.value(6)), Money::fromSql(rows.value(7)),
                          Money::fromSql(rows.value(8)), rows.value(9).toLongLong(),
                          rows.value(10).toString(), rows.value(11).toInt()});
    return result;
}

// Sums Net over this desk's work rows only.
Money SpecialDiagnostics::total() {
    return SumOfQueryValue(session_, "SELECT Net FROM TempExtraLabAcc WHERE " + Scope, scope());
}

DiagnosticControls SpecialDiagnostics::controls() {
    const RightsMatrix& rights = session_.values().currentRights;
    const bool changeable = visit_.changeable();
    // Counted from the work table, so the answer reflects every change this desk made since the
    // last refresh.
    const bool hasLines = CountRecords(session_, "TempExtraLabAcc", Scope, scope()) > 0;
    DiagnosticControls controls;
    controls.add = changeable && rights.has(AddRight);
    controls.remove = changeable && hasLines && rights.has(DeleteRight);
    // A desk that deleted the visit's last line saves to remove its account row.
    controls.save = changeable && rights.has(SaveRight) && (hasLines || !read_.empty());
    // Details need a line to open the report for.
    controls.addDetails = changeable && rights.has(SaveRight) && hasLines;
    return controls;
}

bool SpecialDiagnostics::editable(const DiagnosticLine& line) const {
    const RightsMatrix& rights = session_.values().currentRights;
    // line.session is the row's SnID, and add gives new lines visit_.currentSession, so only lines
    // added or read in the current session qualify.
    return visit_.changeable() && line.session == visit_.currentSession && rights.has(DiscountRight) &&
           rights.has(EditRight);
}

Outcome<> SpecialDiagnostics::add(const std::optional<DiagnosticItem>& item, const Ask& ask) {
    // Checks run in order: right, visit state, selected job; a refusal at any step writes nothing.
    if (!session_.values().currentRights.has(AddRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    if (!item)
        return Outcome<>::Stop("No Job", "There is no job to add.");
    const QVariantList job = scope() << visit_.mrNumber << item->type << item->sno;
    // A duplicate is a work row with the same MR number, type and catalogue item. A first add of a
    // job never prompts, and answering No returns Declined with the table unchanged.
    if (CountRecords(session_, "TempExtraLabAcc", Scope + " AND PRNO = ? AND ACTNo = ? AND ID = ?", job) >
            0 &&
        !ask("Duplicate", visit_.loaded
                              ? "The Diognostic process already exist. Do you want to add another one?"
                              : "The Diaognastic process already exists. Do you want to add another one?"))
        return Outcome<>::Declined();
    Transaction work(session_);
    // TmpRNDT holds a fresh token per line; setDiscount and remove find the line by it.
    const QString token = NewTempRecordToken(session_, 15, "PAccount", "TempExtraLabAcc");
    // The SNO is taken among this desk's rows only, so numbering is per desk.
    const qint64 sno = NextNumberWhere(session_, "TempExtraLabAcc", "SNO", Scope, scope());
    const QVariant price = item->amount.toSql();
    // Price and Net both start at the catalogue amount with no discount: an item of 1500 gives
    // Price 1500, Disc 0, Net 1500. SvSNO -1 marks the line as unsaved and Prints starts at 0.
    session_.Run(
        "INSERT INTO TempExtraLabAcc (SNO, SvSNO, PRNO, ID, TmpRNDT, ACTNo, AccTitle, Details, Price,"
        " Disc, Net, CompN, UID, SnID, Prints) VALUES (?, -1, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0)",
        QVariantList{sno, visit_.mrNumber, item->sno, token, item->type, item->title, item->name, price,
                     price} +
                scope()
            << visit_.currentSession);
    work.commit();
    return {};
}

Outcome<> SpecialDiagnostics::setDiscount(const DiagnosticLine& line, Money discount) {
    const RightsMatrix& rights = session_.values().currentRights;
    if (!rights.has(DiscountRight) || !rights.has(EditRight))
        return Outcome<>::NotPermitted();
    if (!editable(line))
        return Outcome<>::Declined();
    // The discount must lie from zero to the price: with price 1200, a discount of 1200 gives net
    // 0, while 1201 is refused and the stored discount stays.
    if (discount < Money() || discount > line.price)
        return Outcome<>::Stop("Extra Large Discount", "Extra Large Discount.");
    // Net is recomputed from the stored Price rather than the line's copy.
    session_.Run("UPDATE TempExtraLabAcc SET Disc = ?, Net = Price - ? WHERE " + Scope + " AND TmpRNDT = ?",
                 QVariantList{discount.toSql(), discount.toSql()} + scope() << line.token);
    return {};
}

Outcome<> SpecialDiagnostics::remove(const DiagnosticLine& line, const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    if (line.session != visit_.currentSession)
        return Outcome<>::Stop("Delete", "Cannot delete record of previous session.");
    const QString condition = Scope + " AND PRNO = ? AND ACTNo = ? AND TmpRNDT = ?";
    const QVariantList key = scope() << visit_.mrNumber << line.type << line.token;
    // A line already gone from this desk's work rows is declined without asking.
    if (CountRecords(session_, "TempExtraLabAcc", condition, key) == 0)
        return Outcome<>::Declined();
    if (!ask("Delete", "Do you want to delete the selected process entry?"))
        return Outcome<>::Declined();
    // Only the work row goes; the account row is removed at save, since its SNO is still in read_.
    session_.Run("DELETE FROM TempExtraLabAcc WHERE " + condition, key);
    return {};
}

// The visit's special diagnostics token: the one its group rows carry, a new one for the first row.
QString SpecialDiagnostics::visitToken() {
    // Reusing the earliest group row's token gives new rows the same RNDT as the existing ones; an
    // empty token counts as none.
    Rows token = session_.Run("SELECT RNDT FROM PAccount WHERE PRNo = ? AND LOC = ? AND RNDT IS NOT NULL"
                              " ORDER BY SNO LIMIT 1",
                              {visit_.mrNumber, Group});
    if (token.next() && !token.value(0).toString().isEmpty())
        return token.value(0).toString();
    return NewRecordToken(session_, 20, "InvM", "PAccount");
}

Outcome<> SpecialDiagnostics::save() {
    if (!session_.values().currentRights.has(SaveRight))
        return Outcome<>::NotPermitted();
    if (const auto refusal = Unchangeable(visit_))
        return *refusal;
    std::set<qint64> read;
    RunSave(session_, [&] {
        // The visit row is reread inside the save; its DID becomes every row's DID, and a missing
        // row throws with a message saying nothing was saved.
        Rows visit = session_.Run("SELECT DID FROM PHistory WHERE PRNo = ?", {visit_.mrNumber});
        if (!visit.next())
            throw DatabaseError(DatabaseError::Kind::Statement,
                                "This visit was deleted at another workstation; nothing was saved.");
        const QVariant consultant = visit.value(0);
        visit.finish();
        const std::vector<DiagnosticLine> current = lines();
        std::set<qint64> kept;
        // kept holds every current line's SvSNO; unsaved lines contribute -1.
        for (const DiagnosticLine& line : current)
            kept.insert(line.savedSno);
        // Only rows this desk read and whose lines it deleted go. Rows another desk added after
        // this desk's read are not in read_ and stay.
        for (const qint64 sno : read_)
            if (!kept.contains(sno))
                session_.Run("DELETE FROM PAccount WHERE SNO = ? AND PRNo = ? AND LOC = ?",
                             {sno, visit_.mrNumber, Group});
        // The token is looked up after the deletions, so if the earliest row was removed the next
        // one's token is reused, or a new one is made when none is left.
        const QString token = visitToken();
        const QVariant today = session_.clock().today();
        const QVariant user = session_.values().currentUserId;
        for (const DiagnosticLine& line : current) {
            // Net fills both Amountin and AmtRec, and RefNo takes the catalogue item number as
            // text.
            const QVariantList columns{line.details,
                                       today,
                                       line.price.toSql(),
                                       line.discount.toSql(),
                                       line.net.toSql(),
                                       line.net.toSql(),
                                       line.title,
                                       session_.workstation(),
                                       line.token,
                                       user,
                                       QString::number(line.item),
                                       consultant,
                                       line.session,
                                       line.prints};
            // A saved line updates its own row; when no row matches, the line falls through to an
            // insert.
            if (line.savedSno > 0 &&
                session_.Run("UPDATE PAccount SET Details = ?, Dat = ?, Amount = ?, Disc = ?, Amountin = ?,"
                             " AmtRec = ?, Code = ?, CompN = ?, TmpRNDT = ?, UID = ?, RefNo = ?, DID = ?,"
                             " SnId = ?, Prints = ? WHERE SNO = ? AND PRNo = ? AND LOC = ?",
                             QVariantList(columns) << line.savedSno << visit_.mrNumber << Group)
                        .numRowsAffected() > 0)
                continue;
            // New rows carry the group in LOC, the type in ActNo, the item in SNO2 and the visit
            // token in RNDT.
            session_.Run("INSERT INTO PAccount (Details, Dat, Amount, Disc, Amountin, AmtRec, Code, CompN,"
                         " TmpRNDT, UID, RefNo, DID, SnId, Prints, PRNo, LOC, ActNo, SNO2, RNDT)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         QVariantList(columns)
                             << visit_.mrNumber << Group << line.type << line.item << token);
        }
        // Rereading inside the save gives every line its new account SNO; read_ is replaced only
        // after RunSave returns.
        read = readLines();
    });
    read_ = read;
    return {};
}

} // namespace medvale::reception
