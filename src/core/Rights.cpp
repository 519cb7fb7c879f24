/*
 * Maps each Flag to its UsrRight column by position. A user's rights are kept as a 12 by 19 table
 * indexed by section minus 1 and by flag. UserRights selects Sect and all nineteen flag columns,
 * ordered by section, and fills the table row by row.
 */
#include "core/Rights.h"

#include "core/Session.h"

#include <QSqlRecord>

namespace medvale {

namespace {

// The order must match the enum Flag, since FlagColumn and UserRights index this array by the
// flag's value.
constexpr std::array<const char*, FlagCount> FlagColumns = {"Rvw", "RSav", "REDT", "Rdlt", "RRPt", "rA", "RB",
                                                            "RC",  "RD",   "RE",   "RF",   "Rg",   "Rh", "RI",
                                                            "RJ",  "RK",   "RL",   "RM",   "RN"};

bool ValidSection(int section) {
    return section >= 1 && section <= SectionCount;
}

} // namespace

QString FlagColumn(Flag flag) {
    return FlagColumns[static_cast<size_t>(flag)];
}

QString RightName(Right right) {
    // S(7, Flag::RE) gives "S7.RE".
    return QString("S%1.%2").arg(right.section).arg(FlagColumn(right.flag));
}

bool RightsMatrix::has(Right right) const {
    // A section outside 1 to 12 is never granted, and set ignores it, so neither indexes past the
    // array.
    return ValidSection(right.section) && flags_[right.section - 1][static_cast<size_t>(right.flag)];
}

void RightsMatrix::set(Right right, bool granted) {
    if (ValidSection(right.section))
        flags_[right.section - 1][static_cast<size_t>(right.flag)] = granted;
}

RightsMatrix RightsMatrix::all() {
    RightsMatrix matrix;
    for (auto& section : matrix.flags_)
        section.fill(true);
    return matrix;
}

RightsMatrix UserRights(Session& session, qint64 userId) {
    QStringList columns{"Sect"};
    for (const char* column : FlagColumns)
        columns << column;
    QSqlQuery query = session.Execute(
        "SELECT " + columns.join(", ") + " FROM UsrRight WHERE UID = ? ORDER BY Sect", {userId});
    RightsMatrix matrix;
    int rows = 0;
    while (query.next()) {
        ++rows;
        const int section = query.value(0).toInt();
        // Column 0 is Sect, so flag n sits in column n + 1; any non-zero value grants the flag.
        for (int flag = 0; flag < FlagCount; ++flag)
            matrix.set(S(section, static_cast<Flag>(flag)), query.value(flag + 1).toInt() != 0);
    }
    // A row whose section lies outside 1 to 12 still counts here, though set drops it. No rows at
    // all leave every right denied.
    if (rows != 0 && rows != SectionCount)
        throw DatabaseError(DatabaseError::Kind::Statement,
                            QString("The rights of user %1 are incomplete: %2 of %3 sections are stored.")
                                .arg(userId)
                                .arg(rows)
                                .arg(SectionCount));
    return matrix;
}

} // namespace medvale
