#pragma once

#include "core/Outcome.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The visit of the reception screen as the special diagnostics and general charges tabs see it.
// Their lines are charges of a saved visit: until the visit is saved its MR number is a proposal.
struct ChargeVisit {
    QString mrNumber;
    // The reception's open accounts session when the visit was shown, 0 when there is none.
    qint64 currentSession = 0;
    bool saved = false;
    bool readOnly = false;
    // Loaded from the visits (rather than just saved on this screen).
    bool loaded = false;

    bool changeable() const { return saved && !readOnly; }
};

// Why the charge lines of the visit cannot change now; nothing when they can.
std::optional<Outcome<>> Unchangeable(const ChargeVisit& visit);

// The open accounts session of the reception, 0 when there is none.
qint64 OpenAccountsSession(Session& session);

} // namespace medvale::reception
