#pragma once

#include "accounts/SupplierAccounts.h"
#include "core/Money.h"
#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <set>
#include <vector>

class QSqlQuery;

namespace medvale::accounts {

// One line of a supplier ledger entry as the grid shows it.
struct SupplierLedgerLine {
    std::optional<qint64> sid;
    QString name;
    QString details;
    // The supplier's balance before this line ("Prev.Bal").
    Money previousBalance;
    // "Paid" (Credit) and "Received" (debit); none while the cell is blank.
    std::optional<Money> paid;
    std::optional<Money> received;
    // The balance after this line; none until the line is completed by Enter in "Received". Only
    // completed lines are saved.
    std::optional<Money> balance;
    // The stored line's LOC when an entry was loaded; 0 for a line added to a loaded entry.
    std::optional<int> loc;
};

// What the Paid and Received columns total over the completed lines.
struct SupplierLedgerTotals {
    Money paid;
    Money received;
};

// What PartyDetail shows: its query (columns dat, Details, BillTot, Credit, Balance, Debit, Entry,
// Ret) with the bound values, and its labels.
struct SupplierLedgerReport {
    QString sql;
    QVariantList values;
    QString openingLine;
    QString supplierLine;
    QString balanceLine;
};

// The buttons the screen may enable.
struct SupplierLedgerControls {
    bool save = false;
};

// frmSuppAcc, "Supplier Accounts": payments to and receipts from suppliers, typed as numbered entries
// of one or more lines. Lines being typed are kept in the work table TempSupp of this user and
// workstation; "&Save" writes the completed lines as SuppAcc rows of the entry and recomputes the
// balance of every supplier the entry touches, all in one transaction. Every action needs S7.RL.
class SupplierLedgerEntry {
public:
    // A cleared entry has this many lines; completing the last line adds one.
    static constexpr int ClearedLineCount = 100;
    // The largest amount a line takes, in whole units.
    static constexpr qint64 LargestAmount = 9'999'999'999;

    // The cells a refusal names.
    enum class Field { Supplier, Details, Paid, Received, EntryNo };

    explicit SupplierLedgerEntry(Session& session);

    // Opening and "&Clear": empties the lines and the work rows, draws a new record token and
    // returns the proposed entry number (the number is drawn again when the entry is saved).
    Outcome<NoField, qint64> clear();

    const std::vector<SupplierLedgerLine>& lines() const { return lines_; }
    qint64 entryNumber() const { return entry_; }
    bool loaded() const { return loaded_; }
    const QDate& date() const { return date_; }
    void setDate(const QDate& date) { date_ = date; }
    SupplierLedgerControls controls() const;
    SupplierLedgerTotals totals() const;

    // A supplier code typed into a line's "SID" (index from 0) and left with Enter: true when the line
    // took the supplier; false for a blank or unknown code, which blanks the name. A code another
    // line of this entry holds is refused ("Double").
    Outcome<Field, bool> typeSupplier(int line, const QString& code);
    // The F1 search panel's suppliers whose name starts with `name`.
    Outcome<NoField, std::vector<SupplierRecord>> findSuppliers(const QString& name);
    // A supplier chosen in the search panel.
    Outcome<Field> chooseSupplier(int line, qint64 sid);
    void setDetails(int line, const QString& details);
    // A whole amount typed into "Paid" or "Received"; blank empties the cell.
    Outcome<Field> setAmount(int line, Field column, const QString& text);
    // Enter in "Received": completes the line and recomputes the lines from the first to the first
    // without a supplier. Refused when neither amount is given. Returns the line the cursor goes to.
    Outcome<Field, int> completeLine(int line);

    // Enter in "Entry No.:", "<<Prev" and "Next >>": loads a stored entry.
    Outcome<Field> load(qint64 entry);
    Outcome<Field> previous();
    Outcome<Field> next();

    // "&Save": S7.RSav for a new entry, S7.REDT for a loaded one; asks first.
    Outcome<Field> save(const Ask& ask);

    // "&Report": the ledger of the supplier on the line.
    Outcome<NoField, SupplierLedgerReport> report(int line);

private:
    bool permitted() const;
    bool isDuplicate(int line, qint64 sid);
    void takeSupplier(int line, const SupplierRecord& supplier);
    void keepLine(int line);
    void clearLines();
    void readEntry(qint64 entry, QSqlQuery& rows);
    std::set<qint64> storedSuppliers(qint64 entry);
    void writeLines(qint64 entry, const std::vector<int>& completed);

    Session& session_;
    SupplierAccounts suppliers_;
    std::vector<SupplierLedgerLine> lines_;
    qint64 entry_ = 0;
    QDate date_;
    QString token_;
    bool loaded_ = false;
    // A loaded entry this screen may write again: its own rows under one record token.
    bool changeable_ = true;
    bool saved_ = false;
};

} // namespace medvale::accounts
