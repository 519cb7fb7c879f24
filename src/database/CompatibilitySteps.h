#pragma once

#include "core/Session.h"

#include <optional>

namespace medvale::schema {

// The steps that bring a database of an older layout up to date, guarded by the version mark in
// Info row 26. Each step runs in one transaction, checks what exists, and leaves alone what is there.

// The version mark as a whole number; none when the row, the cell or its number is missing.
std::optional<int> ReadVersionMark(Session& session);

// Mark 1: TempOPDExp.Qty, TempLabAcc.Specimen, and TestSpecimen filled from the existing lab bills.
// Ends by setting mark 1.
void UpgradeStepA(Session& session);
// Mark 1: the report work tables TestRepMn and TestRepDet, TempOPDExp.Qty, PAccount.Qty. Ends by
// setting mark 2.
void UpgradeStepB(Session& session);
// Marks 1 and 2: Lab.STime and DTime, the doctor's notes of PHistory, and TestImages. Ends by setting
// mark 3.
void UpgradeStepC(Session& session);
// At every upgrade: quantities left Null become 1, and catalogue tests of report kind A or B that have
// no result lines and were never booked are removed.
void UpgradeStepE(Session& session);

} // namespace medvale::schema
