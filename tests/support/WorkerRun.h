#pragma once

#include "core/Session.h"

namespace medvale::test {

// Starts `workers` processes of `program` at once, as workstations WS-1 to WS-n on the test's
// database, each told to do `count` documents, and waits for them; each must end with exit code 0.
void RunWorkers(const QString& program, const ConnectionSpec& database, int workers, int count,
                int timeoutMs);

} // namespace medvale::test
