#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "reception/CatalogueControls.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The fields of the doctors dialog as typed; the department is the id behind the chosen list item.
struct ConsultantEntry {
    QString id;
    QString name;
    QVariant departmentId;
    QString profTag;
    QString degree;
    QString pmdc;
    QString fee;
    bool active = true;
};

// A consultant as the reception's Consultant list offers him: the item shows id, name and fee, and
// the fee travels with it as an amount.
struct ConsultantChoice {
    qint64 id = 0;
    QString item;
    Money fee;
};

// The consultants (doctors) of the clinic with their fees, kept by the doctors dialog
// (frmConsultants). The id of a deleted consultant is never given to another one: a doctor-user may
// still be set to see that consultant's patients.
class ConsultantCatalogue {
public:
    // The dialog's grid: every consultant with the department's id and name.
    static const QString GridSql;
    // A consultant's list item; a Null fee is none.
    static ConsultantChoice Choice(qint64 id, const QString& name, const QVariant& fee);
    // The active consultants of one department, by name.
    static std::vector<ConsultantChoice> ActiveOfDepartment(Session& session, const QVariant& departmentId);

    // The fields of the dialog a refusal names.
    enum class Field { Name, ProfTag };

    explicit ConsultantCatalogue(Session& session);

    CatalogueControls controls() const;
    // Clear: proposes the lowest id from 1 that no consultant has or had.
    qint64 clear();
    // Update: the consultant chosen in the grid is the one a save changes; his entry as saved, none
    // when another desk deleted him meanwhile.
    std::optional<ConsultantEntry> pick(qint64 id);

    // Save, checks in the dialog's order; a blank degree and registration number become "..", a
    // blank fee "0"; done with the entry as written. Ids are chosen as the departments dialog
    // chooses them; a blank id takes one above every id in use.
    Outcome<Field, ConsultantEntry> save(ConsultantEntry entry, const Ask& ask);
    // Delete, refused while a visit refers to the consultant.
    Outcome<> remove(qint64 id, const Ask& ask);

private:
    qint64 freeId(qint64 from);

    Session& session_;
    std::optional<qint64> proposal_;
    std::optional<qint64> picked_;
};

} // namespace medvale::reception
