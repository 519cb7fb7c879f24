// One simulated reception desk for the visit concurrency test: clears the reception screen and saves
// a new visit of a new patient, COUNT times, answering Yes to the save question.
// The worker's clock stands on the test clock's day. Each patient's name is also the visit's remarks,
// so the test can tell whether a visit or a patient was overwritten by another desk.
#include "reception/VisitRegistration.h"
#include "support/FakeClock.h"
#include "support/WorkerProcess.h"

using namespace medvale;

int main(int argc, char* argv[]) {
    auto clock = std::make_shared<test::FakeClock>();
    return test::RunWorker(
        argc, argv,
        [&clock](Session& session, const QString& workstation, int count) {
            session.values().currentUserId = 0;
            session.values().currentRights = RightsMatrix::all();
            reception::VisitRegistration registration(session);
            for (int i = 1; i <= count; ++i) {
                reception::VisitRecord record = registration.clear();
                record.name = QString("%1 PATIENT %2").arg(workstation).arg(i);
                record.remarks = record.name;
                record.departmentId = 1;
                record.consultantId = 1;
                const auto outcome =
                    registration.save(record, [](const QString&, const QString&) { return true; });
                if (!outcome.done())
                    throw DatabaseError(DatabaseError::Kind::Statement, outcome.notice.text);
                clock->advanceSeconds(1);
            }
        },
        clock);
}
