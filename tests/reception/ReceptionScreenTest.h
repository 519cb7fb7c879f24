#pragma once

#include "ReceptionTest.h"
#include "reception/ReceptionScreens.h"
#include "support/ScreenTestOf.h"

namespace medvale::test {

// A reception screen test: the reception's screens in a work area, scripted messages.
class ReceptionScreenTest : public ScreenTestOf<ReceptionTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        reception::RegisterReceptionScreens(registry);
    }
};

} // namespace medvale::test
