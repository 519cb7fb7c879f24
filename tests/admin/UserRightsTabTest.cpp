#include "admin/AdminScreenTest.h"
#include "admin/RightsLayout.h"
#include "admin/UserAccounts.h"
#include "core/Passwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <algorithm>

namespace medvale::test {
namespace {

// Index of the "User Rights" page in the "AdminTabs" tab widget, which openRights and the later
// tests switch to before choosing a user.
constexpr int RightsTab = 2;

class UserRightsTabTest : public AdminScreenTest {
protected:
    // The base set-up runs first; when it skipped or failed, this returns before storing a
    // password on a session that was never prepared.
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Storing the administrator password lets openAdmin(AdministratorPassword) unlock the
        // management tabs in every test of this fixture.
        admin::SetAdministratorPassword(session(), AdministratorPassword);
    }

    // The management section on the "User Rights" tab, with the user chosen.
    ui::Screen* openRights(qint64 uid) {
        ui::Screen* admin = openAdmin(AdministratorPassword);
        Child<QTabWidget>(admin, "AdminTabs")->setCurrentIndex(RightsTab);
        choose(admin, uid);
        return admin;
    }
    void choose(ui::Screen* admin, qint64 uid) {
        auto* users = Child<QComboBox>(admin, "UserList");
        // findData gives -1 when no list entry carries this user number. An ASSERT inside a void
        // helper only leaves the helper, so the calling test goes on after the failure.
        const int index = users->findData(uid);
        ASSERT_NE(index, -1) << uid;
        users->setCurrentIndex(index);
    }
    // Chooses another user and this one again, so the boxes show what is stored.
    void reload(ui::Screen* admin, qint64 uid) {
        // Switching to entry 0 and back forces the tab to reread the stored rights. This relies on
        // the list holding an entry whose data is 0, or the assertion in choose fails.
        choose(admin, 0);
        choose(admin, uid);
    }
    // Each check box carries the object name RightName(right), so any editable right can be
    // reached by its section and flag.
    QCheckBox* box(ui::Screen* admin, Right right) { return Child<QCheckBox>(admin, RightName(right)); }
    void save(ui::Screen* admin) {
        // Messages are cleared first so the count below sees only what this click showed: exactly
        // one "Rights" notice.
        messages.clear();
        Child<QAbstractButton>(admin, "SaveRights")->click();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, "Rights");
        EXPECT_EQ(messages.shown()[0].text, "User Right saved.");
    }
    // A linear search through a freshly built list of editable rights. It is called for every
    // section and flag, which is cheap at these sizes.
    static bool Editable(Right right) {
        const std::vector<Right> editable = admin::EditableRights();
        return std::find(editable.begin(), editable.end(), right) != editable.end();
    }
};

// Each editable right is granted alone in turn. The stored matrix must then hold that one right
// plus every hidden flag, and the boxes must show only that one after a reload.
TEST_P(UserRightsTabTest, EveryShownFlagRoundTripsAndEveryOtherFlagKeepsItsValue) {
    // Every flag the editor does not show is stored as 1, so a save that wrote one would show it.
    addUser(41, "Bilal Khan", HashPassword("x"));
    // Every flag the editor does not offer is set to 1 for user 41. The column name goes in
    // through arg because a column cannot be a bound parameter; the section is bound.
    for (int section = 1; section <= SectionCount; ++section)
        for (int flag = 0; flag < FlagCount; ++flag)
            if (!Editable(S(section, static_cast<Flag>(flag))))
                session().Execute(QString("UPDATE UsrRight SET %1 = 1 WHERE UID = 41 AND Sect = ?")
                                      .arg(FlagColumn(static_cast<Flag>(flag))),
                                  {section});
    ui::Screen* admin = openRights(41);
    // The same flag reads differently per section; in section 7, RF is "Edit Card" and RL
    // "Supplier Ledger".
    EXPECT_EQ(box(admin, S(7, Flag::RF))->text(), "Edit Card");
    EXPECT_EQ(box(admin, S(7, Flag::RL))->text(), "Supplier Ledger");

    for (const Right& granted : admin::EditableRights()) {
        SCOPED_TRACE(RightName(granted).toStdString());
        for (const Right& right : admin::EditableRights())
            box(admin, right)->setChecked(right == granted);
        save(admin);
        const RightsMatrix stored = storedRights(41);
        for (int section = 1; section <= SectionCount; ++section)
            for (int flag = 0; flag < FlagCount; ++flag) {
                const Right right = S(section, static_cast<Flag>(flag));
                // Expected true for the granted right and for every hidden flag preset above. For
                // example, with S(7, RF) granted, S(7, RL) must be false unless it is not
                // editable.
                EXPECT_EQ(stored.has(right), right == granted || !Editable(right))
                    << RightName(right).toStdString();
            }
        // Reloading makes the check read the database rather than the ticks just set by hand.
        reload(admin, 41);
        for (const Right& right : admin::EditableRights())
            EXPECT_EQ(box(admin, right)->isChecked(), right == granted) << RightName(right).toStdString();
    }
}

TEST_P(UserRightsTabTest, TheSectionTabsAndTheirDetailFrames) {
    addUser(41, "Bilal Khan", HashPassword("x"));
    ui::Screen* admin = openRights(41);
    auto* sections = Child<QTabWidget>(admin, "SST2");
    QStringList shown;
    // Hidden tabs are skipped, so the list holds only the seven sections a user sees.
    for (int tab = 0; tab < sections->count(); ++tab)
        if (sections->isTabVisible(tab))
            shown << sections->tabText(tab);
    EXPECT_EQ(shown, (QStringList{"1-Accounts", "2-Receiption", "3-Consultation", "4-Laboratory",
                                  "5-Medicine", "6-Master Records", "7-Other"}));

    // Unticking "Allow to Laboratory" unticks all seventeen details and hides their frame.
    const admin::RightsTab& laboratory = admin::RightsTabs()[4];
    // Entry 4 of RightsTabs is the laboratory page, whose own box is section 5's Rvw and whose
    // frame is "DetailedRights5".
    ASSERT_EQ(laboratory.details.size(), 17u);
    QCheckBox* own = box(admin, S(5, Flag::Rvw));
    EXPECT_EQ(own->text(), "Allow to Laboratory");
    auto* frame = Child<QGroupBox>(admin, "DetailedRights5");
    own->setChecked(true);
    EXPECT_FALSE(frame->isHidden());
    for (const auto& [flag, caption] : laboratory.details)
        box(admin, S(5, flag))->setChecked(true);
    // Saving with every detail ticked gives the later save something to clear, so unticking is
    // proven to reach the database.
    save(admin);
    // Unticking the section's own box hides the frame and unticks all its details on screen.
    own->setChecked(false);
    EXPECT_TRUE(frame->isHidden());
    for (const auto& [flag, caption] : laboratory.details)
        EXPECT_FALSE(box(admin, S(5, flag))->isChecked()) << caption.toStdString();
    save(admin);
    // Every flag of section 5, Rvw included, must now be stored as false.
    for (int flag = 0; flag < FlagCount; ++flag)
        EXPECT_FALSE(storedRights(41).has(S(5, static_cast<Flag>(flag))));
}

TEST_P(UserRightsTabTest, SeePatientOfKeepsItsTextAndTakesADoctorWithAnApostrophe) {
    // Doctor 7 is active and has an apostrophe in its name. Doctor 8 is inactive and must not
    // appear in the list.
    session().Execute("INSERT INTO Consultants (DID, DName, Act) VALUES (?, ?, ?)", {7, "Dr. O'Brien", 1});
    session().Execute("INSERT INTO Consultants (DID, DName, Act) VALUES (?, ?, ?)", {8, "Dr. Retired", 0});
    ui::Screen* admin = openAdmin(AdministratorPassword);
    // A new user is made on the users tab with an apostrophe in its name. Its number is read back
    // from "UserNumber" after the save.
    Child<QLineEdit>(admin, "UserName")->setText("Dr. Ayesha's Assistant");
    Child<QAbstractButton>(admin, "SaveUser")->click();
    const qint64 uid = Child<QLineEdit>(admin, "UserNumber")->text().toLongLong();
    Child<QTabWidget>(admin, "AdminTabs")->setCurrentIndex(RightsTab);
    choose(admin, uid);

    auto* doctors = Child<QComboBox>(admin, "SeePatient");
    QStringList listed;
    for (int i = 0; i < doctors->count(); ++i)
        listed << doctors->itemText(i);
    // Entries are the doctor number padded with spaces, then the name. "0 All" comes first, and
    // inactive doctor 8 is absent.
    EXPECT_EQ(listed, (QStringList{"0      All", "7      Dr. O'Brien"}));
    const auto seePat = [&] {
        QSqlQuery stored = session().Execute("SELECT SeePat FROM Users WHERE UID = ?", {uid});
        // An empty string stands for "no such user row".
        return stored.next() ? stored.value(0).toString() : QString();
    };
    // Saving with no doctor chosen stores the text "-1     None".
    save(admin);
    EXPECT_EQ(seePat(), "-1     None");

    // Index 1 is "7      Dr. O'Brien". The whole entry text, apostrophe included, is stored and
    // shown again after a reload.
    doctors->setCurrentIndex(1);
    save(admin);
    EXPECT_EQ(seePat(), "7      Dr. O'Brien");
    reload(admin, uid);
    EXPECT_EQ(doctors->currentText(), "7      Dr. O'Brien");
}

TEST_P(UserRightsTabTest, AUserMadeHereLogsInWithExactlyWhatWasGranted) {
    ui::Screen* admin = openAdmin(AdministratorPassword);
    Child<QLineEdit>(admin, "UserName")->setText("Nadia Rahman");
    Child<QLineEdit>(admin, "Password")->setText("nadia#pass1");
    Child<QAbstractButton>(admin, "SaveUser")->click();
    const qint64 uid = Child<QLineEdit>(admin, "UserNumber")->text().toLongLong();
    Child<QTabWidget>(admin, "AdminTabs")->setCurrentIndex(RightsTab);
    choose(admin, uid);
    // The grants span sections 7, 2 and 12 and mix several flags, so the login check below covers
    // more than one section.
    const QList<Right> granted = {S(7, Flag::Rvw), S(7, Flag::RE), S(7, Flag::RF),   S(7, Flag::RL),
                                  S(2, Flag::Rvw), S(2, Flag::rA), S(12, Flag::Rvw), S(12, Flag::RF)};
    for (const Right& right : granted)
        box(admin, right)->setChecked(true);
    save(admin);

    // Signs in with the user number as text, the name and the password set above.
    login(QString::number(uid), "Nadia Rahman", "nadia#pass1");
    ASSERT_EQ(session().values().currentUserId, uid);
    EXPECT_FALSE(session().values().administratorLogin);
    for (int section = 1; section <= SectionCount; ++section)
        for (int flag = 0; flag < FlagCount; ++flag) {
            const Right right = S(section, static_cast<Flag>(flag));
            // The signed-in rights must equal the granted set exactly. Every other flag of every
            // section must be absent.
            EXPECT_EQ(session().values().currentRights.has(right), granted.contains(right))
                << RightName(right).toStdString();
        }
}

// Instantiates the parameterised suite; TEST_P cases run only once a suite is instantiated.
MEDVALE_ON_BOTH_BACKENDS(UserRightsTabTest);

} // namespace
} // namespace medvale::test
