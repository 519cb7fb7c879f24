/*
 * Holds the rules behind the Users tab, all worked through the session: the stored list filter,
 * the grid's query, saving a user along with its rights rows, and the delete checks. Each change
 * first requires an administrator sign-in and returns an Outcome that is either done or carries a
 * titled refusal. Deleting is checked twice, once for the screen before it asks for confirmation
 * and again inside remove's RunSave block, where the rights rows go before the user row.
 */
#include "admin/UserAccounts.h"

#include "admin/AdministratorPassword.h"
#include "admin/RightsEditor.h"
#include "core/Passwords.h"
#include "core/QueryHelpers.h"
#include "core/Settings.h"
#include "core/Transaction.h"

namespace medvale::admin {

namespace {

// Shared refusal text for every table except AccTransactions, which has its own message.
const QString RecordsAttached = "The User has some records attached. Cannot delete it.";

// The tables whose rows name the user who wrote them, in the order they are checked. After the
// tables of older databases come the documents this program writes with the user's number.
const std::vector<std::pair<QString, QString>>& UserRecordTables() {
    // Order matters: checkDeletable stops at the first table that has a row with the user's UID,
    // so a user with both account transactions and payroll rows gets the AccTransactions message.
    static const std::vector<std::pair<QString, QString>> tables = {
        {"AccTransactions", "The User has some records in Account Transactions. Cannot delete it."},
        {"Advance", RecordsAttached},
        {"Payroll", RecordsAttached},
        {"InvM", RecordsAttached},
        {"InvR", RecordsAttached},
        {"IssRM", RecordsAttached},
        {"IssueM", RecordsAttached},
        {"PAccount", RecordsAttached},
        {"AccSessions", RecordsAttached},
        {"PurchM", RecordsAttached},
        {"PRetM", RecordsAttached},
        {"Lab", RecordsAttached},
        {"SuppAcc", RecordsAttached},
        {"Exp", RecordsAttached},
    };
    return tables;
}

// Trims the text and falls back when nothing remains, so "  " gives the fallback and " x " gives
// "x".
QString OrDefault(const QString& text, const char* fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString(fallback) : trimmed;
}

} // namespace

UserFilter UserAccounts::filter() {
    const Settings settings(session_);
    // Writes ActiveOnly only when the cell is Null, so on a first run a default is stored before
    // it is read.
    settings.writeWhenNull(cells::UserListFilter, static_cast<int>(UserFilter::ActiveOnly));
    const int stored = settings.number(cells::UserListFilter);
    // Only the NonActiveOnly and ShowAll numbers are taken as stored; any other number, such as 0
    // or 7, reads as ActiveOnly.
    if (stored == static_cast<int>(UserFilter::NonActiveOnly) ||
        stored == static_cast<int>(UserFilter::ShowAll))
        return static_cast<UserFilter>(stored);
    return UserFilter::ActiveOnly;
}

Outcome<> UserAccounts::setFilter(UserFilter filter) {
    // Refused before anything is written when the session is not an administrator's.
    if (!SignedInAsAdministrator(session_))
        return AdministratorOnly();
    Settings(session_).write(cells::UserListFilter, static_cast<int>(filter));
    return Outcome<>::Done();
}

// Builds the grid's SELECT; for example NonActiveOnly gives "... FROM Users WHERE Act = 0 ORDER BY
// UID". The CASE shows "No" only for Act = 0, so any other value, NULL included, shows "Yes".
QString UserAccounts::GridQuery(UserFilter filter) {
    // ShowAll leaves the WHERE clause empty and lists every user.
    QString where;
    if (filter == UserFilter::ActiveOnly)
        where = " WHERE Act = 1";
    else if (filter == UserFilter::NonActiveOnly)
        where = " WHERE Act = 0";
    // Quoted names keep the grid's headings the same on both backends.
    return "SELECT UID AS \"UID\", Name AS \"Name\", Address AS \"Address\", Contact AS \"Contact\","
           " CASE WHEN Act = 0 THEN 'No' ELSE 'Yes' END AS \"isActive\" FROM Users" +
           where + " ORDER BY UID";
}

qint64 UserAccounts::proposedNumber() {
    // NextNumber's guess only; the insert in save takes its number from RETURNING UID, not from
    // this value.
    return NextNumber(session_, "Users", "UID");
}

Outcome<UserAccounts::Field, qint64> UserAccounts::save(const UserForm& form) {
    using Result = Outcome<Field, qint64>;
    // Both the administrator check and the name check refuse before any hashing or database write.
    if (!SignedInAsAdministrator(session_))
        return AdministratorOnly<Field, qint64>();
    if (form.name.trimmed().isEmpty())
        return Result::Stop("Name", "Enter User Name please.", Field::Name);
    // Blank address and contact fields are stored as these fallbacks, never as empty text.
    const QString address = OrDefault(form.address, "ABC");
    const QString contact = OrDefault(form.contact, "00");
    const int active = form.active ? 1 : 0;
    // Hashed before the transaction, which then holds the write lock only briefly. An existing user
    // keeps the stored password when the field is left blank.
    const bool keepPassword = form.userId && form.password.isEmpty();
    // The hash is computed even when the password is kept; the update path then leaves it unused.
    const QString hash = HashPassword(form.password);
    qint64 userId = -1;
    RunSave(session_, [&] {
        // Existence is checked inside the block: an edited user whose row is gone is inserted
        // afresh with a new number, and the typed password's hash is stored even when the field is
        // blank.
        const bool exists = form.userId && RecordExists(session_, "Users", "UID", "UID = ?", {*form.userId});
        if (exists) {
            userId = *form.userId;
            session_.Execute("UPDATE Users SET Name = ?, Address = ?, Contact = ?, Act = ? WHERE UID = ?",
                             {form.name.trimmed(), address, contact, active, userId});
            if (!keepPassword)
                session_.Execute("UPDATE Users SET PW = ? WHERE UID = ?", {hash, userId});
        } else {
            // RETURNING UID hands back the database-assigned number, read from the single result
            // row.
            QSqlQuery inserted =
                session_.Execute("INSERT INTO Users (Name, Address, Contact, PW, Act, SeePat) VALUES (?, ?, "
                                 "?, ?, ?, ?) RETURNING UID",
                                 {form.name.trimmed(), address, contact, hash, active, NoPatients});
            inserted.next();
            userId = inserted.value(0).toLongLong();
        }
        // Runs on both paths, so an updated user also gets any of its section rows that are
        // missing.
        RightsEditor::EnsureSectionRows(session_, userId);
    });
    return Result::Done(userId);
}

Outcome<> UserAccounts::checkDeletable(qint64 userId) {
    if (!SignedInAsAdministrator(session_))
        return AdministratorOnly();
    for (const auto& [table, message] : UserRecordTables())
        if (RecordExists(session_, table, "UID", "UID = ?", {userId}))
            return Outcome<>::Stop("Delete", message);
    return Outcome<>::Done();
}

Outcome<> UserAccounts::remove(qint64 userId) {
    Outcome<> outcome;
    RunSave(session_, [&] {
        // Checked again inside the block so rows written after the screen's earlier check still
        // stop the delete; a refusal returns with nothing deleted.
        outcome = checkDeletable(userId);
        if (!outcome.done())
            return;
        // Rights rows go first, so no UsrRight row is left naming a removed user.
        session_.Execute("DELETE FROM UsrRight WHERE UID = ?", {userId});
        session_.Execute("DELETE FROM Users WHERE UID = ?", {userId});
    });
    return outcome;
}

} // namespace medvale::admin
