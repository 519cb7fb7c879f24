#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const Usage = R"(Usage: medvale-admin COMMAND [OPTIONS]

Administration of a Medvale database without the program's screens.

Commands:
  help        show this text

Options:
  -h, --help  show this text
)";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty() || args.first() == "help" || args.first() == "-h" || args.first() == "--help") {
        out << Usage;
        return args.isEmpty() ? 2 : 0;
    }
    err << "medvale-admin: unknown command \"" << args.first() << "\". Try medvale-admin --help.\n";
    return 2;
}
