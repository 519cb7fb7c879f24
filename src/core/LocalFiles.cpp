/*
 * Reads and writes the workstation's one-value-per-line settings files below the base folder. Each
 * getter goes through readOrCreate, which writes a missing file with its first-start lines and
 * returns those, and Line, which turns a missing line into an empty string. Writes replace a whole
 * file through QSaveFile.
 */
#include "core/LocalFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace medvale {

namespace {

QString Line(const QStringList& lines, int index) {
    return index < lines.size() ? lines.at(index) : QString();
}

} // namespace

LocalFiles::LocalFiles(BaseFolder folder, QString computerName)
    : folder_(std::move(folder))
    , computerName_(std::move(computerName)) {}

void LocalFiles::ensureFolders() const {
    for (const char* name : {"MDV", "Vantora", "Kestra"})
        folder_.ensureFolder(name);
}

// An existing file that cannot be opened gives an empty list, so the getter sees empty lines
// rather than its first-start values.
QStringList LocalFiles::readOrCreate(const QString& relative, const QStringList& initial) const {
    QFile file(folder_.file(relative));
    if (!file.exists()) {
        write(relative, initial);
        return initial;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

bool LocalFiles::write(const QString& relative, const QStringList& lines) const {
    // The parent folder is made first so a first write into a fresh base folder succeeds;
    // QSaveFile only replaces the old file on commit, so a failed write leaves it as it was.
    folder_.ensureFolder(QFileInfo(relative).path());
    QSaveFile file(folder_.file(relative));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    return file.commit();
}

QString LocalFiles::workstationName() const {
    return Line(readOrCreate(WorkstationFile, {computerName_}), 0);
}

QString LocalFiles::dataServer() const {
    // Only the blank test trims: " " becomes "SERVER", while " db1" comes back as " DB1".
    const QString server = Line(readOrCreate(DataServerFile, {computerName_}), 0).toUpper();
    return server.trimmed().isEmpty() ? QString("SERVER") : server;
}

void LocalFiles::saveDataServer(const QString& dataServer) const {
    write(DataServerFile, {dataServer});
}

LocalFiles::LastUser LocalFiles::lastUser() const {
    const QStringList lines = readOrCreate(LastUserFile, {"0", "admin"});
    return {Line(lines, 0), Line(lines, 1)};
}

void LocalFiles::saveLastUser(const QString& number, const QString& name) const {
    write(LastUserFile, {number, name});
}

QString LocalFiles::workstationMode() const {
    const QString mode = Line(readOrCreate(ModeFile, {"Server"}), 0);
    return mode == "PP" || mode == "Client" ? QString("Client") : QString("Server");
}

void LocalFiles::saveWorkstationMode(const QString& mode) const {
    write(ModeFile, {mode});
}

std::optional<LocalFiles::ClinicHeader> LocalFiles::clinicHeader() const {
    // Existence is tested here, not in readOrCreate, so the first start can tell a new file from a
    // stored header and return nothing.
    if (!QFile::exists(folder_.file(ClinicHeaderFile))) {
        write(ClinicHeaderFile, {"SANAVIO", "(..)"});
        return std::nullopt;
    }
    const QStringList lines = readOrCreate(ClinicHeaderFile, {});
    return ClinicHeader{Line(lines, 0), Line(lines, 1)};
}

void LocalFiles::saveClinicHeader(const QStringList& lines) const {
    write(ClinicHeaderFile, lines);
}

QString LocalFiles::logoPath() const {
    return folder_.file(LogoFile);
}

bool LocalFiles::hasLogo() const {
    return QFile::exists(logoPath());
}

// Opened without the Text flag, so the picture's bytes are written unchanged.
bool LocalFiles::saveLogo(const QByteArray& picture) const {
    folder_.ensureFolder("Kestra");
    QSaveFile file(logoPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(picture);
    return file.commit();
}

} // namespace medvale
