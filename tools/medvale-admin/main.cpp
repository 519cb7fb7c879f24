/*
 * Entry point of medvale-admin: it parses the arguments after the program name, prints the usage
 * or version when asked, and otherwise runs the command. A bad command line exits with 2.
 */
#include "AdminCommands.h"
#include "admin/VersionReport.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    QString error;
    // mid(1) drops the program's own name.
    const auto options = medvale::admin::ParseAdminOptions(QCoreApplication::arguments().mid(1), error);
    if (!options) {
        err << "medvale-admin: " << error << "\nTry medvale-admin --help.\n";
        return 2;
    }
    if (options->help) {
        out << medvale::admin::AdminUsage;
        return 0;
    }
    if (options->version) {
        out << medvale::admin::VersionReport("medvale-admin");
        return 0;
    }
    return medvale::admin::RunAdminCommand(*options, out, err, in);
}
