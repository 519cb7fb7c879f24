#pragma once

#include "core/Outcome.h"

#include <QString>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// A company (a maker whose products are stocked) as the particulars screen shows and saves it.
struct CompanyRecord {
    qint64 id = 0;
    QString name;
    QString shortName;
    QString address;
    QString contact;
};

// What the particulars screen (frmAdd) may enable, from the medicine section's rights.
struct ParticularsControls {
    bool save = false;
    bool edit = false;
    bool remove = false;
    bool print = false;
};

// The companies of the particulars screen: the list, codes, saving and deleting, and the command
// that copies the companies into the suppliers.
class CompanyCatalogue {
public:
    enum class Field { Code, Name };
    enum class Order { Name, Serial };

    explicit CompanyCatalogue(Session& session);

    ParticularsControls controls() const;
    // Companies whose name starts with `namePrefix` (taken literally), by name or by code.
    std::vector<CompanyRecord> list(const QString& namePrefix, Order order);
    // A company loaded for editing (the Edit right).
    Outcome<NoField, CompanyRecord> load(qint64 id);
    // The code a new company is proposed: the highest code + 1.
    qint64 nextCode();

    // Saves a company (the Save right). A company `loaded` for editing asks before its stored row is
    // replaced; a new one never overwrites another: when its code was taken meanwhile it gets the next
    // free code. Blank Address becomes one blank, blank Contact "00", the short name keeps 3
    // characters. Done with the code used.
    Outcome<Field, qint64> save(const CompanyRecord& company, bool loaded, const Ask& ask);
    // Deletes a company (the Delete right), refused while any item belongs to it; the item's
    // purchases, returns and sales are reached through the item, so they keep it too.
    Outcome<> remove(qint64 id, const Ask& ask);

    // Adds each company whose name (in capitals) is no supplier's yet as a new supplier, and the
    // catch-all supplier 0 "General" when it is missing, all in one transaction. Runs only when
    // `accessCode` is the clinic's code for it (a setting), and with the Save right; any other answer
    // is declined without a word. Done with the number of suppliers added.
    Outcome<NoField, int> copyIntoSuppliers(const QString& accessCode);

private:
    bool attached(qint64 id);

    Session& session_;
};

} // namespace medvale::pharmacy
