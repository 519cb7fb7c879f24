#pragma once

#include "core/Outcome.h"
#include "laboratory/ListQuery.h"

#include <optional>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// The report headings (TestRepHeading): the sections of the printed laboratory report, numbered 1
// to 100, and which tests print under each. Saving a heading or moving a test under it needs "Test
// Saving", deleting one "Test Deletion".
class ReportHeadings {
public:
    static constexpr qint64 Highest = 100;

    // The fields a refusal names.
    enum class Field { Number, Name };

    explicit ReportHeadings(Session& session);

    // Every heading: HID, HeadName, by number.
    static ListQuery List();
    // The tests under the heading (SNO, Code, Name, HID, POP) and the others (SNO, Code, Name, Price,
    // HID), whose names begin with the text (taken literally), by name.
    static ListQuery TestsIn(qint64 heading, const QString& namePrefix);
    static ListQuery TestsNotIn(qint64 heading, const QString& namePrefix);

    // The first number from 1 to 100 that no heading has; nothing when all are taken.
    std::optional<qint64> proposeNew();
    // Adds the heading, or renames it when the number exists. Done with its number.
    Outcome<Field, qint64> save(const QString& numberText, const QString& name);
    // Deletes the heading, refused while a test prints under it.
    Outcome<Field> remove(const QString& numberText, const Ask& ask);
    // Puts the test under the heading.
    Outcome<> addTest(qint64 heading, const QString& code);

private:
    Session& session_;
};

} // namespace medvale::laboratory
