/*
 * Creates an empty, uniquely named temporary file, keeps it on disk and returns its path.
 */
#include "core/TempFileName.h"

#include <QDir>
#include <QTemporaryFile>

namespace medvale {

QString TempFileName() {
    QTemporaryFile file(QDir::tempPath() + "/perXXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

} // namespace medvale
