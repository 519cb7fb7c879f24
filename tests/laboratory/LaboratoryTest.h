#pragma once

#include "laboratory/ReportHeadings.h"
#include "laboratory/TestCatalogue.h"
#include "laboratory/TestStructure.h"
#include "support/ScriptedAsk.h"
#include "support/SignedInTest.h"

#include <string>
#include <vector>

namespace medvale::test {

using Rows = std::vector<std::string>;

// A database test of the laboratory services, with a user holding every right and the report
// headings 1 "HAEMATOLOGY" and 2 "CHEMISTRY".
class LaboratoryTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto& [number, name] : {std::pair{"1", "HAEMATOLOGY"}, std::pair{"2", "CHEMISTRY"}})
            ASSERT_TRUE(headings().save(number, name).done());
    }

    laboratory::TestCatalogue& catalogue() {
        if (!catalogue_)
            catalogue_.emplace(session());
        return *catalogue_;
    }
    laboratory::TestStructure& structure() {
        if (!structure_)
            structure_.emplace(session());
        return *structure_;
    }
    laboratory::ReportHeadings& headings() {
        if (!headings_)
            headings_.emplace(session());
        return *headings_;
    }

    // Saves a test of the type under the heading, nobody asked; its SNO.
    qint64 addTest(const QString& type, const QString& code, const QString& name, qint64 heading = 1,
                   const QString& price = "100", const QString& range = "1-2") {
        ScriptedAsk ask;
        laboratory::TestEntry entry{code, name, price, type, heading, "mg/dl", "", range};
        const auto saved = laboratory::TestCatalogue::IsSingleLine(type)
                               ? catalogue().saveSingleLine(entry, ask.ask())
                               : catalogue().saveSinglePage(entry, ask.ask());
        EXPECT_TRUE(saved.done()) << code.toStdString() << " " << saved.notice.text.toStdString();
        return saved.value;
    }
    // Adds a heading (and its lines) to a saved A/B test; the heading's number.
    qint64 addHeading(const QString& code, const QString& text, const QStringList& lines = {}) {
        const auto heading = structure().saveHeading(code, {0, text, 0});
        EXPECT_TRUE(heading.done()) << text.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(structure().saveLine(code, {heading.value.number, 0, line, "", "", "", 0}).done());
        return heading.value.number;
    }

private:
    std::optional<laboratory::TestCatalogue> catalogue_;
    std::optional<laboratory::TestStructure> structure_;
    std::optional<laboratory::ReportHeadings> headings_;
};

} // namespace medvale::test
