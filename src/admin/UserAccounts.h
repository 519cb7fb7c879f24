#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

#include <optional>

namespace medvale::admin {

// The user list filter of the management section (DefOptions row 4).
enum class UserFilter { ActiveOnly = 1, NonActiveOnly = 2, ShowAll = 3 };

// What the "Add /Edit Users" frame holds.
struct UserForm {
    // The user being edited; nothing for a new user.
    std::optional<qint64> userId;
    QString name;
    QString address;
    QString contact;
    // As typed; blank keeps an existing user's password.
    QString password;
    bool active = true;
};

// The rules of the "Users" tab: the user list, adding, editing and deleting users.
class UserAccounts {
public:
    // The field of the tab that gets the focus after a refusal.
    enum class Field { Name };

    // "See Patient of " of a new user.
    static constexpr const char* NoPatients = "-1     None";

    explicit UserAccounts(Session& session)
        : session_(session) {}

    // The stored filter; a Null cell becomes "Active Only" first.
    UserFilter filter();
    Outcome<> setFilter(UserFilter filter);
    // The grid's query under a filter: number, name, address, contact, "Yes"/"No". Passwords are
    // never read.
    static QString GridQuery(UserFilter filter);
    // The number a new user is likely to get; the database assigns the real one on saving.
    qint64 proposedNumber();

    // Adds or updates the user and makes sure it has its twelve rights rows, in one transaction;
    // done with the user's number. Refused without a name.
    Outcome<Field, qint64> save(const UserForm& form);
    // Refused (title "Delete") when the user has records of their own.
    Outcome<> checkDeletable(qint64 userId);
    // Deletes the user and its rights rows, checking again inside the transaction.
    Outcome<> remove(qint64 userId);

private:
    Session& session_;
};

} // namespace medvale::admin
