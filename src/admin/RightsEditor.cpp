/*
 * Loads and saves one user's rights, stored as one UsrRight row per section with a column per
 * flag. Both load and save first make sure all SectionCount rows exist, inside one RunSave.
 */
#include "admin/RightsEditor.h"

#include "admin/AdministratorPassword.h"
#include "admin/RightsLayout.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::admin {

// INSERT with WHERE NOT EXISTS adds only the missing rows, so calling it again makes no
// duplicates.
void RightsEditor::EnsureSectionRows(Session& session, qint64 userId) {
    for (int section = 1; section <= SectionCount; ++section)
        session.Execute("INSERT INTO UsrRight (UID, Sect) SELECT ?, ? WHERE NOT EXISTS "
                        "(SELECT 1 FROM UsrRight WHERE UID = ? AND Sect = ?)",
                        {userId, section, userId, section});
}

UserRightsForm RightsEditor::load(qint64 userId) {
    UserRightsForm form;
    RunSave(session_, [&] {
        EnsureSectionRows(session_, userId);
        form.rights = UserRights(session_, userId);
        form.seePatient = LookupValue(session_, "Users", "SeePat", "UID = ?", {userId}).toString();
    });
    return form;
}

Outcome<> RightsEditor::save(qint64 userId, const UserRightsForm& form) {
    if (!SignedInAsAdministrator(session_))
        return AdministratorOnly();
    RunSave(session_, [&] {
        EnsureSectionRows(session_, userId);
        const std::vector<Right> editable = EditableRights();
        for (int section = 1; section <= SectionCount; ++section) {
            QStringList assignments;
            QVariantList values;
            for (const Right& right : editable) {
                if (right.section != section)
                    continue;
                // One assignment per shown flag of the section: section 12 (tab 7-Other) gives
                // ten, while a hidden section gives none and is skipped below.
                assignments << FlagColumn(right.flag) + " = ?";
                values << (form.rights.has(right) ? 1 : 0);
            }
            if (assignments.isEmpty())
                continue;
            // The user and section are appended last to match the two placeholders of the WHERE
            // clause.
            values << userId << section;
            session_.Execute("UPDATE UsrRight SET " + assignments.join(", ") + " WHERE UID = ? AND Sect = ?",
                             values);
        }
        session_.Execute("UPDATE Users SET SeePat = ? WHERE UID = ?", {form.seePatient, userId});
    });
    return Outcome<>::Done();
}

// Granting sets only Rvw and leaves the details as they were; revoking clears the details too.
void RightsEditor::SetSection(RightsMatrix& rights, int section, bool granted) {
    rights.set(S(section, Flag::Rvw), granted);
    if (granted)
        return;
    for (const RightsTab& tab : RightsTabs())
        if (tab.section == section)
            for (const auto& detail : tab.details)
                rights.set(S(section, detail.first), false);
}

} // namespace medvale::admin
