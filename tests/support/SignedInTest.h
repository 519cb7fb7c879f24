#pragma once

#include "support/DatabaseTest.h"

namespace medvale::test {

// A database test with the administrator (user 0) logged in, holding every right.
class SignedInTest : public DatabaseTest {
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
