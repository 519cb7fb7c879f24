#include "ui/GuardedRun.h"
#include "UiDatabaseTest.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"
#include "ui/Fillers.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace medvale::test {
namespace {

using ui::AfterReconnect;

const QString BadStatement = "SELECT Name FROM NoSuchTable";
const QString Restored = "The connection to the database was lost and has been restored. ";

// How one run of the work goes.
enum class Step { Succeed, LoseConnection, FailStatement };

struct GuardCase {
    const char* name;
    std::vector<Step> steps; // per run; the last repeats
    AfterReconnect afterReconnect;
    bool completed;
    int runs;
    bool errorShown;
};

const GuardCase GuardCases[] = {
    {"LostConnectionEndsAfterRecovering",
     {Step::LoseConnection, Step::Succeed},
     AfterReconnect::End,
     false,
     1,
     false},
    {"LostConnectionRunsAgainAfterRecovering",
     {Step::LoseConnection, Step::Succeed},
     AfterReconnect::RunAgain,
     true,
     2,
     false},
    {"ConnectionLostAgainIsShownInsteadOfLooping",
     {Step::LoseConnection},
     AfterReconnect::RunAgain,
     false,
     2,
     true},
    {"OtherFailureIsShownAndNeverRepeated",
     {Step::FailStatement, Step::Succeed},
     AfterReconnect::RunAgain,
     false,
     1,
     true},
    {"WorkThatSucceedsRunsOnce", {Step::Succeed}, AfterReconnect::RunAgain, true, 1, false},
};

class GuardedRunTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute("CREATE TABLE TestItems (ID INTEGER PRIMARY KEY, Name VARCHAR(40))");
        session().Execute("INSERT INTO TestItems VALUES (1, 'Aspirin'), (2, 'Brufen')");
    }

    QString descriptionOf(const QString& sql) {
        try {
            session().Execute(sql);
        } catch (const DatabaseError& error) {
            return error.description();
        }
        return {};
    }
};

TEST_P(GuardedRunTest, StandardHandlingOfFailedDatabaseWork) {
    const QString badStatementError = descriptionOf(BadStatement);
    for (const GuardCase& c : GuardCases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        int runs = 0;
        const bool completed = ui::RunGuarded(
            session(),
            [&] {
                const Step step = c.steps[std::min<size_t>(runs, c.steps.size() - 1)];
                ++runs;
                if (step == Step::LoseConnection)
                    loseConnection();
                session().Execute(step == Step::FailStatement ? BadStatement : "SELECT Name FROM TestItems");
            },
            c.afterReconnect);

        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(runs, c.runs);
        ASSERT_EQ(messages().shown().size(), c.errorShown ? 1u : 0u);
        if (c.errorShown) {
            EXPECT_EQ(messages().shown()[0].title, "Error");
            EXPECT_EQ(messages().shown()[0].icon, MessageIcon::Stop);
            EXPECT_FALSE(messages().shown()[0].text.isEmpty());
            if (c.steps[0] == Step::FailStatement) {
                EXPECT_EQ(messages().shown()[0].text, badStatementError);
            }
        }
        if (!session().isOpen())
            session().RecoverConnection();
        EXPECT_NO_THROW(session().Execute("SELECT 1"));
    }
}

// A save or deletion cut off by a lost connection is reported, not dropped: nothing was written, and
// the action pressed again writes once.
TEST_P(GuardedRunTest, ASaveOrDeleteCutOffByALostConnectionIsReported) {
    struct Case {
        const char* name;
        AfterReconnect afterReconnect;
        QString text;
    };
    const Case cases[] = {
        {"a save", AfterReconnect::ReportSave, Restored + "Nothing was saved; press Save again."},
        {"a deletion", AfterReconnect::ReportDelete, Restored + "Nothing was deleted; press Delete again."},
        {"other work that began to write", AfterReconnect::End,
         Restored + "Nothing was saved; press Save again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        bool lose = true;
        const auto save = [&] {
            if (lose) {
                lose = false;
                loseConnection();
            }
            RunSave(session(),
                    [&] { session().Execute("INSERT INTO TestItems (ID, Name) VALUES (3, 'Calpol')"); });
        };
        EXPECT_FALSE(ui::RunGuarded(session(), save, c.afterReconnect));
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_EQ(messages().shown()[0].title, "Connection Restored");
        EXPECT_EQ(messages().shown()[0].text, c.text);
        EXPECT_EQ(messages().shown()[0].icon, MessageIcon::Stop);
        EXPECT_EQ(CountRecords(session(), "TestItems", "ID = ?", {3}), 0);

        EXPECT_TRUE(ui::RunGuarded(session(), save, c.afterReconnect));
        EXPECT_EQ(CountRecords(session(), "TestItems", "ID = ?", {3}), 1);
        session().Execute("DELETE FROM TestItems WHERE ID = 3");
    }
}

// A COMMIT sent as the connection dropped is settled with the server once the connection is back:
// the user learns whether the save happened.
TEST_P(GuardedRunTest, ACommitWhoseAnswerWasLostIsSettledBeforeTheMessage) {
    if (backend() != Backend::Postgres)
        GTEST_SKIP() << "an embedded database cannot lose the answer of a COMMIT";
    struct Case {
        const char* name;
        bool committed;
        QString text;
    };
    const Case cases[] = {
        {"committed", true, Restored + "The record was saved."},
        {"rolled back", false, Restored + "Nothing was saved; press Save again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        qint64 id = 0;
        {
            Transaction transaction(session());
            session().Execute("INSERT INTO TestItems (ID, Name) VALUES (4, 'Panadol')");
            QSqlQuery current = session().Execute("SELECT txid_current()");
            ASSERT_TRUE(current.next());
            id = current.value(0).toLongLong();
            if (c.committed)
                transaction.commit();
        }
        // As the transaction leaves it when the connection drops while its COMMIT is on the way.
        session().noteCommitInDoubt(id);
        loseConnection();
        EXPECT_FALSE(ui::RunGuarded(
            session(), [&] { session().Execute("SELECT 1"); }, AfterReconnect::ReportSave));
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_EQ(messages().shown()[0].text, c.text);
        EXPECT_EQ(CountRecords(session(), "TestItems", "ID = ?", {4}), c.committed ? 1 : 0);
        session().Execute("DELETE FROM TestItems WHERE ID = 4");
    }
}

// A screen that fills its list when it opens.
class ItemListScreen : public ui::Screen {
public:
    explicit ItemListScreen(const ui::ScreenContext& context)
        : Screen("frmItems", context)
        , list(new QListWidget) {
        list->setObjectName("MSTList");
        list->setAccessibleName("TestItems");
        setMainFrame(list);
    }

    QListWidget* list;

protected:
    void load() override {
        ui::FillList(session(), "SELECT Name FROM TestItems ORDER BY ID", list, false, false);
    }
};

TEST_P(GuardedRunTest, ScreenOpenedAfterTheConnectionWasLostReconnectsAndFillsItself) {
    screens().add("frmItems", [](const ui::ScreenContext& context) { return new ItemListScreen(context); });
    loseConnection();

    auto* screen = static_cast<ItemListScreen*>(screens().open("frmItems"));

    ASSERT_EQ(screen->list->count(), 2);
    EXPECT_EQ(screen->list->item(0)->text(), "Aspirin");
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_TRUE(session().isOpen());
}

MEDVALE_ON_BOTH_BACKENDS(GuardedRunTest);

TEST(GuardedRunRecovery, RecoveryThatFailsIsShownAndTheWorkEnds) {
    ScriptedMessages messages;
    auto folder = std::make_unique<QTemporaryDir>();
    Session session("WS-1", BaseFolder(folder->path()));
    ConnectionSpec connectionSpec;
    connectionSpec.sqlitePath = folder->filePath("data.db");
    connectionSpec.createIfMissing = true;
    session.open(connectionSpec);
    session.database().close();
    folder.reset();

    int runs = 0;
    const bool completed = ui::RunGuarded(
        session,
        [&] {
            ++runs;
            session.Execute("SELECT 1");
        },
        AfterReconnect::RunAgain);

    EXPECT_FALSE(completed);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Error");
}

} // namespace
} // namespace medvale::test
