#include "ui/Fillers.h"
#include "UiDatabaseTest.h"
#include "ui/FlexGrid.h"

#include <QComboBox>
#include <QListWidget>

namespace medvale::test {
namespace {

using ui::FlexGrid;

// What a list shows: item texts, item data and the selected index, the same for both kinds of list.
struct ListContent {
    QStringList texts;
    QVariantList ids;
    int selected = -1;
};

ListContent ContentOf(const QComboBox& list) {
    ListContent content;
    for (int i = 0; i < list.count(); ++i) {
        content.texts << list.itemText(i);
        content.ids << list.itemData(i);
    }
    content.selected = list.currentIndex();
    return content;
}

ListContent ContentOf(const QListWidget& list) {
    ListContent content;
    for (int i = 0; i < list.count(); ++i) {
        content.texts << list.item(i)->text();
        content.ids << list.item(i)->data(Qt::UserRole);
    }
    content.selected = list.currentRow();
    return content;
}

// Ids compared as text (the backends return different integer types); the blank item has none.
QStringList IdsAsText(const QVariantList& ids) {
    QStringList texts;
    for (const QVariant& id : ids)
        texts << (id.isValid() ? id.toString() : "none");
    return texts;
}

enum class Filler { FillList, FillList3, AppendList };

struct ListCase {
    const char* name;
    Filler filler;
    QString sql;
    bool columnsFlag;
    bool blankFirst;
    QStringList texts;
    QStringList ids;
    int selected;
};

// Every list starts with the item "0      All" (id 0), as a screen puts before an AppendList.
const ListCase ListCases[] = {
    {"BlankFirstOverTwoRowsGivesThreeItems",
     Filler::FillList,
     "SELECT ID, Name FROM TestItems ORDER BY ID",
     false,
     true,
     {"  ", "1", "2"},
     {"none", "1", "2"},
     0},
    {"TwoColumnsJoinedBySixBlanks",
     Filler::FillList,
     "SELECT ID, Name FROM TestItems ORDER BY ID",
     true,
     false,
     {"1      Aspirin", "2      Brufen"},
     {"1", "2"},
     0},
    {"NoRowsLeavesTheListEmptyWithoutBlank",
     Filler::FillList,
     "SELECT ID, Name FROM TestItems WHERE ID > 9",
     true,
     true,
     {},
     {},
     -1},
    {"ThreeColumnsJoinedBySixBlanksEach",
     Filler::FillList3,
     "SELECT ID, Name, Grp FROM TestItems ORDER BY ID",
     true,
     false,
     {"1      Aspirin      Tab", "2      Brufen      Syp"},
     {"1", "2"},
     0},
    {"FillList3WithoutTheFlagShowsTheFirstColumn",
     Filler::FillList3,
     "SELECT Name, ID FROM TestItems ORDER BY ID",
     false,
     false,
     {"Aspirin", "Brufen"},
     {"Aspirin", "Brufen"},
     0},
    {"AppendKeepsWhatTheListHeld",
     Filler::AppendList,
     "SELECT ID, Name FROM TestItems ORDER BY ID",
     true,
     false,
     {"0      All", "1      Aspirin", "2      Brufen"},
     {"0", "1", "2"},
     0},
    {"AppendOfNoRowsAddsNothing",
     Filler::AppendList,
     "SELECT ID, Name FROM TestItems WHERE ID > 9",
     true,
     true,
     {"0      All"},
     {"0"},
     0},
};

class FillersTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute(
            "CREATE TABLE TestItems (ID INTEGER PRIMARY KEY, Name VARCHAR(40), Grp VARCHAR(10))");
        session().Execute("INSERT INTO TestItems VALUES (1, 'Aspirin', 'Tab'), (2, 'Brufen', 'Syp')");
    }

    template <typename List> void run(const ListCase& c, List* list) {
        switch (c.filler) {
        case Filler::FillList:
            ui::FillList(session(), c.sql, list, c.columnsFlag, c.blankFirst);
            break;
        case Filler::FillList3:
            ui::FillList3(session(), c.sql, list, c.columnsFlag, c.blankFirst);
            break;
        case Filler::AppendList:
            ui::AppendList(session(), c.sql, list, c.columnsFlag, c.blankFirst);
            break;
        }
    }
};

TEST_P(FillersTest, ListsShowTheDocumentedTextAndKeepIdsAsItemData) {
    for (const ListCase& c : ListCases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.addItem("0      All", 0);
        run(c, &combo);
        QListWidget list;
        auto* all = new QListWidgetItem("0      All", &list);
        all->setData(Qt::UserRole, 0);
        list.setCurrentRow(0);
        run(c, &list);

        for (const ListContent& content : {ContentOf(combo), ContentOf(list)}) {
            EXPECT_EQ(content.texts, c.texts);
            EXPECT_EQ(IdsAsText(content.ids), c.ids);
            EXPECT_EQ(content.selected, c.selected);
        }
    }
    EXPECT_TRUE(messages().shown().empty());
}

TEST_P(FillersTest, TextWithApostropheTravelsAsBoundItemData) {
    const QString name = "O'Brien's \"best\"; --";
    session().Execute("INSERT INTO TestItems VALUES (?, ?, ?)", {3, name, "Tab"});
    QComboBox list;
    ui::FillList(session(), "SELECT Name, ID FROM TestItems WHERE Name = ?", &list, true, false, {name});
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.itemText(0), name + "      3");
    EXPECT_EQ(list.itemData(0).toString(), name);

    QSqlQuery found = session().Execute("SELECT ID FROM TestItems WHERE Name = ?", {list.currentData()});
    ASSERT_TRUE(found.next());
    EXPECT_EQ(found.value(0).toInt(), 3);
}

TEST_P(FillersTest, FailingFillListReachesTheCaller) {
    QListWidget list;
    EXPECT_THROW(ui::FillList(session(), "SELECT ID FROM NoSuchTable", &list, false, false), DatabaseError);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_P(FillersTest, AppendListShowsAFailureAndLeavesTheListAlone) {
    QString description;
    try {
        session().Execute("SELECT ID FROM NoSuchTable");
    } catch (const DatabaseError& error) {
        description = error.description();
    }
    QComboBox list;
    list.addItem("0      All", 0);
    ui::AppendList(session(), "SELECT ID FROM NoSuchTable", &list, false, true);

    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Error");
    EXPECT_EQ(messages().shown()[0].text, description);
    EXPECT_EQ(messages().shown()[0].icon, MessageIcon::Stop);
}

TEST_P(FillersTest, AppendListAfterALostConnectionReconnectsWithoutFilling) {
    QListWidget list;
    loseConnection();
    ui::AppendList(session(), "SELECT ID, Name FROM TestItems ORDER BY ID", &list, true, false);

    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(messages().shown().empty());
    ui::AppendList(session(), "SELECT ID, Name FROM TestItems ORDER BY ID", &list, true, false);
    EXPECT_EQ(list.count(), 2);
}

TEST_P(FillersTest, FillGridLaysOutSerialHeaderAndRows) {
    session().Execute("UPDATE TestItems SET Grp = NULL WHERE ID = 2");
    session().Execute("INSERT INTO TestItems VALUES (3, 'Calpol', 'Syp')");
    FlexGrid grid;
    ui::FillGrid(session(), "SELECT Name AS \"Name\", Grp AS \"Group\" FROM TestItems ORDER BY ID", &grid);

    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.ColWidth(1), 600);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.TextMatrix(0, 0), "S.NO");
    EXPECT_EQ(grid.TextMatrix(0, 1), "Name");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Group");
    EXPECT_TRUE(grid.CellBold(0, 1));
    EXPECT_TRUE(grid.CellBold(0, 2));
    EXPECT_FALSE(grid.CellBold(1, 1));
    const QStringList expected[] = {{"1", "Aspirin", "Tab"}, {"2", "Brufen", "0"}, {"3", "Calpol", "Syp"}};
    for (int row = 1; row <= 3; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(grid.TextMatrix(row, col), expected[row - 1][col]) << row << "," << col;
    }
    EXPECT_TRUE(grid.CellValue(2, 2).isNull());

    ui::FillGrid(session(), "SELECT Name AS \"Name\", Grp AS \"Group\" FROM TestItems WHERE ID > 9", &grid);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Name");
}

MEDVALE_ON_BOTH_BACKENDS(FillersTest);

} // namespace
} // namespace medvale::test
