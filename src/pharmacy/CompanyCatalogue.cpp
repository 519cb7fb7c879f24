/*
 * Handles the Company table for the particulars screen, with each command gated by one of four
 * rights from the session's current rights. The list matches a name prefix. Save validates and
 * normalises the fields, asks before it replaces a loaded row, and inside RunSave updates or
 * inserts, taking a fresh code when the one given is already used. Remove refuses while Stock rows
 * name the company, and checks this both before asking and again inside the save.
 * copyIntoSuppliers inserts companies missing from Supplier by upper-case name.
 */
#include "pharmacy/CompanyCatalogue.h"

#include "core/QueryHelpers.h"
#include "core/Settings.h"
#include "core/Transaction.h"

#include <set>

namespace medvale::pharmacy {

namespace {

// The four rights that controls() reads and that each command checks.
const Right SaveRight = S(7, Flag::RSav);
const Right EditRight = S(7, Flag::REDT);
const Right DeleteRight = S(7, Flag::Rdlt);
const Right PrintRight = S(7, Flag::RRPt);

// RecordOf reads the columns by their positions in this list.
const QString Columns = "SELECT ID, Name, SHTName, Address, Contact FROM Company";

CompanyRecord RecordOf(const QSqlQuery& query) {
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString()};
}

} // namespace

CompanyCatalogue::CompanyCatalogue(Session& session)
    : session_(session) {}

ParticularsControls CompanyCatalogue::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    return {rights.has(SaveRight), rights.has(EditRight), rights.has(DeleteRight), rights.has(PrintRight)};
}

std::vector<CompanyRecord> CompanyCatalogue::list(const QString& namePrefix, Order order) {
    std::vector<CompanyRecord> companies;
    // A name order breaks ties by ID, so companies with the same name list in code order.
    QSqlQuery query = session_.Execute(Columns + " WHERE Name LIKE ? ESCAPE '!' ORDER BY " +
                                           (order == Order::Name ? "Name, ID" : "ID"),
                                       {ContainsPattern(namePrefix).mid(1)});
    while (query.next())
        companies.push_back(RecordOf(query));
    return companies;
}

Outcome<NoField, CompanyRecord> CompanyCatalogue::load(qint64 id) {
    using Result = Outcome<NoField, CompanyRecord>;
    // Loading for editing needs the Edit right, not just the list.
    if (!controls().edit)
        return Result::NotPermitted();
    QSqlQuery query = session_.Execute(Columns + " WHERE ID = ?", {id});
    // A row deleted since the list was filled stops here and does not load as an empty record.
    if (!query.next())
        return Result::Stop("Company", "The company is no longer on record.");
    return Result::Done(RecordOf(query));
}

qint64 CompanyCatalogue::nextCode() {
    return NextNumber(session_, "Company", "ID");
}

Outcome<CompanyCatalogue::Field, qint64> CompanyCatalogue::save(const CompanyRecord& company, bool loaded,
                                                                const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    if (!controls().save)
        return Result::NotPermitted();
    // The tab passes -1 when the code text is not a number.
    if (company.id < 0)
        return Result::Stop("Code", "Company Code is invalid", Field::Code);
    if (company.name.trimmed().isEmpty())
        return Result::Stop("Name", "Company name is invalid", Field::Name);
    const QString name = company.name.trimmed();
    // The short name keeps at most 3 characters, for example "Medico" becomes "Med".
    const QString shortName = company.shortName.trimmed().left(3);
    const QString address = company.address.trimmed().isEmpty() ? " " : company.address.trimmed();
    const QString contact = company.contact.trimmed().isEmpty() ? "00" : company.contact.trimmed();

    // The stored name, in capitals, and the address are shown. Answering no returns Declined with
    // nothing written. If no stored row is found, no question is asked.
    if (loaded) {
        QSqlQuery stored = session_.Execute("SELECT Name, Address FROM Company WHERE ID = ?", {company.id});
        if (stored.next() &&
            !ask("Company Exists", "Company exists with the name " + stored.value(0).toString().toUpper() +
                                       " " + stored.value(1).toString() + ". Do you want to replace?"))
            return Result::Declined();
    }
    qint64 id = company.id;
    RunSave(session_, [&] {
        id = company.id;
        // A loaded company whose row has gone falls through to the insert.
        if (loaded &&
            session_.Execute(
                        "UPDATE Company SET Name = ?, Address = ?, Contact = ?, SHTName = ? WHERE ID = ?",
                        {name, address, contact, shortName, id})
                    .numRowsAffected() > 0)
            return;
        // A new company's code may have been taken meanwhile, so a drawn code replaces it. Done
        // returns that code, and the tab shows it.
        if (RecordExists(session_, "Company", "ID", "ID = ?", {id}))
            id = DrawNumber(session_, "Company", "ID");
        session_.Execute("INSERT INTO Company (ID, Name, Address, Contact, SHTName) VALUES (?, ?, ?, ?, ?)",
                         {id, name, address, contact, shortName});
    });
    return Result::Done(id);
}

bool CompanyCatalogue::attached(qint64 id) {
    return RecordExists(session_, "Stock", "CMP", "CMP = ?", {id});
}

Outcome<> CompanyCatalogue::remove(qint64 id, const Ask& ask) {
    if (!controls().remove)
        return Outcome<>::NotPermitted();
    // The same refusal is returned before the question and after the re-check in the save.
    const Outcome<> refused =
        Outcome<>::Stop("Delete", "There are some records attached to the company. Can not delete");
    if (attached(id))
        return refused;
    if (!ask("Delete", "Are you sure to delete the company?"))
        return Outcome<>::Declined();
    bool attachedMeanwhile = false;
    RunSave(session_, [&] {
        // Checked again inside the save, because a Stock row may have been added while the
        // question was open.
        attachedMeanwhile = attached(id);
        if (!attachedMeanwhile)
            session_.Execute("DELETE FROM Company WHERE ID = ?", {id});
    });
    return attachedMeanwhile ? refused : Outcome<>{};
}

Outcome<NoField, int> CompanyCatalogue::copyIntoSuppliers(const QString& accessCode) {
    using Result = Outcome<NoField, int>;
    // The code is compared before the rights are checked, so a wrong code is declined even for a
    // user who lacks the Save right.
    if (accessCode.trimmed() != Settings(session_).text(cells::SupplierCopyCode).trimmed())
        return Result::Declined();
    if (!controls().save)
        return Result::NotPermitted();
    int added = 0;
    RunSave(session_, [&] {
        added = 0;
        // Names are kept trimmed and in capitals, so matching ignores case and outer blanks.
        std::set<QString> names;
        QSqlQuery suppliers = session_.Execute("SELECT Name FROM Supplier");
        while (suppliers.next())
            names.insert(suppliers.value(0).toString().trimmed().toUpper());
        // Replacing the query closes its result set before the next statement.
        suppliers = QSqlQuery();
        struct Company {
            QString name, address, contact;
        };
        std::vector<Company> companies;
        QSqlQuery rows = session_.Execute("SELECT Name, Address, Contact FROM Company ORDER BY ID");
        while (rows.next())
            companies.push_back(
                {rows.value(0).toString().trimmed(), rows.value(1).toString(), rows.value(2).toString()});
        rows = QSqlQuery();
        for (const Company& company : companies) {
            // insert().second is false when the name is already a supplier's or belonged to an
            // earlier company in this run. For example, "Acme" followed by "ACME " adds only the
            // first.
            if (company.name.isEmpty() || !names.insert(company.name.toUpper()).second)
                continue;
            // Each new supplier gets its own drawn SID and a zero balance.
            session_.Execute(
                "INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, 0)",
                {DrawNumber(session_, "Supplier", "SID"), company.name, company.address, company.contact});
            ++added;
        }
        // The catch-all supplier 0 is added when missing, and it does not count in `added`.
        if (!RecordExists(session_, "Supplier", "SID", "SID = 0"))
            session_.Execute(
                "INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (0, ?, ?, ?, 0)",
                {"General", "Local", "000"});
    });
    return Result::Done(added);
}

} // namespace medvale::pharmacy
