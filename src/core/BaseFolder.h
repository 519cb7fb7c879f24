#pragma once

#include <QString>

namespace medvale {

// The folder that holds a machine's embedded database and the workstation's local files.
class BaseFolder {
public:
    explicit BaseFolder(QString path);

    // The installed system folder when it exists and is writable, else a per-user data folder.
    static BaseFolder locate();
    // The folder an installation creates for the clinic's users.
    static QString systemPath();

    const QString& path() const { return path_; }
    // A path below the base folder, such as "MDV/Pnt.sys".
    QString file(const QString& relative) const;
    // The embedded database of this machine.
    QString embeddedDatabase() const;
    // Creates a sub-folder when it is missing; returns false when it cannot.
    bool ensureFolder(const QString& relative) const;

private:
    QString path_;
};

} // namespace medvale
