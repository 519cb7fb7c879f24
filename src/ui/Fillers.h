#pragma once

#include <QString>
#include <QVariantList>

class QComboBox;
class QListWidget;

namespace medvale {
class Session;
}

namespace medvale::ui {

class FlexGrid;

// The list and grid fillers. Each runs fixed SQL with `?` placeholders bound to `values`.
//
// A list item shows the first column, or with the two- (three-) column flag the first two (three)
// columns joined by six blanks; its item data (Qt::UserRole) holds the first column's value. With
// blank-first set and at least one row, an item of two blanks comes first. When the query returns
// rows the first item is selected; when it returns none the list is left without a blank item.
//
// FillList, FillList3 and FillGrid let a failure through to the caller's guarded runner.

// Clears the list and fills it.
void FillList(Session& session, const QString& sql, QComboBox* list, bool twoColumns, bool blankFirst,
              const QVariantList& values = {});
void FillList(Session& session, const QString& sql, QListWidget* list, bool twoColumns, bool blankFirst,
              const QVariantList& values = {});
void FillList3(Session& session, const QString& sql, QComboBox* list, bool threeColumns, bool blankFirst,
               const QVariantList& values = {});
void FillList3(Session& session, const QString& sql, QListWidget* list, bool threeColumns, bool blankFirst,
               const QVariantList& values = {});

// Adds to what the list already holds. Handles its own failures: a lost connection is recovered and
// the list is left as it was; any other failure is shown as "Error".
void AppendList(Session& session, const QString& sql, QComboBox* list, bool twoColumns, bool blankFirst,
                const QVariantList& values = {});
void AppendList(Session& session, const QString& sql, QListWidget* list, bool twoColumns, bool blankFirst,
                const QVariantList& values = {});

// Fills the grid with one column per result column after the hidden serial column 0 ("S.NO"), the
// column names in bold in the one fixed row, and one row per result row numbered 1, 2, ... in
// column 0; a Null shows as 0. Column 1 is 600 twips wide, the others 1500. With no rows only the
// header row remains.
void FillGrid(Session& session, const QString& sql, FlexGrid* grid, const QVariantList& values = {});

} // namespace medvale::ui
