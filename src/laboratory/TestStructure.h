#pragma once

#include "core/Outcome.h"

#include <QString>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// A heading of a multi-line test: its number within the test (HSNO) and its print position (HPNO).
struct TestHeading {
    qint64 number = 0;
    QString text;
    qint64 position = 0;
};

// A result line of one heading: its number within test and heading (DSNO), description, unit,
// default result, normal range (free text of any length and any number of lines) and print
// position (DPNO).
struct TestLine {
    qint64 heading = 0;
    qint64 number = 0;
    QString description;
    QString unit;
    QString result;
    QString range;
    qint64 position = 0;
};

// The headings (THeading) of an A/B test and the result lines (TDes) of each heading, as the
// "Single Page Test" grids edit them. A new row needs "Test Saving", a change or a move "Test
// Editing".
class TestStructure {
public:
    explicit TestStructure(Session& session);

    // In print order.
    std::vector<TestHeading> headings(const QString& code);
    std::vector<TestLine> lines(const QString& code, qint64 heading);

    // Writes a row of the headings grid. A row without a number is new and gets the test's next
    // heading number; a row without a position prints after the last. Done with the row as saved.
    Outcome<NoField, TestHeading> saveHeading(const QString& code, TestHeading heading);
    // Writes a row of the lines grid of one of the test's headings, numbered as above.
    Outcome<NoField, TestLine> saveLine(const QString& code, TestLine line);

    // Heading up (-1) or down (+1): the heading changes places with its neighbour in print order;
    // nothing happens at either end.
    Outcome<> moveHeading(const QString& code, qint64 heading, int step);
    // Line up or down within its heading.
    Outcome<> moveLine(const QString& code, qint64 heading, qint64 line, int step);

private:
    // Moves the row `number` of the ordered rows one place and writes positions 1, 2, 3 ...
    void move(const QString& table, const QString& numberColumn, const QString& positionColumn,
              const QString& condition, const QVariantList& values, qint64 number, int step);

    Session& session_;
};

} // namespace medvale::laboratory
