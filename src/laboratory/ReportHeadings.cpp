/*
 * Rules and queries for report headings. Static ListQuery builders give the heading list and the
 * tests inside or outside a heading. Session-backed actions save and delete headings and put tests
 * under them. Each action checks the current rights first, then checks its text, then writes
 * inside RunSave, and returns an Outcome for the screen to show. Typed heading numbers go through
 * HeadingNumber, so every write uses a number from 1 to Highest.
 */
#include "laboratory/ReportHeadings.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"
#include "laboratory/CatalogueRights.h"

#include <QRegularExpression>

namespace medvale::laboratory {

namespace {

// The heading number a text holds: digits only, 1 to 100; nothing otherwise.
std::optional<qint64> HeadingNumber(const QString& text) {
    // For example, " 042 " trims to "042" and gives 42. "101" passes the pattern but fails the
    // range, while "1000", "4a" and "" fail the pattern.
    static const QRegularExpression digits("^\\d{1,3}$");
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    const qint64 number = trimmed.toLongLong();
    if (number < 1 || number > ReportHeadings::Highest)
        return std::nullopt;
    return number;
}

ListQuery TestsOf(const QString& sql, qint64 heading, const QString& namePrefix) {
    // The heading is always the first bound value, so sql must hold exactly one ? before the name
    // filter is added.
    ListQuery query{sql, {heading}};
    if (!namePrefix.trimmed().isEmpty()) {
        // The ESCAPE '!' clause lets the pattern mark wildcard characters typed in the prefix as
        // literal.
        query.sql += " AND Name LIKE ? ESCAPE '!'";
        query.values << StartsWithPattern(namePrefix.trimmed());
    }
    // Code breaks ties between tests with the same name, so the order stays stable.
    query.sql += " ORDER BY Name, Code";
    return query;
}

} // namespace

ReportHeadings::ReportHeadings(Session& session)
    : session_(session) {}

ListQuery ReportHeadings::List() {
    return {"SELECT HID, HeadName FROM TestRepHeading ORDER BY HID", {}};
}

ListQuery ReportHeadings::TestsIn(qint64 heading, const QString& namePrefix) {
    return TestsOf("SELECT SNO, Code, Name, HID, POP FROM TMain WHERE HID = ?", heading, namePrefix);
}

// Tests without a heading are listed too, so they can be given one.
ListQuery ReportHeadings::TestsNotIn(qint64 heading, const QString& namePrefix) {
    return TestsOf("SELECT SNO, Code, Name, Price, HID FROM TMain WHERE (HID <> ? OR HID IS NULL)", heading,
                   namePrefix);
}

std::optional<qint64> ReportHeadings::proposeNew() {
    // A free number above Highest proposes nothing.
    const qint64 free = FirstFreeNumber(session_, "TestRepHeading", "HID", 1);
    return free <= Highest ? std::optional(free) : std::nullopt;
}

Outcome<ReportHeadings::Field, qint64> ReportHeadings::save(const QString& numberText, const QString& name) {
    using Result = Outcome<Field, qint64>;
    // Rights come before any field check, so a user without Test Saving never sees field errors.
    if (!session_.values().currentRights.has(TestSaving))
        return Result::NotPermitted();
    const QString headName = name.trimmed();
    // The name is checked before the number, so when both are wrong the name field gets the focus.
    if (headName.isEmpty())
        return Result::Stop("Head Name", "Enter Test Head name please.", Field::Name);
    const std::optional<qint64> number = HeadingNumber(numberText);
    if (!number)
        return Result::Stop("Head ID", "Enter a heading number from 1 to 100 please.", Field::Number);
    RunSave(session_, [&] {
        // The rename is tried first. If it changes no row, the number is new and is inserted, so
        // one action both adds and renames.
        if (session_.Execute("UPDATE TestRepHeading SET HeadName = ? WHERE HID = ?", {headName, *number})
                .numRowsAffected() == 0)
            session_.Execute("INSERT INTO TestRepHeading (HeadName, HID) VALUES (?, ?)", {headName, *number});
    });
    return Result::Done(*number);
}

Outcome<ReportHeadings::Field> ReportHeadings::remove(const QString& numberText, const Ask& ask) {
    using Result = Outcome<Field>;
    if (!session_.values().currentRights.has(TestDeletion))
        return Result::NotPermitted();
    const std::optional<qint64> number = HeadingNumber(numberText);
    // A number that no heading has is refused the same way as an empty one.
    if (!number || !RecordExists(session_, "TestRepHeading", "HID", "HID = ?", {*number}))
        return Result::Refused({MessageIcon::Information, "Delete", "Double click a heading to delete."});
    const Result inUse = Result::Stop("Delete", "The heading is in use. cannot delete it.");
    const auto used = [&] {
        return QueryHasRows(session_, "SELECT 1 FROM TMain WHERE HID = ?", {*number});
    };
    // This check comes before the question, so the user is never asked about a heading that cannot
    // be deleted.
    if (used())
        return inUse;
    if (!ask("Delete", "DO you want to delete the selected record?"))
        return Result::Declined();
    bool usedMeanwhile = false;
    RunSave(session_, [&] {
        // This is checked again inside the save, because a test may have moved under the heading
        // while the question was open.
        usedMeanwhile = used();
        if (!usedMeanwhile)
            session_.Execute("DELETE FROM TestRepHeading WHERE HID = ?", {*number});
    });
    return usedMeanwhile ? inUse : Result::Done();
}

Outcome<> ReportHeadings::addTest(qint64 heading, const QString& code) {
    if (!session_.values().currentRights.has(TestSaving))
        return Outcome<>::NotPermitted();
    if (!RecordExists(session_, "TestRepHeading", "HID", "HID = ?", {heading}))
        return Outcome<>::Stop("Test Heading", "Choose a test heading please.");
    bool moved = false;
    RunSave(session_, [&] {
        // If no row changes, the code is empty or matches no test, which leads to the "Select a
        // test" stop.
        moved = session_.Execute("UPDATE TMain SET HID = ? WHERE Code = ?", {heading, code.trimmed()})
                    .numRowsAffected() > 0;
    });
    return moved ? Outcome<>::Done() : Outcome<>::Stop("Test Heading", "Select a test to add please.");
}

} // namespace medvale::laboratory
