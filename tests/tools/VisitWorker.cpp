// One simulated reception desk for the visit concurrency test: clears the reception screen and saves
// a new visit of a new patient, COUNT times, answering Yes to the save question.
//   medvale_visit_worker sqlite PATH WORKSTATION COUNT
//   medvale_visit_worker postgres HOST PORT DATABASE ROLE WORKSTATION COUNT   (password in
//   MEDVALE_WORKER_PASSWORD)
// The worker's clock stands on the test clock's day. Each patient's name is also the visit's remarks,
// so the test can tell whether a visit or a patient was overwritten by another desk.
#include "core/Session.h"
#include "reception/VisitRegistration.h"
#include "support/FakeClock.h"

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
        QTextStream(stderr) << "usage: see the top of VisitWorker.cpp\n";
        return 2;
    }
    try {
        auto clock = std::make_shared<test::FakeClock>();
        Session session(workstation, BaseFolder(QDir::tempPath()), clock);
        session.open(spec);
        session.values().currentUserId = 0;
        session.values().currentRights = RightsMatrix::all();
        reception::VisitRegistration registration(session);
        for (int i = 1; i <= count; ++i) {
            reception::VisitRecord record = registration.clear();
            record.name = QString("%1 PATIENT %2").arg(workstation).arg(i);
            record.remarks = record.name;
            record.departmentId = 1;
            record.consultantId = 1;
            const reception::Outcome outcome =
                registration.save(record, [](const QString&, const QString&) { return true; });
            if (!outcome.done()) {
                QTextStream(stderr) << workstation << ": " << outcome.notice.text << '\n';
                return 1;
            }
            clock->advanceSeconds(1);
        }
    } catch (const DatabaseError& error) {
        QTextStream(stderr) << workstation << ": " << error.description() << '\n';
        return 1;
    }
    return 0;
}
