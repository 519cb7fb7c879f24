/*
 * Runs the upgrade as a sequence of named steps through Run, which turns each failure into a line
 * of the outcome unless the connection was lost, so one failed step does not stop the later ones.
 * Only the versioned steps stop at their first failure.
 */
#include "database/SchemaUpgrade.h"

#include "core/Transaction.h"
#include "database/CompatibilitySteps.h"
#include "database/Migrations.h"
#include "database/SchemaCatalog.h"
#include "database/SchemaChanges.h"

#include <functional>
#include <vector>

namespace medvale::schema {

namespace {

struct Step {
    QString name;
    std::function<void(Session&)> run;
};

// Example: mark 1 gives A, B, C; mark 2 or 25 gives only C; mark 3, any value from 4 to 20, any
// value below 1, or no mark gives none.
std::vector<Step> VersionedSteps(std::optional<int> mark) {
    const Step a{"Step A", UpgradeStepA}, b{"Step B", UpgradeStepB}, c{"Step C", UpgradeStepC};
    if (!mark)
        return {};
    if (*mark == 1)
        return {a, b, c};
    if (*mark == 2 || *mark > 20)
        return {c};
    return {};
}

// Runs one step; a failure other than a lost connection is noted and the upgrade goes on.
bool Run(Session& session, UpgradeOutcome& outcome, const QString& name,
         const std::function<void(Session&)>& step) {
    try {
        step(session);
        return true;
    } catch (const DatabaseError& error) {
        if (error.connectionLost())
            throw;
        outcome.failures << name + ": " + error.description();
        return false;
    }
}

// Checks before opening a transaction, so an existing view costs neither a transaction nor the
// schema lock.
void CreateMissingView(Session& session, const View& view) {
    if (ViewExists(session, view.name))
        return;
    Transaction create(session);
    LockSchemaChanges(session);
    EnsureView(session, view);
    create.commit();
}

void RepairPacks(Session& session) {
    // Reads one row first, so a database with no zero packs gets no transaction and no write.
    if (!session.Execute("SELECT 1 FROM Stock WHERE Pack = 0 LIMIT 1").next())
        return;
    Transaction repair(session);
    session.Execute("UPDATE Stock SET Pack = 1 WHERE Pack = 0");
    repair.commit();
}

} // namespace

UpgradeOutcome UpgradeSchema(Session& session, bool serverMode) {
    UpgradeOutcome outcome;
    for (const Step& step : VersionedSteps(ReadVersionMark(session)))
        if (!Run(session, outcome, step.name, step.run))
            break;
    Run(session, outcome, "Step E", UpgradeStepE);
    if (serverMode)
        for (const View& view : SchemaViews())
            Run(session, outcome, "View " + view.name, [&view](Session& s) { CreateMissingView(s, view); });
    Run(session, outcome, "Packs", RepairPacks);
    Run(session, outcome, "Migrations", [](Session& s) { ApplyMigrations(s); });
    return outcome;
}

void RebuildSaleView(Session& session) {
    const bool obsolete = ViewExists(session, "StockSale");
    // Returns only when StockSale is gone and StockSale2 exists; otherwise StockSale is dropped
    // before StockSale2 is ensured, both in one locked transaction.
    if (!obsolete && ViewExists(session, "StockSale2"))
        return;
    Transaction rebuild(session);
    LockSchemaChanges(session);
    if (obsolete)
        session.Execute(session.dialect().dropView("StockSale"));
    EnsureView(session, SchemaView("StockSale2"));
    rebuild.commit();
}

} // namespace medvale::schema
