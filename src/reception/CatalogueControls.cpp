/*
 * Builds the four button rights of both reception catalogue dialogs from the session's current
 * rights matrix. Each flag is looked up under the same section number.
 */
#include "reception/CatalogueControls.h"

#include "core/Session.h"

namespace medvale::reception {

namespace {

constexpr int Section = 11;

} // namespace

CatalogueControls CatalogueControlsOf(const Session& session) {
    const RightsMatrix& rights = session.values().currentRights;
    return {.save = rights.has(S(Section, Flag::RSav)),
            .remove = rights.has(S(Section, Flag::Rdlt)),
            .update = rights.has(S(Section, Flag::REDT)),
            .print = rights.has(S(Section, Flag::RRPt))};
}

} // namespace medvale::reception
