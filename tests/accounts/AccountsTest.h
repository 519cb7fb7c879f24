#pragma once

#include "support/ScriptedAsk.h"
#include "support/SignedInTest.h"

namespace medvale::test {

// A database test of the accounts services, with a user holding every right.
class AccountsTest : public SignedInTest {};

} // namespace medvale::test
