/*
 * Turns a workstation's data server text into a backend choice with host and port, raising
 * DatabaseError for a bad port.
 */
#include "core/DataServer.h"

#include "core/DatabaseError.h"

#include <QSysInfo>

namespace medvale {

namespace {

int ParsePort(const QString& text, const QString& whole) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost,
                            QString("The data server \"%1\" does not name a valid port.").arg(whole));
    return port;
}

} // namespace

DataServer ResolveDataServer(const QString& dataServerText, const QString& computerName) {
    const QString text = dataServerText.trimmed();
    if (text.isEmpty() || text.compare("LOCAL", Qt::CaseInsensitive) == 0 ||
        text.compare(computerName.trimmed(), Qt::CaseInsensitive) == 0)
        return {};

    DataServer server;
    server.backend = Backend::Postgres;
    // Bracketed IPv6: "[::1]:5433" gives host "::1" and port 5433; "[::1]" keeps the default port
    // 5432.
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        server.host = text.mid(1, close - 1);
        if (close > 0 && text.size() > close + 1 && text.at(close + 1) == ':')
            server.port = ParsePort(text.mid(close + 2), text);
        return server;
    }
    const qsizetype colon = text.indexOf(':');
    // Without brackets, more than one colon means a bare IPv6 address, taken whole as the host
    // with the default port.
    if (colon < 0 || text.count(':') > 1) {
        server.host = text;
        return server;
    }
    // "db1:5433" gives host "db1" and port 5433; "db1:" throws, since an empty port is no number.
    server.host = text.left(colon);
    server.port = ParsePort(text.mid(colon + 1), text);
    return server;
}

QString LocalComputerName() {
    return QSysInfo::machineHostName().left(255);
}

} // namespace medvale
