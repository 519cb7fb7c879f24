#include "ui/FlexGrid.h"

#include <gtest/gtest.h>

namespace medvale::test {
namespace {

using ui::FlexGrid;

TEST(FlexGrid, SpeaksTheClassicGridVocabulary) {
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);

    grid.setCols(4);
    grid.AddItem("1\tAspirin\t12.50\tignored");
    grid.AddItem("2\tBrufen");
    grid.AddItem("0\tHeader", 0);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Header");
    EXPECT_EQ(grid.TextMatrix(3, 2), "12.50");
    EXPECT_EQ(grid.TextMatrix(4, 1), "Brufen");
    EXPECT_EQ(grid.TextMatrix(4, 2), "");

    grid.RemoveItem(3);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 1), "Brufen");

    grid.setCellBold(3, 1, true);
    EXPECT_TRUE(grid.CellBold(3, 1));
    EXPECT_FALSE(grid.CellBold(3, 2));

    grid.setColWidth(2, 1500);
    EXPECT_EQ(grid.columnWidth(2), 100);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    grid.setColWidth(3, 0);
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.ColWidth(3), 0);
    grid.setColWidth(3, 600);
    EXPECT_FALSE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.ColWidth(3), 600);

    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.isFixed(0, 3));
    EXPECT_TRUE(grid.isFixed(3, 0));
    EXPECT_FALSE(grid.isFixed(1, 1));

    grid.Clear();
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 1), "");
}

} // namespace
} // namespace medvale::test
