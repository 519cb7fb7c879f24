// One simulated workstation for the numbering tests: draws and inserts documents in ScratchDocs.
#include "core/QueryHelpers.h"
#include "core/Transaction.h"
#include "support/WorkerProcess.h"

using namespace medvale;

int main(int argc, char* argv[]) {
    return test::RunWorker(argc, argv, [](Session& session, const QString& workstation, int count) {
        for (int i = 0; i < count; ++i) {
            RunSave(session, [&] {
                const qint64 number = DrawNumber(session, "ScratchDocs", "DocNo");
                session.Execute("INSERT INTO ScratchDocs (DocNo, Ws) VALUES (?, ?)", {number, workstation});
            });
        }
    });
}
