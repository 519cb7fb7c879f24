#pragma once

#include "core/Rights.h"

namespace medvale::laboratory {

// The laboratory's rights over the test catalogue.
inline constexpr Right TestSaving = S(5, Flag::RB);
inline constexpr Right TestEditing = S(5, Flag::RC);
inline constexpr Right TestDeletion = S(5, Flag::RD);

// What the catalogue screen may enable for the user: saving tests, headings and new grid rows;
// changing codes, existing grid rows and the print order; deleting tests and report headings.
struct CatalogueControls {
    bool saving = false;
    bool editing = false;
    bool deletion = false;
};

inline CatalogueControls CatalogueControlsFor(const RightsMatrix& rights) {
    return {rights.has(TestSaving), rights.has(TestEditing), rights.has(TestDeletion)};
}

} // namespace medvale::laboratory
