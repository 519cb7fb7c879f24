#pragma once

#include "support/DatabaseTest.h"
#include "support/ScriptedAsk.h"

namespace medvale::test {

// A database test of the accounts screens' services with a logged-in user holding every right.
class AccountsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().values().currentUserId = 0;
        session().values().currentRights = RightsMatrix::all();
    }
};

} // namespace medvale::test
