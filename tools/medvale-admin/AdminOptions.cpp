/*
 * Parses the medvale-admin command line into AdminOptions and holds the usage text.
 * ParseAdminOptions reads the arguments in a single pass. Flags set booleans, valued options take
 * their value through TakeValue, any other word starting with "--" is refused, the first plain
 * word is the command and later words are its arguments. After the pass, the command, its argument
 * count, --unverified and --mode are checked, unless help or version was asked for.
 */
#include "AdminOptions.h"

namespace medvale::admin {

// Printed by main for --help; keep it in step with the options parsed below.
const char* const AdminUsage = R"(Usage: medvale-admin [OPTIONS] COMMAND [ARGUMENT]

Administration of a Medvale database without the program's screens.

Commands:
  init            create a new database: layout, first rows and the administrator
                  password (read from --password-file, or from standard input)
  upgrade         bring the database's layout up to date
  check           compare the layout with this program's, check integrity and list
                  the rows of every table; exits with 1 when anything is wrong
  demo            fill a new, empty database with a small demo clinic
  backup FOLDER   write a verified backup into FOLDER, named after the server and
                  the date and time
  restore FILE    restore a backup into a new database named by --server and
                  --database, after checking the file's header and digest; a
                  database that exists is never overwritten, a failed restore
                  leaves none behind

Options:
  --server TEXT        the "Data Server:" text: empty, LOCAL or this computer's
                       name for the embedded database in the base folder, else a
                       PostgreSQL server as host or host:port (default LOCAL)
  --mode Client|Server how to log in to PostgreSQL: Client with the role and
                       password on lines 1 and 2 of MDV/PgLogin.sys in the base
                       folder, Server as the operating-system user (default Client)
  --database NAME      the PostgreSQL database (default: line 3 of MDV/PgLogin.sys,
                       else medvaledata)
  --base-folder DIR    the base folder (default: the installed system folder,
                       else the per-user folder)
  --password-file FILE init: the file holding the administrator password on its
                       first line; "-" reads standard input
  --unverified         restore: also accept a backup written before backups
                       carried a checked header (a bare SQLite file or a plain
                       dump), with the checks such a file allows
  --version            show the program's version and the database layout
                       version it writes
  -h, --help           show this text

Exit codes: 0 done, 1 failed or problems found, 2 wrong command line.
)";

namespace {

// Accepts "--server=host:5432", giving "host:5432", or "--server host", which advances `index` so
// the caller's loop skips the value. A name with nothing after it sets `error` and returns false.
// "--server=" gives an empty value.
bool TakeValue(const QStringList& arguments, int& index, const QString& name, QString& value,
               QString& error) {
    const QString argument = arguments.at(index);
    if (argument.startsWith(name + "=")) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    if (index + 1 >= arguments.size()) {
        error = QString("%1 needs a value.").arg(name);
        return false;
    }
    value = arguments.at(++index);
    return true;
}

} // namespace

std::optional<AdminOptions> ParseAdminOptions(const QStringList& arguments, QString& error) {
    AdminOptions options;
    const QStringList valued = {"--server", "--mode", "--database", "--base-folder", "--password-file"};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        // The plain word "help" also counts, so it never becomes a command.
        if (argument == "-h" || argument == "--help" || argument == "help") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        if (argument == "--unverified") {
            options.unverified = true;
            continue;
        }
        // The text before the first '=', so "--mode=Server" is matched as "--mode"; an unknown
        // "--mod=x" falls through to the unknown-option error.
        const QString name = argument.section('=', 0, 0);
        if (valued.contains(name)) {
            QString value;
            if (!TakeValue(arguments, i, name, value, error))
                return std::nullopt;
            if (name == "--server")
                options.server = value;
            else if (name == "--mode")
                options.mode = value;
            else if (name == "--database")
                options.database = value;
            else if (name == "--base-folder")
                options.baseFolder = value;
            else
                options.passwordFile = value;
            continue;
        }
        if (argument.startsWith("--")) {
            error = QString("Unknown option %1.").arg(argument);
            return std::nullopt;
        }
        // Plain words keep their order: the first is the command and the rest go to `arguments`,
        // for example "backup /mnt/b".
        if (options.command.isEmpty())
            options.command = argument;
        else
            options.arguments << argument;
    }
    // Help and version skip every later check, so "--help nonsense" still succeeds.
    if (options.help || options.version)
        return options;
    const QStringList commands = {"init", "upgrade", "check", "demo", "backup", "restore"};
    if (!commands.contains(options.command)) {
        error = options.command.isEmpty() ? QString("No command given.")
                                          : QString("Unknown command \"%1\".").arg(options.command);
        return std::nullopt;
    }
    // backup and restore need exactly one argument, and every other command none.
    const int wanted = options.command == "backup" || options.command == "restore" ? 1 : 0;
    if (options.arguments.size() != wanted) {
        error = wanted ? QString("%1 needs exactly one argument.").arg(options.command)
                       : QString("%1 takes no argument.").arg(options.command);
        return std::nullopt;
    }
    // Checked after the command, so "init --unverified" is refused here rather than ignored.
    if (options.unverified && options.command != "restore") {
        error = "--unverified applies to restore only.";
        return std::nullopt;
    }
    // Case-sensitive: "client" is refused.
    if (options.mode != "Client" && options.mode != "Server") {
        error = "--mode is Client or Server.";
        return std::nullopt;
    }
    return options;
}

} // namespace medvale::admin
