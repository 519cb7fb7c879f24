#include "core/PostgresLogin.h"

#include <QFile>
#include <QTextStream>

namespace medvale {

PostgresLogin PostgresLogin::load(const BaseFolder& folder) {
    QFile file(folder.file(FileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        PostgresLogin defaults{DefaultRole, DefaultPassword, DefaultDatabase};
        defaults.save(folder);
        return defaults;
    }
    QTextStream in(&file);
    PostgresLogin login;
    login.role = in.readLine().trimmed();
    login.password = in.readLine();
    login.database = in.readLine().trimmed();
    if (login.role.isEmpty())
        login.role = DefaultRole;
    if (login.database.isEmpty())
        login.database = DefaultDatabase;
    return login;
}

bool PostgresLogin::save(const BaseFolder& folder) const {
    if (!folder.ensureFolder("MDV"))
        return false;
    QFile file(folder.file(FileName));
    // The role serves every OS user of the workstation, who share the clinic's group: readable by the
    // group, writable by its owner, closed to others from creation on, and restricted again before
    // the password goes into an old file.
    const QFileDevice::Permissions ownerAndGroup =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, ownerAndGroup))
        return false;
    if (!file.setPermissions(ownerAndGroup))
        return false;
    QTextStream out(&file);
    out << role << '\n' << password << '\n' << database << '\n';
    out.flush();
    return file.error() == QFileDevice::NoError;
}

} // namespace medvale
