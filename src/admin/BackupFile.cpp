/*
 * Writes and checks the backup file format: a three-line header followed by the raw data, which is
 * either a SQLite file or a dump. WriteBackupFile hashes the data file once to fill in the
 * manifest. It then writes the header and copies the data through HashData into a QSaveFile,
 * committing only when the copy hashes the same. CheckBackupFile reads the header lines in order
 * and verifies their digest before it trusts the format number or the manifest; it then checks the
 * backend, the schema version, the data size and the data digest. ExtractBackupData later reopens
 * the file at the recorded offset and hashes the data again while copying it out.
 */
#include "admin/BackupFile.h"

#include "database/Migrations.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace medvale::admin {

namespace {

// The magic line is this prefix, which ends in a space, then the format number, e.g.
// "MEDVALE-BACKUP 1\n".
const QByteArray Magic = "MEDVALE-BACKUP ";
const QByteArray DigestPrefix = "sha256 ";
// Caps readLine for the manifest at 1 MiB; a manifest line that does not fit comes back without
// its newline and is refused as damaged.
constexpr qint64 LongestManifest = 1 << 20;
// HashData reads at most 1 MiB per step, so memory use does not grow with the size of the backup.
constexpr qint64 Chunk = 1 << 20;

QByteArray Sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Prepends "The file <name> ", so `what` must read as a predicate, e.g. "is empty: ...".
[[noreturn]] void Refuse(const QString& file, const QString& what) {
    throw BackupError(QString("The file %1 %2").arg(file, what));
}

// dataSize is written as a decimal string and read back with toLongLong, so the whole qint64
// survives without passing through a JSON number. The time is stored in UTC with milliseconds.
QByteArray ManifestJson(const BackupManifest& manifest) {
    QJsonObject rows;
    for (const auto& [table, count] : manifest.rowCounts)
        rows.insert(table, count);
    const QJsonObject json{
        {"backend", BackendName(manifest.backend)},
        {"schemaVersion", manifest.schemaVersion},
        {"programVersion", manifest.programVersion},
        {"made", manifest.made.toUTC().toString(Qt::ISODateWithMs)},
        {"rowCounts", rows},
        {"dataSize", QString::number(manifest.dataSize)},
        {"dataSha256", QString::fromLatin1(manifest.dataSha256)},
    };
    // Compact output has no line breaks, because the header is line based and the manifest must
    // stay one line.
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Returns nullopt for invalid JSON, a non-object, an unknown backend, a missing or negative
// schemaVersion, a dataSize that is not a number, or a digest that is not 64 characters long. A
// row count that is not a number becomes -1, and a time that does not parse leaves `made` invalid;
// neither is refused.
std::optional<BackupManifest> ParseManifest(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    BackupManifest manifest;
    const QString backend = json.value("backend").toString();
    if (backend != BackendName(Backend::Sqlite) && backend != BackendName(Backend::Postgres))
        return std::nullopt;
    manifest.backend = backend == BackendName(Backend::Sqlite) ? Backend::Sqlite : Backend::Postgres;
    manifest.schemaVersion = json.value("schemaVersion").toInt(-1);
    manifest.programVersion = json.value("programVersion").toString();
    manifest.made = QDateTime::fromString(json.value("made").toString(), Qt::ISODateWithMs);
    const QJsonObject rows = json.value("rowCounts").toObject();
    for (auto row = rows.begin(); row != rows.end(); ++row)
        manifest.rowCounts[row.key()] = row.value().toInteger(-1);
    // If dataSize is missing or is not a number, `sized` stays false and the manifest is refused.
    bool sized = false;
    manifest.dataSize = json.value("dataSize").toString().toLongLong(&sized);
    manifest.dataSha256 = json.value("dataSha256").toString().toLatin1();
    // 64 is the length of a SHA-256 digest in hex (32 bytes).
    if (manifest.schemaVersion < 0 || !sized || manifest.dataSha256.size() != 64)
        return std::nullopt;
    return manifest;
}

// Hashes `length` bytes of `in`, copying them into `out` when one is given. Returns the hex digest,
// or an empty one when `in` ends early.
QByteArray HashData(QIODevice& in, qint64 length, QIODevice* out) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (length > 0) {
        const QByteArray chunk = in.read(std::min(length, Chunk));
        // An empty read means the device ended early or failed; the empty digest never equals a
        // 64-character stored one, so callers treat it as a mismatch.
        if (chunk.isEmpty())
            return {};
        // A failed write throws rather than returning an empty digest, so the message can say the
        // copy failed rather than that the source was short.
        if (out && out->write(chunk) != chunk.size())
            throw BackupError(
                QString("The copy of the backup's data cannot be written: %1").arg(out->errorString()));
        hash.addData(chunk);
        // Subtracts what was actually read, since read may return fewer bytes than asked for.
        length -= chunk.size();
    }
    return hash.result().toHex();
}

// E.g. found 900, recorded 1000 gives "it holds 900 bytes of data where its manifest records 1000;
// it was cut short."
QString DataSizeProblem(qint64 found, qint64 recorded) {
    return QString("is damaged: it holds %1 bytes of data where its manifest records %2; %3")
        .arg(found)
        .arg(recorded)
        .arg(found < recorded ? "it was cut short." : "something was added to its end.");
}

} // namespace

QByteArray EncodeBackupHeader(const BackupManifest& manifest, int formatVersion) {
    const QByteArray lines = Magic + QByteArray::number(formatVersion) + '\n' + ManifestJson(manifest) + '\n';
    // The digest covers both lines including their newlines; CheckBackupFile hashes magicLine +
    // manifestLine exactly as read, newlines included, so the two match.
    return lines + DigestPrefix + Sha256Hex(lines) + '\n';
}

CheckedBackup CheckBackupFile(const QString& file, Backend target) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QString("The backup file %1 does not exist.").arg(file));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QString("The backup file %1 cannot be read.").arg(file));
    if (in.size() == 0)
        Refuse(file, "is empty: it is not a backup of this program.");
    // The magic line must end in a newline within its 64-byte cap, so a binary file is refused
    // here.
    const QByteArray magicLine = in.readLine(64);
    if (!magicLine.startsWith(Magic) || !magicLine.endsWith('\n')) {
        // The legacy check only chooses the wording of the refusal; a legacy file is never
        // accepted here.
        if (DetectLegacyBackup(file) != LegacyBackup::None)
            Refuse(file, "was written before backups carried a checked header; restore it with "
                         "--unverified if you trust where it comes from.");
        Refuse(file, "is not a backup of this program.");
    }
    // Every format keeps these three header lines, so an older program can tell a newer backup from
    // a damaged one.
    const QByteArray manifestLine = in.readLine(LongestManifest);
    const QByteArray digestLine = in.readLine(128);
    // The digest is checked before the format number is parsed, so a damaged digit is reported as
    // damage and not as a newer format.
    if (!manifestLine.endsWith('\n') ||
        digestLine != DigestPrefix + Sha256Hex(magicLine + manifestLine) + '\n')
        Refuse(file, "is damaged: its header does not match the digest it carries.");
    bool numbered = false;
    // The text after the magic prefix, with the newline trimmed, must be a positive integer.
    const int format = magicLine.mid(Magic.size()).trimmed().toInt(&numbered);
    if (!numbered || format < 1)
        Refuse(file, "is not a backup of this program.");
    if (format > BackupFormatVersion)
        Refuse(file, QString("was made by a newer program (backup format %1; this program reads format %2).")
                         .arg(format)
                         .arg(BackupFormatVersion));
    // chopped(1) drops the newline that the line was checked to end with.
    const std::optional<BackupManifest> manifest = ParseManifest(manifestLine.chopped(1));
    if (!manifest)
        Refuse(file, "is damaged: its manifest cannot be read.");
    if (manifest->backend != target)
        Refuse(file, QString("was made from a %1 database and cannot be restored into %2.")
                         .arg(BackendName(manifest->backend), BackendName(target)));
    if (manifest->schemaVersion > schema::NewestSchemaVersion())
        Refuse(file, QString("was made by a newer program: its database layout is version %1, this "
                             "program knows up to version %2.")
                         .arg(manifest->schemaVersion)
                         .arg(schema::NewestSchemaVersion()));
    // After the three header lines, pos() is where the data starts.
    const CheckedBackup backup{file, *manifest, in.pos()};
    // E.g. a 5000-byte file with data starting at 300 must record dataSize 4700.
    const qint64 dataSize = in.size() - backup.dataOffset;
    if (dataSize != manifest->dataSize)
        Refuse(file, DataSizeProblem(dataSize, manifest->dataSize));
    // Reading continues from the current position, which is the data offset; passing nullptr means
    // nothing is copied.
    if (HashData(in, dataSize, nullptr) != manifest->dataSha256)
        Refuse(file, "is damaged: the SHA-256 of its data differs from the one in its manifest.");
    return backup;
}

BackupManifest WriteBackupFile(const QString& file, BackupManifest manifest, const QString& dataFile) {
    QFile data(dataFile);
    if (!data.open(QIODevice::ReadOnly))
        throw BackupError(QString("The backup's data %1 cannot be read.").arg(dataFile));
    manifest.dataSize = data.size();
    // The first pass only hashes the data, so the header can hold the digest and size before any
    // data is written; seek(0) then rewinds for the copy.
    manifest.dataSha256 = HashData(data, manifest.dataSize, nullptr);
    // QSaveFile writes to a temporary file and replaces `file` only on commit, so a throw before
    // commit leaves any earlier file in place.
    QSaveFile out(file);
    // An empty digest means the data file ended before its size was reached.
    if (manifest.dataSha256.isEmpty() || !data.seek(0))
        throw BackupError(QString("The backup's data %1 cannot be read.").arg(dataFile));
    if (!out.open(QIODevice::WriteOnly))
        throw BackupError(QString("The backup file %1 cannot be written: %2").arg(file, out.errorString()));
    const QByteArray header = EncodeBackupHeader(manifest);
    const bool copied =
        out.write(header) == header.size() && HashData(data, manifest.dataSize, &out) == manifest.dataSha256;
    if (!copied || !out.commit())
        throw BackupError(QString("The backup file %1 cannot be written: %2").arg(file, out.errorString()));
    return manifest;
}

void ExtractBackupData(const CheckedBackup& backup, QIODevice& out) {
    QFile in(backup.file);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(backup.dataOffset))
        throw BackupError(QString("The backup file %1 cannot be read.").arg(backup.file));
    // A digest mismatch catches data that changed or was cut short since the check; !atEnd()
    // catches bytes added after the recorded size.
    if (HashData(in, backup.manifest.dataSize, &out) != backup.manifest.dataSha256 || !in.atEnd())
        Refuse(backup.file, "changed while it was being read.");
}

LegacyBackup DetectLegacyBackup(const QString& file) {
    QFile in(file);
    // A file that cannot be opened counts as None, so the caller gives its plain refusal.
    if (!in.open(QIODevice::ReadOnly))
        return LegacyBackup::None;
    const QByteArray start = in.read(64);
    // The 16 bytes include the literal's terminating zero, matching the SQLite file header's
    // trailing zero byte.
    if (start.startsWith(QByteArray("SQLite format 3", 16)))
        return LegacyBackup::SqliteFile;
    // A plain-text pg_dump script begins with this comment block.
    if (start.startsWith("--\n-- PostgreSQL database dump\n"))
        return LegacyBackup::PostgresScript;
    return LegacyBackup::None;
}

} // namespace medvale::admin
