#include "reception/VisitCharges.h"
#include "ReceptionTest.h"
#include "reception/VisitRegistration.h"

namespace medvale::test {
namespace {

using reception::ChargeLine;
using reception::VisitCharges;
using reception::VisitRecord;
using reception::VisitRegistration;
using Rows = std::vector<std::string>;

// A visit of a consultant with fee 500 and the default charges 100 and 50 in the catalogue, beside a
// default of another account type and a chosen-at-the-desk item that never reach the OPD lines.
class VisitChargesTest : public ReceptionTest {
protected:
    void SetUp() override {
        ReceptionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1, 500);
        addSubAccount(1, 3, "CARD", 100, 1);
        addSubAccount(2, 3, "FILE", 50, 1);
        addSubAccount(3, 3, "DRESSING", 70, 0);
        addSubAccount(4, 1, "CHEST X-RAY", 900, 1);
    }

    void addSubAccount(qint64 sno, int type, const QString& name, int amount, int everyVisit) {
        session().Execute(
            "INSERT INTO SubAccounts (SNO, ACCTID, ExpName, Amount, LDef) VALUES (?, ?, ?, ?, ?)",
            {sno, type, name, amount, everyVisit});
    }

    // A new visit typed with consultant 1 chosen and its fee applied, saved.
    VisitRecord saveNew(VisitRegistration& registration) {
        VisitRecord record = registration.clear();
        record.name = "ALI";
        record.departmentId = 1;
        record.consultantId = 1;
        registration.charges().applyFee(Money::fromWhole(500));
        save(registration, record);
        return record;
    }

    void save(VisitRegistration& registration, VisitRecord& record) {
        ScriptedAsk ask({registration.isNew()});
        ASSERT_TRUE(registration.save(record, ask.ask()).done());
    }

    static ChargeLine line(VisitCharges& charges, int head) {
        for (const ChargeLine& line : charges.lines())
            if (line.head == head)
                return line;
        ADD_FAILURE() << "No line of head " << head;
        return {};
    }

    static Rows shown(VisitCharges& charges) {
        Rows result;
        for (const ChargeLine& l : charges.lines())
            result.push_back(QString("%1 | %2 | %3 | %4 | %5 | %6")
                                 .arg(l.head)
                                 .arg(l.subAccount)
                                 .arg(l.details, l.price.toString(), l.discount.toString(), l.net.toString())
                                 .toStdString());
        return result;
    }

    // The OPD account rows: head, sub account, details, amount, discount, net, received.
    Rows posted() {
        Rows result;
        QSqlQuery query =
            session().Execute("SELECT ActNo, COALESCE(SNO2, 0), Details, Amount, Disc, Amountin,"
                              " AmtRec FROM PAccount WHERE LOC = 4 ORDER BY ActNo DESC, SNO2");
        while (query.next())
            result.push_back(
                QString("%1 | %2 | %3 | %4 | %5 | %6 | %7")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         Money::fromSql(query.value(3)).toString(), Money::fromSql(query.value(4)).toString(),
                         Money::fromSql(query.value(5)).toString(), Money::fromSql(query.value(6)).toString())
                    .toStdString());
        return result;
    }
};

// Defaults 100 and 50 with a fee of 500: three lines on the screen and three account rows of 650,
// each default on its own row by its sub account, under the visit and one record token.
TEST_P(VisitChargesTest, EveryLinePostsToItsOwnRow) {
    VisitRegistration registration(session());
    registration.clear();
    registration.charges().applyFee(Money::fromWhole(500));
    EXPECT_EQ(shown(registration.charges()),
              (Rows{"113 | 0 | Doctor Fee | 500.00 | 0.00 | 500.00", "3 | 1 | CARD | 100.00 | 0.00 | 100.00",
                    "3 | 2 | FILE | 50.00 | 0.00 | 50.00"}));
    EXPECT_EQ(registration.charges().total(), Money::fromWhole(650));

    saveNew(registration);
    EXPECT_EQ(posted(), (Rows{"113 | 0 | Doctor Fee | 500.00 | 0.00 | 500.00 | 500.00",
                              "3 | 1 | CARD | 100.00 | 0.00 | 100.00 | 100.00",
                              "3 | 2 | FILE | 50.00 | 0.00 | 50.00 | 50.00"}));
    const QString visit = QString::number(*registration.visitSno());
    EXPECT_EQ(
        rows("SELECT DISTINCT RefNo, Code, PRNo, DID, length(RNDT) FROM PAccount"),
        (Rows{visit.toStdString() + " | OPD | " + registration.mrNumber().toStdString() + " | 1 | 20"}));
}

// A discount of 100 on the fee nets 400 and the accounts tab shows 550; a discount above the price
// is refused and the line keeps its discount; another consultant reprices the fee and keeps the
// discount; saving again updates the same rows.
TEST_P(VisitChargesTest, DiscountsAndRepricing) {
    VisitRegistration registration(session());
    VisitRecord record = registration.clear();
    record.name = "ALI";
    record.departmentId = 1;
    record.consultantId = 1;
    VisitCharges& charges = registration.charges();
    charges.applyFee(Money::fromWhole(500));

    EXPECT_TRUE(charges.setDiscount(line(charges, 113), Money::fromWhole(100)).done());
    const auto tooLarge = charges.setDiscount(line(charges, 113), Money::fromWhole(600));
    EXPECT_EQ(tooLarge.result, OutcomeResult::Refused);
    EXPECT_EQ(tooLarge.notice.text, "Extra Large Discount.");
    EXPECT_EQ(tooLarge.notice.title, "Extra L Disc");
    EXPECT_EQ(line(charges, 113).net, Money::fromWhole(400));
    save(registration, record);
    EXPECT_EQ(posted().front(), "113 | 0 | Doctor Fee | 500.00 | 100.00 | 400.00 | 400.00");
    const auto totals = VisitCharges::totals(charges.accounts(registration.mrNumber()));
    EXPECT_EQ(totals.net, Money::fromWhole(550));
    EXPECT_EQ(totals.received, Money::fromWhole(550));

    addConsultant(2, "DR TWO", 1, 800);
    record.consultantId = 2;
    charges.applyFee(Money::fromWhole(800));
    EXPECT_EQ(shown(charges).front(), "113 | 0 | Doctor Fee | 800.00 | 100.00 | 700.00");
    save(registration, record);
    EXPECT_EQ(posted(), (Rows{"113 | 0 | Doctor Fee | 800.00 | 100.00 | 700.00 | 700.00",
                              "3 | 1 | CARD | 100.00 | 0.00 | 100.00 | 100.00",
                              "3 | 2 | FILE | 50.00 | 0.00 | 50.00 | 50.00"}));
}

// Switching a saved visit to a consultant without a fee takes the fee off the account.
TEST_P(VisitChargesTest, RemovedFeeIsNoLongerCharged) {
    VisitRegistration registration(session());
    VisitRecord record = saveNew(registration);
    ASSERT_TRUE(registration.load(*registration.visitSno(), reception::Direction::Backward));
    EXPECT_EQ(shown(registration.charges()).size(), 3U);
    addConsultant(2, "DR FREE", 1, 0);
    record.consultantId = 2;
    registration.charges().applyFee(Money());
    save(registration, record);
    EXPECT_EQ(posted(), (Rows{"3 | 1 | CARD | 100.00 | 0.00 | 100.00 | 100.00",
                              "3 | 2 | FILE | 50.00 | 0.00 | 50.00 | 50.00"}));
}

// Refresh undoes a discount not yet saved: a saved visit shows its account rows again; a visit not
// yet saved gets its default charges again instead of losing every line.
TEST_P(VisitChargesTest, RefreshReadsTheChargesAgain) {
    VisitRegistration registration(session());
    registration.clear();
    VisitCharges& charges = registration.charges();
    charges.applyFee(Money::fromWhole(500));
    ASSERT_TRUE(charges.setDiscount(line(charges, 3), Money::fromWhole(20)).done());
    EXPECT_TRUE(registration.reloadCharges()) << "a new visit: the fee is applied again";
    charges.applyFee(Money::fromWhole(500));
    EXPECT_EQ(charges.total(), Money::fromWhole(650));

    saveNew(registration);
    ASSERT_TRUE(charges.setDiscount(line(charges, 113), Money::fromWhole(100)).done());
    EXPECT_FALSE(registration.reloadCharges());
    EXPECT_EQ(shown(charges),
              (Rows{"113 | 0 | Doctor Fee | 500.00 | 0.00 | 500.00", "3 | 1 | CARD | 100.00 | 0.00 | 100.00",
                    "3 | 2 | FILE | 50.00 | 0.00 | 50.00"}));
}

// A line of an earlier accounts session is shown but cannot be edited; without the discount right
// no line can.
TEST_P(VisitChargesTest, EarlierSessionAndRightsLockLines) {
    VisitRegistration registration(session());
    saveNew(registration);
    const qint64 visit = *registration.visitSno();
    session().Execute("UPDATE AccSessions SET Act = 0");
    session().Execute("INSERT INTO AccSessions (SNID, SecID, Act, UID) VALUES (2, 1, 1, 0)");
    registration.clear();
    ASSERT_TRUE(registration.load(visit, reception::Direction::Backward));
    VisitCharges& charges = registration.charges();
    const ChargeLine fee = line(charges, 113);
    EXPECT_FALSE(charges.editable(fee));
    EXPECT_FALSE(charges.setDiscount(fee, Money::fromWhole(10)).done());
    EXPECT_EQ(line(charges, 113).discount, Money());

    registration.clear();
    charges.applyFee(Money::fromWhole(500));
    EXPECT_TRUE(charges.editable(line(charges, 113)));
    session().values().currentRights = RightsMatrix();
    EXPECT_FALSE(charges.editable(line(charges, 113)));
    EXPECT_FALSE(charges.setDiscount(line(charges, 113), Money::fromWhole(10)).done());
    EXPECT_FALSE(charges.mayReadAccounts());
}

// Another workstation's lines are untouched by this one's loads, fees and saves.
TEST_P(VisitChargesTest, WorkstationsKeepTheirLines) {
    std::unique_ptr<Session> other = openWorkstation("WS-2");
    other->values().currentUserId = 0;
    other->values().currentRights = RightsMatrix::all();
    VisitRegistration otherDesk(*other);
    otherDesk.clear();
    otherDesk.charges().applyFee(Money::fromWhole(300));

    VisitRegistration registration(session());
    saveNew(registration);
    registration.clear();
    registration.charges().applyFee(Money());
    EXPECT_EQ(shown(otherDesk.charges()),
              (Rows{"113 | 0 | Doctor Fee | 300.00 | 0.00 | 300.00", "3 | 1 | CARD | 100.00 | 0.00 | 100.00",
                    "3 | 2 | FILE | 50.00 | 0.00 | 50.00"}));
    EXPECT_EQ(otherDesk.charges().total(), Money::fromWhole(450));
}

MEDVALE_ON_BOTH_BACKENDS(VisitChargesTest);

} // namespace
} // namespace medvale::test
