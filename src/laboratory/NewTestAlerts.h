#pragma once

#include "laboratory/ResultRows.h"

#include <vector>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// The laboratory's new-test alert: the TestAlert rows of saved invoices (Sav = 1), one per booked
// test until its first result is saved. The screen polls it every second while alerts wait and
// every 10 seconds while none do.
class NewTestAlerts {
public:
    static constexpr int BusyInterval = 1000;
    static constexpr int QuietInterval = 10000;
    // Alerts of invoices booked longer ago than this are dropped when result entry opens.
    static constexpr int KeptDays = 30;

    explicit NewTestAlerts(Session& session);

    int count();
    // The poll interval in milliseconds for a count of waiting alerts.
    static int IntervalFor(int count) { return count > 0 ? BusyInterval : QuietInterval; }
    // The waiting alerts, newest invoice first.
    std::vector<NewTestAlert> list();
    // Drops the alerts of invoices dated before today minus KeptDays, comparing dates as dates.
    void purgeOld();

private:
    Session& session_;
};

} // namespace medvale::laboratory
