#include "admin/ClinicLogo.h"

#include "admin/ClinicInformation.h"
#include "core/Commands.h"
#include "core/LocalFiles.h"
#include "core/Settings.h"
#include "core/Transaction.h"

#include <QFile>

namespace medvale::admin {

namespace {

using Refusal = RuleRefusal<ClinicLogo::Field>;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal("Error", "Error selecting file.\n" + file.errorString(), ClinicLogo::Field::None);
    return file.readAll();
}

} // namespace

QByteArray ClinicLogo::picture() const {
    QSqlQuery query = session_.Execute("SELECT Picture FROM Info WHERE SNO = ?", {cells::Logo.sno});
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

QByteArray ClinicLogo::store(const QString& path) {
    if (!ClinicInformation(session_).mayChange())
        throw Refusal(refusals::PermissionNotGranted.title, refusals::PermissionNotGranted.text, Field::None);
    const QByteArray bytes = ReadFile(path);
    if (bytes.isEmpty())
        return {};

    RunSave(session_, [&] {
        if (!session_.Execute("SELECT 1 FROM Info WHERE SNO = ?", {cells::Logo.sno}).next())
            session_.Execute("INSERT INTO Info (SNO) VALUES (?)", {cells::Logo.sno});
        session_.Execute("UPDATE Info SET DES = ?, FileLength = ?, Picture = ? WHERE SNO = ?",
                         {"Logo", qint64(bytes.size()), bytes, cells::Logo.sno});
    });
    const QByteArray stored = picture();
    LocalFiles(session_.baseFolder(), session_.workstation()).saveLogo(stored);
    return stored;
}

} // namespace medvale::admin
