#pragma once

#include "core/Outcome.h"

#include <functional>

namespace medvale {

class Session;

// Runs `remove` in one transaction unless `blocked` holds inside it; false when it held.
bool DeleteUnlessBlocked(Session& session, const std::function<bool()>& blocked,
                         const std::function<void()>& remove);

// A delete the user confirms. Refused with `refusal` while `blocked` holds; otherwise asks the
// question (title "Delete") and runs `remove` in one transaction, which checks `blocked` again first,
// since another desk may have attached a record while the question was open.
template <typename Field>
Outcome<Field> ConfirmedDelete(Session& session, const Ask& ask, const std::function<bool()>& blocked,
                               const Outcome<Field>& refusal, const std::function<void()>& remove,
                               const QString& question = "Do you want to delete this record?") {
    if (blocked())
        return refusal;
    if (!ask("Delete", question))
        return Outcome<Field>::Declined();
    return DeleteUnlessBlocked(session, blocked, remove) ? Outcome<Field>() : refusal;
}

} // namespace medvale
