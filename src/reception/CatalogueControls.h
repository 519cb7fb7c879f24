#pragma once

namespace medvale {
class Session;
}

namespace medvale::reception {

// Which buttons of a reception catalogue dialog (departments, consultants) may be used now: both
// catalogues follow the rights of one section.
struct CatalogueControls {
    bool save = false;
    bool remove = false;
    bool update = false;
    bool print = false;
};

CatalogueControls CatalogueControlsOf(const Session& session);

} // namespace medvale::reception
