/*
 * Reads and writes the headings (THeading) and result lines (TDes) of one test, each scoped by the
 * trimmed test code and, for lines, the heading number, and reorders them. Both saves check a
 * right first: editing for a row that already has a number, saving for a new one. Each then checks
 * that its parents exist and, inside RunSave, updates by number or falls back to an insert with a
 * drawn number. Both moves read the ordered rows, swap one row with its neighbour and rewrite the
 * positions as 1, 2, 3 ...
 */
#include "laboratory/TestStructure.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"
#include "laboratory/CatalogueRights.h"

#include <algorithm>

namespace medvale::laboratory {

namespace {

// Both saves stop with this when the code has no TMain row.
const QString NoTest = "Save the test before its headings and lines.";

} // namespace

TestStructure::TestStructure(Session& session)
    : session_(session) {}

// Ordering by position and then by number breaks ties between equal positions the same way move()
// does, so the grid shows the order that a move starts from.
std::vector<TestHeading> TestStructure::headings(const QString& code) {
    Rows rows = session_.Run("SELECT HSNO, Heading, HPNO FROM THeading WHERE Code = ? ORDER BY HPNO, HSNO",
                             {code.trimmed()});
    std::vector<TestHeading> result;
    while (rows.next())
        result.push_back({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toLongLong()});
    return result;
}

std::vector<TestLine> TestStructure::lines(const QString& code, qint64 heading) {
    Rows rows =
        session_.Run("SELECT DSNO, DES, UNIT, RESULT, Range, DPNO FROM TDes WHERE CODE = ? AND HSNO = ?"
                     " ORDER BY DPNO, DSNO",
                     {code.trimmed(), heading});
    std::vector<TestLine> result;
    while (rows.next())
        result.push_back({heading, rows.value(0).toLongLong(), rows.value(1).toString(),
                          rows.value(2).toString(), rows.value(3).toString(), rows.value(4).toString(),
                          rows.value(5).toLongLong()});
    return result;
}

Outcome<NoField, TestHeading> TestStructure::saveHeading(const QString& typedCode, TestHeading heading) {
    using Result = Outcome<NoField, TestHeading>;
    // A positive number means the row already exists, so it is an edit; zero or less means a new
    // row.
    if (!session_.values().currentRights.has(heading.number > 0 ? TestEditing : TestSaving))
        return Result::NotPermitted();
    const QString code = typedCode.trimmed();
    if (!RecordExists(session_, "TMain", "Code", "Code = ?", {code}))
        return Result::Stop("Code", NoTest);
    TestHeading saved;
    // The body starts again from the caller's row, so every run of it begins from the same values.
    RunSave(session_, [&] {
        saved = heading;
        // With no position, NextNumberWhere over HPNO for this test places the heading after the
        // test's existing headings.
        if (saved.position <= 0)
            saved.position = NextNumberWhere(session_, "THeading", "HPNO", "Code = ?", {code});
        const QVariantList values{saved.text.trimmed(), saved.position};
        // Only a numbered row that still matches is updated. A numbered row that is gone falls
        // through and is inserted under its own number.
        if (saved.number > 0 &&
            session_.Execute("UPDATE THeading SET Heading = ?, HPNO = ? WHERE Code = ? AND HSNO = ?",
                             values + QVariantList{code, saved.number})
                    .numRowsAffected() > 0)
            return;
        if (saved.number <= 0)
            saved.number = DrawNumber(session_, "THeading", "HSNO", "Code = ?", {code});
        session_.Execute("INSERT INTO THeading (Heading, HPNO, Code, HSNO) VALUES (?, ?, ?, ?)",
                         values + QVariantList{code, saved.number});
    });
    // The returned text is trimmed to match what was written.
    saved.text = saved.text.trimmed();
    return Result::Done(saved);
}

Outcome<NoField, TestLine> TestStructure::saveLine(const QString& typedCode, TestLine line) {
    using Result = Outcome<NoField, TestLine>;
    if (!session_.values().currentRights.has(line.number > 0 ? TestEditing : TestSaving))
        return Result::NotPermitted();
    const QString code = typedCode.trimmed();
    if (!RecordExists(session_, "TMain", "Code", "Code = ?", {code}))
        return Result::Stop("Code", NoTest);
    // A line needs its heading to exist under the same test, and the refusal points at the
    // "Heading" field.
    if (!RecordExists(session_, "THeading", "HSNO", "Code = ? AND HSNO = ?", {code, line.heading}))
        return Result::Stop("Heading", "Choose a heading of the test first.");
    TestLine saved;
    RunSave(session_, [&] {
        saved = line;
        const QVariantList where{code, saved.heading};
        if (saved.position <= 0)
            saved.position = NextNumberWhere(session_, "TDes", "DPNO", "CODE = ? AND HSNO = ?", where);
        // The range is stored untrimmed, so its line breaks and spacing stay as typed.
        const QVariantList values{saved.description.trimmed(), saved.unit.trimmed(), saved.result.trimmed(),
                                  saved.range, saved.position};
        // The same update-or-insert as saveHeading, keyed by code, heading and line number.
        if (saved.number > 0 &&
            session_.Execute("UPDATE TDes SET DES = ?, UNIT = ?, RESULT = ?, Range = ?, DPNO = ?"
                             " WHERE CODE = ? AND HSNO = ? AND DSNO = ?",
                             values + where + QVariantList{saved.number})
                    .numRowsAffected() > 0)
            return;
        if (saved.number <= 0)
            saved.number = DrawNumber(session_, "TDes", "DSNO", "CODE = ? AND HSNO = ?", where);
        session_.Execute("INSERT INTO TDes (DES, UNIT, RESULT, Range, DPNO, CODE, HSNO, DSNO)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         values + where + QVariantList{saved.number});
    });
    return Result::Done(saved);
}

Outcome<> TestStructure::moveHeading(const QString& code, qint64 heading, int step) {
    if (!session_.values().currentRights.has(TestEditing))
        return Outcome<>::NotPermitted();
    RunSave(session_, [&] { move("THeading", "HSNO", "HPNO", "Code = ?", {code.trimmed()}, heading, step); });
    return Outcome<>::Done();
}

Outcome<> TestStructure::moveLine(const QString& code, qint64 heading, qint64 line, int step) {
    if (!session_.values().currentRights.has(TestEditing))
        return Outcome<>::NotPermitted();
    RunSave(session_, [&] {
        move("TDes", "DSNO", "DPNO", "CODE = ? AND HSNO = ?", {code.trimmed(), heading}, line, step);
    });
    return Outcome<>::Done();
}

void TestStructure::move(const QString& table, const QString& numberColumn, const QString& positionColumn,
                         const QString& condition, const QVariantList& values, qint64 number, int step) {
    // The ordering here matches the one that headings() and lines() use.
    Rows rows = session_.Run(QString("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %2, %1")
                                 .arg(numberColumn, positionColumn, table, condition),
                             values);
    std::vector<std::pair<qint64, qint64>> order;
    while (rows.next())
        order.emplace_back(rows.value(0).toLongLong(), rows.value(1).toLongLong());
    // The result set is finished before any UPDATE runs on the same session.
    rows.finish();
    const auto found =
        std::find_if(order.begin(), order.end(), [&](const auto& row) { return row.first == number; });
    // A number that is not among the rows, for example one deleted meanwhile, changes nothing.
    if (found == order.end())
        return;
    const auto place = found - order.begin();
    const auto target = place + step;
    // At either end the target falls outside the rows and nothing is written. For example, with 3
    // rows, place 0 and step -1 give target -1.
    if (target < 0 || target >= static_cast<long>(order.size()))
        return;
    // Only the numbers swap, and each position stays with its slot. The loop then gives slot i the
    // position i + 1.
    std::swap(order[place].first, order[target].first);
    // Positions 1, 2, 3 ... in the new order, so equal or missing positions move as well.
    for (qsizetype index = 0; index < static_cast<qsizetype>(order.size()); ++index) {
        const qint64 position = index + 1;
        const bool moved = index == place || index == target;
        // A swapped slot still holds its old position value, so `moved` forces its write even when
        // that value already equals the new one. Example: A(1), B(1), C(3) with C moved up gives
        // A, C, B. A stays at 1, C is written as 2, and B is written as 3 only because it moved.
        if (order[index].second != position || moved)
            session_.Execute(QString("UPDATE %1 SET %2 = ? WHERE %3 AND %4 = ?")
                                 .arg(table, positionColumn, condition, numberColumn),
                             QVariantList{position} + values + QVariantList{order[index].first});
    }
}

} // namespace medvale::laboratory
