#pragma once

#include "core/LocalFiles.h"
#include "core/Session.h"

namespace medvale::shell {

// The start-up of the dashboard: reads the clinic's settings into the session values, exports the
// logo to the workstation, finds the current printer, the open accounts session and the batches about
// to expire. Returns the dashboard's title (the clinic name of the workstation's header file, in capitals).
QString RunDashboardStartup(Session& session, const LocalFiles& files);

// Batches with stock left whose expiry date falls within `days` from today.
int CountExpiringBatches(Session& session, int days);

} // namespace medvale::shell
