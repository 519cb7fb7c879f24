/*
 * Decides whether a visit's charge lines may change, and finds the reception's open accounts
 * session.
 */
#include "reception/ChargeVisit.h"

#include "core/Session.h"

namespace medvale::reception {

std::optional<Outcome<>> Unchangeable(const ChargeVisit& visit) {
    // The unsaved check comes first, so an unsaved visit that is also read-only gets the "save
    // first" notice.
    if (!visit.saved)
        return Outcome<>::Stop("Save??", "Save the visit and then add its charges.");
    if (visit.readOnly)
        return Outcome<>::Stop("Read Only", "This visit can no longer be changed.");
    return std::nullopt;
}

qint64 OpenAccountsSession(Session& session) {
    // When several sessions are active, the lowest SNID wins. No active session gives 0.
    Rows open = session.Run("SELECT SNID FROM AccSessions WHERE SecID = 1 AND Act = 1 ORDER BY SNID");
    return open.next() ? open.value(0).toLongLong() : 0;
}

} // namespace medvale::reception
