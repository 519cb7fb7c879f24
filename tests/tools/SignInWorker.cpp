// A program signed in on a workstation: claims the sign-in of the user numbered COUNT, says so on
// its standard output and holds it until it is killed (at most a minute).
#include "support/WorkerProcess.h"

#include <QThread>

using namespace medvale;

int main(int argc, char* argv[]) {
    return test::RunWorker(argc, argv, [](Session& session, const QString&, int user) {
        QTextStream out(stdout);
        if (!session.claimSignIn(user)) {
            out << "refused" << Qt::endl;
            return;
        }
        out << "signed in" << Qt::endl;
        QThread::sleep(60);
    });
}
