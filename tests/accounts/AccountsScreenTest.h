#pragma once

#include "AccountsTest.h"
#include "accounts/AccountsScreens.h"
#include "support/ScreenTestOf.h"

namespace medvale::test {

// An accounts screen test: the accounts screens in a work area, scripted messages.
class AccountsScreenTest : public ScreenTestOf<AccountsTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        accounts::RegisterAccountsScreens(registry);
    }
};

} // namespace medvale::test
