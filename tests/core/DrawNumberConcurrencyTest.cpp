#include "core/QueryHelpers.h"
#include "support/DatabaseTest.h"

#include <QProcess>

namespace medvale::test {
namespace {

class DrawNumberConcurrency : public DatabaseTest {};

// Four workstation processes draw and insert 200 documents each at the same moment.
TEST_P(DrawNumberConcurrency, FourWorkstationsNeverShareANumberNorLoseARow) {
    constexpr int Workstations = 4;
    constexpr int Documents = 200;
    session().Execute("CREATE TABLE ScratchDocs (DocNo INTEGER NOT NULL UNIQUE, Ws VARCHAR(20) NOT NULL)");

    const ConnectionSpec& spec = databaseSpec();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 1; i <= Workstations; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString name = QString("WS-%1").arg(i);
        QStringList args;
        if (spec.backend == Backend::Sqlite) {
            args << "sqlite" << spec.sqlitePath;
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("MEDVALE_WORKER_PASSWORD", spec.password);
            worker->setProcessEnvironment(env);
            args << "postgres" << spec.host << QString::number(spec.port) << spec.database << spec.user;
        }
        worker->start(DRAW_NUMBER_WORKER, args << name << QString::number(Documents));
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        EXPECT_EQ(worker->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker->exitCode(), 0);
    }

    QSqlQuery totals =
        session().Execute("SELECT count(*), count(DISTINCT DocNo), min(DocNo), max(DocNo) FROM ScratchDocs");
    ASSERT_TRUE(totals.next());
    EXPECT_EQ(totals.value(0).toInt(), Workstations * Documents);
    EXPECT_EQ(totals.value(1).toInt(), Workstations * Documents);
    EXPECT_EQ(totals.value(2).toInt(), 1);
    EXPECT_EQ(totals.value(3).toInt(), Workstations * Documents);
    for (int i = 1; i <= Workstations; ++i)
        EXPECT_EQ(CountRecords(session(), "ScratchDocs", "Ws = ?", {QString("WS-%1").arg(i)}), Documents);
}

MEDVALE_ON_BOTH_BACKENDS(DrawNumberConcurrency);

} // namespace
} // namespace medvale::test
