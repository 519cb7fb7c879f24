#pragma once

#include "core/BaseFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace medvale {

// The workstation's own small files under the base folder: one value per line, each file written
// whole. Reading creates a missing file with its first-start contents. Every step ignores its own
// errors, so an unreadable file leaves the value its caller starts with.
class LocalFiles {
public:
    static constexpr const char* WorkstationFile = "MDV/Pnt.sys";
    static constexpr const char* DataServerFile = "MDV/DServr.sys";
    static constexpr const char* LastUserFile = "MDV/PSUser.SYS";
    static constexpr const char* ModeFile = "Vantora/PP.txt";
    static constexpr const char* ClinicHeaderFile = "Vantora/HSPName.txt";
    static constexpr const char* LogoFile = "Kestra/Vantora.jpg";

    struct LastUser {
        QString number;
        QString name;
    };
    struct ClinicHeader {
        QString name;
        QString address;
    };

    LocalFiles(BaseFolder folder, QString computerName);

    // Creates the folders "MDV", "Vantora" and "Kestra" when they are missing.
    void ensureFolders() const;

    // "MDV/Pnt.sys", created with the computer name.
    QString workstationName() const;
    // "MDV/DServr.sys", created with the computer name; read in capitals, "SERVER" when blank.
    QString dataServer() const;
    void saveDataServer(const QString& dataServer) const;
    // "MDV/PSUser.SYS", created with "0" and "admin".
    LastUser lastUser() const;
    void saveLastUser(const QString& number, const QString& name) const;
    // "Vantora/PP.txt", created with "Server": "Client" when it holds "PP" or "Client", else "Server".
    QString workstationMode() const;
    void saveWorkstationMode(const QString& mode) const;
    // "Vantora/HSPName.txt" lines 1 and 2. A missing file is created with "SANAVIO" and "(..)" and
    // gives nothing this time: the labels stay empty until the next start.
    std::optional<ClinicHeader> clinicHeader() const;
    void saveClinicHeader(const QStringList& lines) const;
    // "Kestra/Vantora.jpg", the clinic's logo exported from the database.
    QString logoPath() const;
    bool hasLogo() const;
    bool saveLogo(const QByteArray& picture) const;

private:
    QStringList readOrCreate(const QString& relative, const QStringList& initial) const;
    bool write(const QString& relative, const QStringList& lines) const;

    BaseFolder folder_;
    QString computerName_;
};

} // namespace medvale
