#pragma once

#include "core/Money.h"
#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::accounts {

// One row of Exp: the head's number and name are copied into it when it is saved.
struct Expense {
    qint64 sno = 0;
    QDate date;
    qint64 head = 0;
    QString headName;
    QString details;
    Money amount;
    qint64 userId = 0;
};

// What the entry frame holds when "&Save" is pressed.
struct ExpenseEntry {
    QDate date;
    // The chosen head's number; none while "Exp. Head:" is blank.
    std::optional<qint64> head;
    QString details;
    // As typed: a whole number.
    QString amount;
};

// Expenses in number order with the total of their amounts.
struct ExpenseList {
    std::vector<Expense> rows;
    Money total;
};

// The search criteria; a part that is not set does not narrow the list.
struct ExpenseCriteria {
    struct Dates {
        QDate from;
        QDate to;
    };
    std::optional<Dates> dates;
    std::optional<qint64> head;
    std::optional<qint64> user;
};

// What rptExp shows: its query (columns SNO, Dated, HD, Name, Details, Amount, UID) with the bound
// values, and the three lines of its report header.
struct ExpenseReport {
    QString sql;
    QVariantList values;
    QString dateLine;
    QString headLine;
    QString userLine;
    // The sum of the listed amounts, shown under the list.
    Money total;
};

struct ExpenseHead {
    qint64 number = 0;
    QString name;
};

// What the expense screen may enable: saving a new expense or head, changing a saved one, deleting
// an expense, and the list and report of the search.
struct ExpenseControls {
    bool save = false;
    bool edit = false;
    bool remove = false;
    bool list = false;
};

// The clinic's running expenses under expense heads (frmExp): entry, listing, search, the report's
// data, and the list of expense heads.
class ExpenseBook {
public:
    // "Exp. Head:" and the criteria's head list: number and name in number order.
    static const QString HeadListSql;
    // The criteria's user list: the users who saved an expense, number and name in number order.
    static const QString UserListSql;
    // Expense head numbers run from 1 to this.
    static constexpr qint64 HighestHead = 999;
    // The largest amount an expense takes, in whole units.
    static constexpr qint64 LargestAmount = 9'999'999'999;

    // The fields of an expense a refusal of save() names.
    enum class EntryField { Head, Details, Amount, Date };
    // The cells of a head row a refusal of saveHead() names.
    enum class HeadField { Number, Name };

    explicit ExpenseBook(Session& session);

    // "&Clear": a new expense follows; returns the number it would get, a proposal only.
    qint64 clear();
    // The number of the expense the entry holds (saved or loaded for editing), none for a new one.
    std::optional<qint64> current() const { return current_; }
    ExpenseControls controls() const;

    // The expenses dated on or after `from`.
    ExpenseList since(const QDate& from);
    // "&Edit": loads an expense for editing; needs S1.REDT.
    Outcome<NoField, Expense> edit(qint64 sno);
    // "&Save" (S1.RSav), one transaction. The entry's expense is changed when there is one; otherwise
    // a new expense gets the next number drawn inside the save, which current() gives afterwards.
    // A refusal names the field to fix.
    Outcome<EntryField> save(const ExpenseEntry& entry);
    // "&Delete" (S1.Rdlt): removes the entry's expense after the user confirms it.
    Outcome<> remove(const Ask& ask);

    // "Show &List" (S1.RRPt).
    Outcome<NoField, ExpenseList> search(const ExpenseCriteria& criteria);
    // "Report" (S1.RRPt).
    Outcome<NoField, ExpenseReport> report(const ExpenseCriteria& criteria);

    std::vector<ExpenseHead> heads();
    // A row of the head grid as it is left: a new head (`previous` none, S1.RSav) or a change of the
    // head numbered `previous` (S1.REDT). The number is 1 to 999 and no other head's; the name is not
    // blank. A refusal names the cell to fix.
    Outcome<HeadField> saveHead(std::optional<qint64> previous, const QString& numberText,
                                const QString& name);

private:
    std::optional<Money> typedAmount(const QString& text);
    QString listSql(const ExpenseCriteria& criteria, QVariantList& values) const;
    // " WHERE ..." of the criteria, its values appended to `values`.
    QString criteriaSql(const ExpenseCriteria& criteria, QVariantList& values) const;
    ExpenseList read(const QString& sql, const QVariantList& values);
    QString itemText(const QString& table, const QString& idField, const QString& nameField, qint64 id);

    Session& session_;
    std::optional<qint64> current_;
};

} // namespace medvale::accounts
