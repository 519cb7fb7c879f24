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

} // namespace

bool RunGuarded(Session& session, const std::function<void()>& work, AfterReconnect afterReconnect) {
    const std::optional<Failure> failure = Attempt(work);
    if (!failure)
        return true;
    if (!failure->connectionLost) {
        ShowError(*failure);
        return false;
    }
    if (const std::optional<Failure> recovery = Attempt([&session] { session.RecoverConnection(); })) {
        ShowError(*recovery);
        return false;
    }
    if (afterReconnect == AfterReconnect::End)
        return false;
    if (const std::optional<Failure> repeated = Attempt(work)) {
        ShowError(*repeated);
        return false;
    }
    return true;
}

} // namespace medvale::ui
