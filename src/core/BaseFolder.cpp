/*
 * Finds and names the folder holding the program's local files, and builds paths inside it.
 */
#include "core/BaseFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace medvale {

BaseFolder::BaseFolder(QString path)
    : path_(QDir::cleanPath(std::move(path))) {}

QString BaseFolder::systemPath() {
    return "/var/lib/medvale";
}

BaseFolder BaseFolder::locate() {
    const QFileInfo system(systemPath());
    // The system folder only when it exists and is writable; otherwise a medvale folder under the
    // user's generic data location.
    if (system.isDir() && system.isWritable())
        return BaseFolder(systemPath());
    return BaseFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/medvale");
}

QString BaseFolder::file(const QString& relative) const {
    return path_ + '/' + relative;
}

QString BaseFolder::embeddedDatabase() const {
    return file("MedvaleData.sqlite");
}

bool BaseFolder::ensureFolder(const QString& relative) const {
    // mkpath creates missing parents and returns true when the folder already exists.
    return QDir().mkpath(file(relative));
}

} // namespace medvale
