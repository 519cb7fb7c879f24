/*
 * Keeps the clinic logo as a picture in the Info row whose SNO is cells::Logo.sno. store checks
 * the permission and reads the chosen file, then adds the row if it is missing and updates it
 * inside RunSave. It then reads the picture back, writes it to the workstation's local logo file
 * and returns it.
 */
#include "admin/ClinicLogo.h"

#include "admin/ClinicInformation.h"
#include "core/Commands.h"
#include "core/LocalFiles.h"
#include "core/Settings.h"
#include "core/Transaction.h"

#include <QFile>

namespace medvale::admin {

QByteArray ClinicLogo::picture() const {
    QSqlQuery query = session_.Execute("SELECT Picture FROM Info WHERE SNO = ?", {cells::Logo.sno});
    // A missing row gives an empty picture, which the screen shows as an empty frame.
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

Outcome<NoField, QByteArray> ClinicLogo::store(const QString& path) {
    using Result = Outcome<NoField, QByteArray>;
    if (!ClinicInformation(session_).mayChange())
        return Result::NotPermitted();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Stop("Error", "Error selecting file.\n" + file.errorString());
    const QByteArray bytes = file.readAll();
    // An empty file returns Done with no picture, and nothing is written.
    if (bytes.isEmpty())
        return Result::Done();

    RunSave(session_, [&] {
        // The row is inserted first when it is missing, so the UPDATE always has a row to change.
        if (!session_.Execute("SELECT 1 FROM Info WHERE SNO = ?", {cells::Logo.sno}).next())
            session_.Execute("INSERT INTO Info (SNO) VALUES (?)", {cells::Logo.sno});
        session_.Execute("UPDATE Info SET DES = ?, FileLength = ?, Picture = ? WHERE SNO = ?",
                         {"Logo", qint64(bytes.size()), bytes, cells::Logo.sno});
    });
    // The picture is read back so that the local file and the returned bytes hold what the
    // database kept.
    const QByteArray stored = picture();
    LocalFiles(session_.baseFolder(), session_.workstation()).saveLogo(stored);
    return Result::Done(stored);
}

} // namespace medvale::admin
