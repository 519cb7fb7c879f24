#include "support/WorkerRun.h"

#include "support/WorkerProcess.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace medvale::test {

void RunWorkers(const QString& program, const ConnectionSpec& database, int workers, int count,
                int timeoutMs) {
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MEDVALE_WORKER_PASSWORD", database.password);
    for (int i = 1; i <= workers; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setProcessEnvironment(environment);
        process->start(program, WorkerDatabaseArguments(database)
                                    << QString("WS-%1").arg(i) << QString::number(count));
        processes.push_back(std::move(process));
    }
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(timeoutMs));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
}

} // namespace medvale::test
