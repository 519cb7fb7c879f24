// One simulated workstation for the numbering tests: draws and inserts documents in ScratchDocs.
//   medvale_draw_number_worker sqlite PATH WORKSTATION COUNT
//   medvale_draw_number_worker postgres HOST PORT DATABASE ROLE WORKSTATION COUNT   (password in
//   MEDVALE_WORKER_PASSWORD)
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace medvale;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    ConnectionSpec spec;
    QString workstation;
    int count = 0;
    if (args.size() == 4 && args[0] == "sqlite") {
        spec.sqlitePath = args[1];
        workstation = args[2];
        count = args[3].toInt();
    } else if (args.size() == 7 && args[0] == "postgres") {
        spec.backend = Backend::Postgres;
        spec.host = args[1];
        spec.port = args[2].toInt();
        spec.database = args[3];
        spec.user = args[4];
        spec.password = qEnvironmentVariable("MEDVALE_WORKER_PASSWORD");
        workstation = args[5];
        count = args[6].toInt();
    } else {
        QTextStream(stderr) << "usage: see the top of DrawNumberWorker.cpp\n";
        return 2;
    }
    try {
        Session session(workstation, BaseFolder(QDir::tempPath()));
        session.open(spec);
        for (int i = 0; i < count; ++i) {
            RunSave(session, [&] {
                const qint64 number = DrawNumber(session, "ScratchDocs", "DocNo");
                session.Execute("INSERT INTO ScratchDocs (DocNo, Ws) VALUES (?, ?)", {number, workstation});
            });
        }
    } catch (const DatabaseError& error) {
        QTextStream(stderr) << workstation << ": " << error.description() << '\n';
        return 1;
    }
    return 0;
}
