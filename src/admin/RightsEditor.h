#pragma once

#include "core/Outcome.h"
#include "core/Rights.h"
#include "core/Session.h"

namespace medvale::admin {

// What the "User Rights" tab edits for one user.
struct UserRightsForm {
    RightsMatrix rights;
    // "See Patient of ": "0      All", or a doctor's number, six blanks and name.
    QString seePatient;
};

// The rules of the "User Rights" tab: loading and saving one user's rights section by section.
class RightsEditor {
public:
    // The users the rights are edited for, and the doctors whose patients a user may see.
    static constexpr const char* ActiveUsersQuery = "SELECT UID, Name FROM Users WHERE Act = 1 ORDER BY UID";
    static constexpr const char* DoctorsQuery =
        "SELECT DID, DName FROM Consultants WHERE Act = 1 ORDER BY DID";
    static constexpr const char* AllPatients = "0      All";

    explicit RightsEditor(Session& session)
        : session_(session) {}

    // Gives the user a row for each of the twelve sections that has none, all flags 0.
    static void EnsureSectionRows(Session& session, qint64 userId);

    // The user's rights and "See Patient of " setting; missing section rows are made first.
    UserRightsForm load(qint64 userId);
    // Writes the rights the editor shows (EditableRights) and the "See Patient of " setting in one
    // transaction; every other flag keeps its stored value.
    Outcome<> save(qint64 userId, const UserRightsForm& form);

    // Ticking a section's own box. Unticking it also unticks every detail its tab shows.
    static void SetSection(RightsMatrix& rights, int section, bool granted);

private:
    Session& session_;
};

} // namespace medvale::admin
