#pragma once

#include "ReceptionTest.h"
#include "reception/ChargeVisit.h"

namespace medvale::test {

// A saved visit of today (consultant 1) with a catalogue of X-ray, special diagnostic and general
// items, for the special diagnostics and general charges of the reception.
class ChargeTabsTest : public ReceptionTest {
protected:
    static inline const QString MrNumber = "202612-00001";

    void SetUp() override {
        ReceptionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1, 500);
        addVisit(MrNumber, session().clock().today(), 1, 1, 1, "ALI");
        addItem(1, 1, "CHEST X-RAY", 900);
        addItem(1, 2, "KNEE X-RAY", 600);
        addItem(2, 1, "ECHO", 2500);
        addItem(3, 5, "DRESSING", 300);
        addItem(3, 6, "DRIP", 150);
        addItem(3, 7, "DRESSING LARGE", 450);
        addItem(3, 8, "CARD", 100, 1);
    }

    void addItem(int type, qint64 sno, const QString& name, int amount, int everyVisit = 0) {
        session().Execute(
            "INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef) VALUES (?, ?, ?, ?, ?)",
            {type, sno, name, amount, everyVisit});
    }

    static reception::ChargeVisit visit(qint64 currentSession = 1) {
        return {MrNumber, currentSession, true, false, true};
    }

    // Account rows of a group in row order, money as amounts, the given columns joined by " | ".
    std::vector<std::string> account(int group, const QStringList& columns) {
        QSqlQuery query = session().Execute("SELECT " + columns.join(", ") +
                                                " FROM PAccount WHERE PRNo = ? AND LOC = ? ORDER BY SNO",
                                            {MrNumber, group});
        std::vector<std::string> result;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i) {
                const QString column = columns[i];
                const bool money = QStringList{"Amount", "Disc", "Amountin", "AmtRec"}.contains(column);
                cells << (money ? Money::fromSql(query.value(i)).toWholeString() : query.value(i).toString());
            }
            result.push_back(cells.join(" | ").toStdString());
        }
        return result;
    }
};

} // namespace medvale::test
