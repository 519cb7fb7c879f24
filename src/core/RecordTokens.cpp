/*
 * Draws random tokens of capitals and digits from the secure generator. It draws again until no
 * row of the named tables holds the token in the given column. Used asks both tables in one
 * SELECT.
 */
#include "core/RecordTokens.h"

#include "core/SecureRandom.h"
#include "core/Session.h"

namespace medvale {

namespace {

QChar RandomCapital() {
    // SecureRandomBelow(26) gives 0 to 25, so 'A' to 'Z'.
    return QChar('A' + SecureRandomBelow(26));
}
QChar RandomDigit() {
    return QChar('0' + SecureRandomBelow(10));
}

// One lookup for both tables; a blank table name is not looked in.
bool Used(Session& session, const QString& column, const QString& token, const QString& firstTable,
          const QString& secondTable) {
    QStringList lookups;
    QVariantList values;
    for (const QString& table : {firstTable.trimmed(), secondTable.trimmed()}) {
        if (table.isEmpty())
            continue;
        lookups << "EXISTS (SELECT 1 FROM " + table + " WHERE " + column + " = ?)";
        values << token;
    }
    // With both table names blank nothing is queried, and every token counts as unused.
    if (lookups.isEmpty())
        return false;
    // With two tables the token is bound twice, once for each EXISTS.
    Rows used = session.Run("SELECT CASE WHEN " + lookups.join(" OR ") + " THEN 1 ELSE 0 END", values);
    return used.next() && used.value(0).toInt() == 1;
}

QString UniqueToken(Session& session, int length, const QString& column, const QString& firstTable,
                    const QString& secondTable) {
    // There is no limit on attempts: the loop ends only when a drawn token is unused.
    for (;;) {
        const QString token = RandomToken(length);
        if (!Used(session, column, token, firstTable, secondTable))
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
