/*
 * Runs database work so that a DatabaseError becomes a message instead of escaping. Attempt turns
 * the exception into a Failure value. From it, RunGuarded either shows an error or recovers the
 * connection. After recovery it reports how an interrupted save or deletion ended, or runs the
 * work once more. The Session's count of writes begun, read before and after, tells whether the
 * work had started to write.
 */
#include "ui/GuardedRun.h"

#include "core/Session.h"
#include "ui/Messages.h"

#include <optional>

namespace medvale::ui {

namespace {

struct Failure {
    bool connectionLost;
    QString description;
};

// Runs one step; a failure is returned rather than handled, so no message box opens while an
// exception is in flight.
std::optional<Failure> Attempt(const std::function<void()>& step) {
    // Only DatabaseError is caught; any other exception passes out of RunGuarded.
    try {
        step();
        return std::nullopt;
    } catch (const DatabaseError& error) {
        return Failure{error.connectionLost(), error.description()};
    }
}

void ShowError(const Failure& failure) {
    CurrentMessages().stop("Error", failure.description);
}

const QString RestoredTitle = "Connection Restored";
const QString Restored = "The connection to the database was lost and has been restored. ";

// Tells the user how a save or deletion cut off by the lost connection ended.
void ReportEnded(bool deletion, bool committed) {
    if (committed)
        CurrentMessages().inform(RestoredTitle,
                                 Restored + (deletion ? "The record was deleted." : "The record was saved."));
    else
        CurrentMessages().stop(RestoredTitle,
                               Restored + (deletion ? "Nothing was deleted; press Delete again."
                                                    : "Nothing was saved; press Save again."));
}

} // namespace

bool RunGuarded(Session& session, const std::function<void()>& work, AfterReconnect afterReconnect) {
    const quint64 writesBefore = session.writesBegun();
    const std::optional<Failure> failure = Attempt(work);
    if (!failure)
        return true;
    if (!failure->connectionLost) {
        ShowError(*failure);
        return false;
    }
    // The test below checks whether this holds a value, not its truth. So any outcome SettleCommit
    // gives leads to a report, and value_or(false) then picks the wording.
    std::optional<bool> committed;
    if (const std::optional<Failure> recovery = Attempt([&] {
            session.RecoverConnection();
            committed = session.SettleCommit();
        })) {
        ShowError(*recovery);
        return false;
    }
    const bool wrote = session.writesBegun() != writesBefore;
    // End with the write count gone from 3 to 4 reports "Nothing was saved; press Save again".
    // RunAgain with no settled commit goes on to the second run.
    if (committed || afterReconnect == AfterReconnect::ReportSave ||
        afterReconnect == AfterReconnect::ReportDelete || (afterReconnect == AfterReconnect::End && wrote)) {
        ReportEnded(afterReconnect == AfterReconnect::ReportDelete, committed.value_or(false));
        return false;
    }
    // End with nothing written ends quietly and leaves the user to repeat the action.
    if (afterReconnect == AfterReconnect::End)
        return false;
    // One repeat only: a second failure, even another lost connection, is shown as an error and
    // not recovered.
    if (const std::optional<Failure> repeated = Attempt(work)) {
        ShowError(*repeated);
        return false;
    }
    return true;
}

} // namespace medvale::ui
