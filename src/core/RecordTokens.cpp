#include "core/RecordTokens.h"

#include "core/QueryHelpers.h"
#include "core/SecureRandom.h"

namespace medvale {

namespace {

QChar RandomCapital() {
    return QChar('A' + SecureRandomBelow(26));
}
QChar RandomDigit() {
    return QChar('0' + SecureRandomBelow(10));
}

bool UsedIn(Session& session, const QString& table, const QString& column, const QString& token) {
    return !table.trimmed().isEmpty() && RecordExists(session, table, column, column + " = ?", {token});
}

QString UniqueToken(Session& session, int length, const QString& column, const QString& firstTable,
                    const QString& secondTable) {
    for (;;) {
        const QString token = RandomToken(length);
        if (!UsedIn(session, firstTable, column, token) && !UsedIn(session, secondTable, column, token))
            return token;
    }
}

} // namespace

QString RandomToken(int length) {
    QString token;
    token.reserve(length);
    for (int i = 0; i < length; ++i)
        token += (i == 0 || SecureRandomBelow(2) == 0) ? RandomCapital() : RandomDigit();
    return token;
}

QString NewRecordToken(Session& session, int length, const QString& firstTable, const QString& secondTable) {
    return UniqueToken(session, length, "RNDT", firstTable, secondTable);
}

QString NewTempRecordToken(Session& session, int length, const QString& firstTable,
                           const QString& secondTable) {
    return UniqueToken(session, length, "TmpRNDT", firstTable, secondTable);
}

} // namespace medvale
