#include "accounts/ExpenseBook.h"

#include "accounts/WholeNumber.h"
#include "core/ListItemText.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::accounts {

namespace {

const Right SaveRight = S(1, Flag::RSav);
const Right EditRight = S(1, Flag::REDT);
const Right DeleteRight = S(1, Flag::Rdlt);
const Right ListRight = S(1, Flag::RRPt);

const QString Title = "Exp";
const QString HeadTitle = "Expense Head";

const QString Columns = "SELECT SNO, Dat AS Dated, EHd AS HD, HName AS Name, Details, Amount, UID FROM Exp";

std::optional<QString> HeadName(Session& session, qint64 head) {
    QSqlQuery query = session.Execute("SELECT HName FROM ExpHead WHERE EHd = ?", {head});
    return query.next() ? std::optional(query.value(0).toString()) : std::nullopt;
}

} // namespace

const QString ExpenseBook::HeadListSql = "SELECT EHd, HName FROM ExpHead ORDER BY EHd";
// One indexed probe of the expenses per user, however many expenses there are.
const QString ExpenseBook::UserListSql = "SELECT UID, Name FROM Users WHERE EXISTS"
                                         " (SELECT 1 FROM Exp WHERE Exp.UID = Users.UID) ORDER BY UID";

ExpenseBook::ExpenseBook(Session& session)
    : session_(session) {}

ExpenseControls ExpenseBook::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    return {.save = rights.has(SaveRight),
            .edit = rights.has(EditRight),
            .remove = rights.has(DeleteRight),
            .list = rights.has(ListRight)};
}

qint64 ExpenseBook::clear() {
    current_.reset();
    return NextNumber(session_, "Exp", "SNO");
}

ExpenseList ExpenseBook::since(const QDate& from) {
    return read(Columns + " WHERE Dat >= ? ORDER BY SNO", {from});
}

Outcome<NoField, Expense> ExpenseBook::edit(qint64 sno) {
    using Result = Outcome<NoField, Expense>;
    if (!session_.values().currentRights.has(EditRight))
        return Result::NotPermitted();
    const ExpenseList found = read(Columns + " WHERE SNO = ?", {sno});
    if (found.rows.empty())
        return Result::Stop(Title,
                            QString("Expense %1 is no longer there: it was deleted meanwhile.").arg(sno));
    current_ = sno;
    return Result::Done(found.rows.front());
}

Outcome<ExpenseBook::EntryField> ExpenseBook::save(const ExpenseEntry& entry) {
    using Result = Outcome<EntryField>;
    if (!session_.values().currentRights.has(SaveRight))
        return Result::NotPermitted();
    const Result noHead = Result::Stop(Title, "Enter expense head Please", EntryField::Head);
    if (!entry.head)
        return noHead;
    if (entry.details.trimmed().isEmpty())
        return Result::Stop(Title, "Enter Details Please", EntryField::Details);
    if (entry.amount.trimmed().isEmpty())
        return Result::Stop(Title, "Enter Amount Please", EntryField::Amount);
    const std::optional<Money> amount = typedAmount(entry.amount);
    if (!amount)
        return Result::Stop(Title,
                            QString("Enter the amount as a whole number up to %1 Please").arg(LargestAmount),
                            EntryField::Amount);
    if (!entry.date.isValid())
        return Result::Stop(Title, "Enter a valid date Please", EntryField::Date);

    bool headFound = true;
    qint64 sno = 0;
    RunSave(session_, [&] {
        const std::optional<QString> headName = HeadName(session_, *entry.head);
        headFound = headName.has_value();
        if (!headFound)
            return;
        const QVariantList values{entry.date,    *entry.head,     *headName,
                                  entry.details, amount->toSql(), session_.values().currentUserId};
        if (current_ &&
            session_.Execute("UPDATE Exp SET Dat = ?, EHd = ?, HName = ?, Details = ?, Amount = ?,"
                             " UID = ? WHERE SNO = ?",
                             QVariantList(values) << *current_)
                    .numRowsAffected() > 0) {
            sno = *current_;
            return;
        }
        // A new expense, or the entry's expense deleted meanwhile on another workstation.
        sno = DrawNumber(session_, "Exp", "SNO");
        session_.Execute("INSERT INTO Exp (SNO, Dat, EHd, HName, Details, Amount, UID)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?)",
                         QVariantList{sno} << values);
    });
    if (!headFound)
        return noHead;
    current_ = sno;
    return {};
}

// A whole number as typed; or, for an expense loaded with cents (entered before amounts were whole),
// its stored amount unchanged, so the rest of it can still be corrected.
std::optional<Money> ExpenseBook::typedAmount(const QString& text) {
    if (const std::optional<qint64> whole = WholeNumber(text, LargestAmount))
        return Money::fromWhole(*whole);
    const std::optional<Money> typed = Money::parse(text.trimmed());
    if (!typed || !current_)
        return std::nullopt;
    QSqlQuery stored = session_.Execute("SELECT Amount FROM Exp WHERE SNO = ?", {*current_});
    if (stored.next() && Money::fromSql(stored.value(0)) == *typed)
        return typed;
    return std::nullopt;
}

Outcome<> ExpenseBook::remove(const Ask& ask) {
    if (!session_.values().currentRights.has(DeleteRight))
        return Outcome<>::NotPermitted();
    if (!current_ || CountRecords(session_, "Exp", "SNO = ?", {*current_}) == 0)
        return Outcome<>::Stop(Title, "Double Click the Entry to edit or Delete.");
    if (!ask(Title, "Are you sure to delete this record?"))
        return Outcome<>::Declined();
    RunSave(session_, [&] { session_.Execute("DELETE FROM Exp WHERE SNO = ?", {*current_}); });
    current_.reset();
    return {};
}

Outcome<NoField, ExpenseList> ExpenseBook::search(const ExpenseCriteria& criteria) {
    if (!session_.values().currentRights.has(ListRight))
        return Outcome<NoField, ExpenseList>::NotPermitted();
    QVariantList values;
    const QString sql = listSql(criteria, values);
    return Outcome<NoField, ExpenseList>::Done(read(sql, values));
}

Outcome<NoField, ExpenseReport> ExpenseBook::report(const ExpenseCriteria& criteria) {
    if (!session_.values().currentRights.has(ListRight))
        return Outcome<NoField, ExpenseReport>::NotPermitted();
    ExpenseReport report;
    // The user's name where the user is known, else the number the expense was saved under.
    report.sql =
        "SELECT e.SNO, e.Dated, e.HD, e.Name, e.Details, e.Amount, COALESCE(u.Name, CAST(e.UID AS TEXT))"
        " FROM (" +
        listSql(criteria, report.values) + ") e LEFT JOIN Users u ON u.UID = e.UID ORDER BY e.SNO";
    QVariantList totalValues;
    QSqlQuery total =
        session_.Execute("SELECT SUM(Amount) FROM Exp" + criteriaSql(criteria, totalValues), totalValues);
    report.total = total.next() ? Money::fromSql(total.value(0)) : Money();
    const auto& dates = criteria.dates;
    report.dateLine = "Date  : " + (dates ? "From : " + dates->from.toString("dd/MM/yyyy") +
                                                "   To : " + dates->to.toString("dd/MM/yyyy")
                                          : QString("All"));
    report.headLine = "Exp. Head  : " +
                      (criteria.head ? itemText("ExpHead", "EHd", "HName", *criteria.head) : QString("All"));
    report.userLine =
        "User Name : " + (criteria.user ? itemText("Users", "UID", "Name", *criteria.user) : QString("All"));
    return Outcome<NoField, ExpenseReport>::Done(std::move(report));
}

std::vector<ExpenseHead> ExpenseBook::heads() {
    std::vector<ExpenseHead> heads;
    QSqlQuery query = session_.Execute(HeadListSql);
    while (query.next())
        heads.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    return heads;
}

Outcome<ExpenseBook::HeadField> ExpenseBook::saveHead(std::optional<qint64> previous,
                                                      const QString& numberText, const QString& name) {
    using Result = Outcome<HeadField>;
    if (!session_.values().currentRights.has(previous ? EditRight : SaveRight))
        return Result::NotPermitted();
    const std::optional<qint64> number = WholeNumber(numberText, HighestHead);
    if (!number || *number < 1)
        return Result::Stop(HeadTitle, QString("Enter a head number from 1 to %1 Please").arg(HighestHead),
                            HeadField::Number);
    if (name.trimmed().isEmpty())
        return Result::Stop(HeadTitle, "Enter head name Please", HeadField::Name);

    std::optional<Result> refusal;
    RunSave(session_, [&] {
        refusal.reset();
        if (number != previous) {
            if (const std::optional<QString> owner = HeadName(session_, *number)) {
                refusal = Result::Stop(
                    HeadTitle, QString("Head number %1 is already used by %2.").arg(*number).arg(*owner),
                    HeadField::Number);
                return;
            }
            // Expenses keep their head's number: renumbering their head would move them to another.
            if (previous && RecordExists(session_, "Exp", "SNO", "EHd = ?", {*previous})) {
                refusal =
                    Result::Stop(HeadTitle,
                                 QString("Expenses are saved under head %1, so its number cannot be changed.")
                                     .arg(*previous),
                                 HeadField::Number);
                return;
            }
        }
        if (previous && session_.Execute("UPDATE ExpHead SET EHd = ?, HName = ? WHERE EHd = ?",
                                         {*number, name.trimmed(), *previous})
                                .numRowsAffected() > 0)
            return;
        session_.Execute("INSERT INTO ExpHead (EHd, HName) VALUES (?, ?)", {*number, name.trimmed()});
    });
    return refusal.value_or(Result::Done());
}

QString ExpenseBook::listSql(const ExpenseCriteria& criteria, QVariantList& values) const {
    return Columns + criteriaSql(criteria, values) + " ORDER BY SNO";
}

QString ExpenseBook::criteriaSql(const ExpenseCriteria& criteria, QVariantList& values) const {
    QString sql = " WHERE 1 = 1";
    if (criteria.dates) {
        sql += " AND Dat >= ? AND Dat <= ?";
        values << criteria.dates->from << criteria.dates->to;
    }
    if (criteria.head) {
        sql += " AND EHd = ?";
        values << *criteria.head;
    }
    if (criteria.user) {
        sql += " AND UID = ?";
        values << *criteria.user;
    }
    return sql;
}

ExpenseList ExpenseBook::read(const QString& sql, const QVariantList& values) {
    ExpenseList list;
    QSqlQuery query = session_.Execute(sql, values);
    while (query.next()) {
        Expense row{query.value(0).toLongLong(), query.value(1).toDate(),   query.value(2).toLongLong(),
                    query.value(3).toString(),   query.value(4).toString(), Money::fromSql(query.value(5)),
                    query.value(6).toLongLong()};
        list.total += row.amount;
        list.rows.push_back(std::move(row));
    }
    return list;
}

// The text of a list item: the number and the name joined as the lists join them; the number alone
// when no row has it.
QString ExpenseBook::itemText(const QString& table, const QString& idField, const QString& nameField,
                              qint64 id) {
    QSqlQuery query =
        session_.Execute("SELECT " + nameField + " FROM " + table + " WHERE " + idField + " = ?", {id});
    return query.next() ? ListItemText({QString::number(id), query.value(0).toString()})
                        : QString::number(id);
}

} // namespace medvale::accounts
