/*
 * Reads, edits and deletes the chargeable items in SubAccounts, and checks the section-1 rights in
 * the session's current rights first. edit remembers the (title, number) pair in editing_. save
 * updates that row, but inserts under a freshly drawn number when nothing is being edited, the
 * title differs or the update changes no row. clear forgets the pair, and so does a successful
 * remove of that same item. remove uses inUse to check the patient account and pending charge
 * tables before it deletes.
 */
#include "accounts/SubAccountCatalogue.h"

#include "core/ConfirmedDelete.h"
#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace medvale::accounts {

namespace {

const Right SaveRight = S(1, Flag::RSav);
const Right EditRight = S(1, Flag::REDT);
const Right DeleteRight = S(1, Flag::Rdlt);
const Right ReportRight = S(1, Flag::RRPt);

// Far above any clinic's charge, well inside the amount columns.
constexpr Money LargestCharge = Money::fromWhole(999'999'999);

// Shared by ItemList and defaultCharges. read depends on this column order: 0 title, 1 SNO, 2
// name, 3 amount, 4 LDef as the text 'True' or 'False'.
const QString ItemColumns = "SELECT ACCTID AS AccTID, SNO, ExpName AS Expression, Amount,"
                            " CASE WHEN LDef = 1 THEN 'True' ELSE 'False' END AS LDef FROM SubAccounts";

// The number an id text starts with; 0 for none.
qint64 LeadingNumber(const QString& text) {
    // At most 15 digits after leading blanks, which stays within qint64. For example "12
    // X-RAY" gives 12 and "abc" gives 0.
    static const QRegularExpression leading("^\\s*(\\d{1,15})");
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

} // namespace

const QStringList SubAccountCatalogue::TitleItems{"1     X-RAY LIST", "2     Special Diagnostics",
                                                  "3     General Expenses"};

// For example "3     General Expenses" gives 3, GeneralExpenses.
int SubAccountCatalogue::TitleOf(const QString& item) {
    return static_cast<int>(LeadingNumber(item));
}

SubAccountCatalogue::SubAccountCatalogue(Session& session)
    : session_(session) {}

BoundQuery SubAccountCatalogue::ItemList(int title, const QString& search) {
    BoundQuery query{ItemColumns + " WHERE ACCTID = ?", {title}};
    // A blank or all-space search adds no filter. The LIKE uses '!' as its escape character, so
    // the pattern must escape with '!'.
    if (!search.trimmed().isEmpty()) {
        query.sql += " AND ExpName LIKE ? ESCAPE '!'";
        query.values << ContainsPattern(search.trimmed());
    }
    query.sql += " ORDER BY SNO";
    return query;
}

std::vector<SubAccountItem> SubAccountCatalogue::read(const BoundQuery& list) {
    Rows rows = session_.Run(list.sql, list.values);
    std::vector<SubAccountItem> result;
    while (rows.next())
        result.push_back({rows.value(0).toInt(), rows.value(1).toLongLong(), rows.value(2).toString(),
                          Money::fromSql(rows.value(3)), rows.value(4).toString() == "True"});
    return result;
}

std::vector<SubAccountItem> SubAccountCatalogue::items(int title, const QString& search) {
    return read(ItemList(title, search));
}

std::vector<SubAccountItem> SubAccountCatalogue::defaultCharges() {
    // Only title 3 items marked LDef = 1 whose amount is above zero.
    return read(
        {ItemColumns + " WHERE ACCTID = ? AND LDef = 1 AND Amount > 0 ORDER BY SNO", {GeneralExpenses}});
}

Outcome<NoField, BoundQuery> SubAccountCatalogue::report(int title) {
    using Result = Outcome<NoField, BoundQuery>;
    // Refused before any query is built.
    if (!session_.values().currentRights.has(ReportRight))
        return Result::NotPermitted();
    return Result::Done(
        {"SELECT ACCTID AS AccTID, SNO, ExpName, Amount FROM SubAccounts WHERE ACCTID = ? ORDER BY SNO",
         {title}});
}

SubAccountControls SubAccountCatalogue::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    return {
        .save = rights.has(SaveRight), .remove = rights.has(DeleteRight), .report = rights.has(ReportRight)};
}

qint64 SubAccountCatalogue::clear(int title) {
    // With nothing being edited, the next save inserts.
    editing_.reset();
    // This number is only shown. save draws its own with DrawNumber when it inserts.
    return NextNumberWhere(session_, "SubAccounts", "SNO", "ACCTID = ?", {title});
}

std::optional<SubAccountEntry> SubAccountCatalogue::edit(int title, qint64 sno) {
    // Without the edit right, or when the row is missing, editing_ keeps its earlier value.
    if (!session_.values().currentRights.has(EditRight))
        return std::nullopt;
    QSqlQuery row = session_.Execute(
        "SELECT SubAccounts.SNO, ExpName, Amount, LDef, Acctitles.account_title FROM SubAccounts"
        " LEFT JOIN Acctitles ON Acctitles.AccTID = SubAccounts.ACCTID"
        " WHERE SubAccounts.ACCTID = ? AND SubAccounts.SNO = ?",
        {title, sno});
    if (!row.next())
        return std::nullopt;
    // Set only once the row is found.
    editing_ = {title, sno};
    // The account title's name as Acctitles has it, else as the title list shows it.
    QString titleName = row.value(4).toString().trimmed();
    if (titleName.isEmpty() && title >= 1 && title <= TitleItems.size())
        titleName = TitleItems.at(title - 1).mid(QString::number(title).size()).trimmed();
    return SubAccountEntry{title, QString::number(sno) + "     " + titleName, row.value(1).toString(),
                           Money::fromSql(row.value(2)).toTypedString(), row.value(3).toInt() == 1};
}

Outcome<SubAccountCatalogue::Field, qint64> SubAccountCatalogue::save(const SubAccountEntry& entry) {
    using Result = Outcome<Field, qint64>;
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    // TitleOf gives 0 when the title text does not start with a number.
    if (entry.title <= 0)
        return Result::Stop("Accounts", "Account head is not available. Please enter correct account head.",
                            Field::Title);
    const QString name = entry.name.trimmed();
    if (name.isEmpty())
        return Result::Stop("Account Name", "Enter the name please", Field::Name);
    const std::optional<Money> amount = Money::parse(entry.charges.trimmed());
    // Rejects text that does not parse, zero (the cleared form's "0"), negatives, and anything
    // above 999,999,999.
    if (!amount || *amount <= Money() || *amount > LargestCharge)
        return Result::Stop("Amount", "Enter the Box please", Field::Charges);

    const int title = entry.title;
    // An edited item of another title is ignored, so switching the title and then saving inserts a
    // new item.
    const bool changing = editing_ && editing_->first == title;
    qint64 sno = changing ? editing_->second : 0;
    // Same order as the first three placeholders of both the UPDATE and the INSERT; title and
    // number are appended after them.
    const QVariantList values{name, amount->toSql(), entry.loadByDefault ? 1 : 0};
    RunSave(session_, [&] {
        // No row changed means the item is gone, so the code falls through to an insert under a
        // new number.
        if (changing && session_.Execute("UPDATE SubAccounts SET ExpName = ?, Amount = ?, LDef = ? WHERE "
                                         "ACCTID = ? AND SNO = ?",
                                         values + QVariantList{title, sno})
                                .numRowsAffected() > 0)
            return;
        // A new item, or one deleted meanwhile at another desk: the next number of its title.
        sno = DrawNumber(session_, "SubAccounts", "SNO", "ACCTID = ?", {title});
        session_.Execute(
            "INSERT INTO SubAccounts (ExpName, Amount, LDef, ACCTID, SNO) VALUES (?, ?, ?, ?, ?)",
            values + QVariantList{title, sno});
    });
    // The saved item becomes the edited one, so a second save updates it rather than inserting a
    // copy.
    editing_ = {title, sno};
    return Result::Done(sno);
}

bool SubAccountCatalogue::inUse(int title, qint64 sno) {
    const QVariantList item{title, sno};
    // Posted charges: OPD default charges and special diagnostics under their title, general charges
    // under their own account head.
    const QString generalCharges = title == GeneralExpenses ? " OR LOC = 17" : "";
    return QueryHasRows(session_,
                        "SELECT 1 FROM PAccount WHERE SNO2 = ? AND ((LOC IN (4, 7) AND ActNo = ?)" +
                            generalCharges + ")",
                        {sno, title}) ||
           QueryHasRows(session_, "SELECT 1 FROM TempAcc WHERE ActNO = ? AND SNO2 = ?", item) ||
           QueryHasRows(session_, "SELECT 1 FROM TempExtraLabAcc WHERE ACTNo = ? AND ID = ?", item) ||
           (title == GeneralExpenses &&
            QueryHasRows(session_, "SELECT 1 FROM TempOPDExp WHERE Code = ?", {QString::number(sno)}));
}

Outcome<SubAccountCatalogue::Field> SubAccountCatalogue::remove(int title, const QString& idText,
                                                                const Ask& ask) {
    using Result = Outcome<Field>;
    if (!session_.values().currentRights.has(DeleteRight))
        return Result::Stop("User Rights", "You do not have the rights to Delete from this Section.");
    // The text "5     Special Diagnostics" gives 5; text with no leading number gives 0.
    const qint64 sno = LeadingNumber(idText);
    if (CountRecords(session_, "SubAccounts", "ACCTID = ? AND SNO = ?", {title, sno}) == 0)
        return Result::Stop("Head", "Enter a valid Head  please", Field::Name);
    // ConfirmedDelete receives the in-use check, the refusal to return when the item is in use,
    // and the delete itself.
    const Result outcome = ConfirmedDelete(
        session_, ask, [&] { return inUse(title, sno); },
        Result::Stop("Head", "This Head Can not be deleted. Some records are attached to the Exp Head."),
        [&] {
            session_.Execute("DELETE FROM SubAccounts WHERE ACCTID = ? AND SNO = ?", {title, sno});
        },
        "do you want to delete the selected  Head?");
    // Forgotten only when the edited item is the one deleted, so another edited item stays
    // editable.
    if (outcome.done() && editing_ == std::pair{title, sno})
        editing_.reset();
    return outcome;
}

} // namespace medvale::accounts
