#pragma once

#include "core/Session.h"

#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// The multi-process tests start one worker process per simulated workstation:
//   WORKER sqlite PATH WORKSTATION COUNT
//   WORKER postgres HOST PORT DATABASE ROLE WORKSTATION COUNT   (password in MEDVALE_WORKER_PASSWORD)
// This header is shared by the test that starts them and the workers, which link no test framework.
namespace medvale::test {

// The arguments that name the database for a worker.
inline QStringList WorkerDatabaseArguments(const ConnectionSpec& connectionSpec) {
    if (connectionSpec.backend == Backend::Sqlite)
        return {"sqlite", connectionSpec.sqlitePath};
    return {"postgres", connectionSpec.host, QString::number(connectionSpec.port), connectionSpec.database,
            connectionSpec.user};
}

// A worker's main: reads its database, workstation name and count, opens a session and runs `work`
// on it. Exit code 0 when the work is done, 1 when a database call failed, 2 for a wrong command line.
inline int RunWorker(int argc, char* argv[],
                     const std::function<void(Session&, const QString& workstation, int count)>& work,
                     std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>()) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    ConnectionSpec connectionSpec;
    if (args.size() == 4 && args[0] == "sqlite") {
        connectionSpec.sqlitePath = args[1];
    } else if (args.size() == 7 && args[0] == "postgres") {
        connectionSpec.backend = Backend::Postgres;
        connectionSpec.host = args[1];
        connectionSpec.port = args[2].toInt();
        connectionSpec.database = args[3];
        connectionSpec.user = args[4];
        connectionSpec.password = qEnvironmentVariable("MEDVALE_WORKER_PASSWORD");
    } else {
        QTextStream(stderr)
            << "usage: WORKER sqlite PATH WORKSTATION COUNT | postgres HOST PORT DATABASE ROLE "
               "WORKSTATION COUNT\n";
        return 2;
    }
    const QString workstation = args.at(args.size() - 2);
    try {
        Session session(workstation, BaseFolder(QDir::tempPath()), std::move(clock));
        session.open(connectionSpec);
        work(session, workstation, args.last().toInt());
    } catch (const DatabaseError& error) {
        QTextStream(stderr) << workstation << ": " << error.description() << '\n';
        return 1;
    }
    return 0;
}

} // namespace medvale::test
