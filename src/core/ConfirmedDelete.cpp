/*
 * Re-checks the blocking condition inside the same save that removes, and returns whether the
 * removal ran.
 */
#include "core/ConfirmedDelete.h"

#include "core/Transaction.h"

namespace medvale {

bool DeleteUnlessBlocked(Session& session, const std::function<bool()>& blocked,
                         const std::function<void()>& remove) {
    bool blockedMeanwhile = false;
    RunSave(session, [&] {
        blockedMeanwhile = blocked();
        if (!blockedMeanwhile)
            remove();
    });
    return !blockedMeanwhile;
}

} // namespace medvale
