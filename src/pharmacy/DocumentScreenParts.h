#pragma once

#include "ui/FlexGrid.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>

// Pieces the pharmacy's document screens (purchase and sale cards) build alike.
namespace medvale::pharmacy {

// A box that shows a value the screen fills (a name, a number drawn at save) and is not typed into.
QLineEdit* LockedField(const QString& objectName);
// Every shown column of a line grid side by side, with room for its vertical scroll bar.
int GridWidth(const ui::FlexGrid& grid);
// A key that runs `action` while the focus is anywhere in `screen`.
void AddShortcut(QWidget* screen, Qt::Key key, const std::function<void()>& action);

} // namespace medvale::pharmacy
