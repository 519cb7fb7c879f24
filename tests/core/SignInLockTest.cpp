#include "support/DatabaseTest.h"
#include "support/WorkerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace medvale::test {
namespace {

class SignInLockTest : public DatabaseTest {
protected:
    // A session of this workstation with the base folder the sign-in worker uses.
    std::unique_ptr<Session> desk(const QString& workstation) {
        auto session = std::make_unique<Session>(workstation, BaseFolder(QDir::tempPath()));
        session->open(databaseSpec());
        return session;
    }

    // Another program signed in as `user` on `workstation`, holding it until it is killed.
    std::unique_ptr<QProcess> signInElsewhere(const QString& workstation, qint64 user) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MEDVALE_WORKER_PASSWORD", databaseSpec().password);
        process->setProcessEnvironment(environment);
        process->start(SIGN_IN_WORKER, WorkerDatabaseArguments(databaseSpec())
                                           << workstation << QString::number(user));
        EXPECT_TRUE(process->waitForReadyRead(30000));
        EXPECT_EQ(QString::fromUtf8(process->readLine()).trimmed(), "signed in");
        return process;
    }
};

// A second sign-in of one user on one workstation is refused while the first program runs; another
// user, or the same user at another desk, signs in; once the first program died, so does the user.
TEST_P(SignInLockTest, OneLiveSignInPerUserAndWorkstation) {
    const QString workstation = QString("DESK-%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<QProcess> first = signInElsewhere(workstation, 77);

    std::unique_ptr<Session> second = desk(workstation);
    EXPECT_FALSE(second->claimSignIn(77));
    EXPECT_TRUE(second->claimSignIn(78));
    EXPECT_TRUE(desk(workstation + "-B")->claimSignIn(77));

    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // The server notices a dead connection a moment later.
    QElapsedTimer waited;
    waited.start();
    bool claimed = second->claimSignIn(77);
    while (!claimed && waited.elapsed() < 10000) {
        QThread::msleep(100);
        claimed = second->claimSignIn(77);
    }
    EXPECT_TRUE(claimed);

    // Given up on log off: the next program signs in.
    second->releaseSignIn();
    EXPECT_TRUE(desk(workstation)->claimSignIn(77));
}

MEDVALE_ON_BOTH_BACKENDS(SignInLockTest);

} // namespace
} // namespace medvale::test
