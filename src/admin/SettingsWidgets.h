#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace medvale::admin {

// A caption label for an input: its buddy, so the input carries the caption as its accessible name.
QLabel* Caption(const QString& text, QWidget* input);
// A push button with its caption and objectName.
QPushButton* Button(const QString& caption, const QString& name);

} // namespace medvale::admin
