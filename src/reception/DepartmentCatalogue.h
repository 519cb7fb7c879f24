#pragma once

#include "core/Outcome.h"
#include "reception/CatalogueControls.h"

#include <QString>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The departments of the clinic, kept by the departments dialog (frmDepartment).
class DepartmentCatalogue {
public:
    // Every department, id and name in id order: the lists of the reception screens, the dialog's
    // grid and its report.
    static const QString ListSql;

    // The field of the dialog a refusal names.
    enum class Field { Name };

    explicit DepartmentCatalogue(Session& session);

    CatalogueControls controls() const;
    // Clear: proposes the lowest unused id from 1 for a new department.
    qint64 clear();
    // Update: the department chosen in the grid is the one a save renames.
    void pick(qint64 id);

    // Save. A new department gets the typed or proposed id, or the next free one when another desk
    // took it meanwhile; done with the id used. Typing the id of an existing department other than
    // the one picked asks before renaming it. A blank id takes the highest id + 1.
    Outcome<Field, qint64> save(const QString& idText, const QString& name, const Ask& ask);
    // Delete, refused while a consultant or a visit refers to the department.
    Outcome<> remove(qint64 id, const Ask& ask);

private:
    bool attached(qint64 id);

    Session& session_;
    std::optional<qint64> proposal_;
    std::optional<qint64> picked_;
};

} // namespace medvale::reception
