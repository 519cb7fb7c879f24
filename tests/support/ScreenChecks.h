#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace medvale::test {

// The objectNames of the inputs of a screen that a screen reader would announce without a name:
// neither an accessible name nor a QLabel buddy beside them. Inputs inside other inputs (the line
// edit of a combo box, its drop-down list) count as part of those.
inline QStringList UncaptionedInputs(const QWidget& screen) {
    const auto isInput = [](const QWidget* widget) {
        return qobject_cast<const QLineEdit*>(widget) != nullptr ||
               qobject_cast<const QComboBox*>(widget) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
               qobject_cast<const QTextEdit*>(widget) != nullptr ||
               qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
               qobject_cast<const QAbstractItemView*>(widget) != nullptr;
    };
    const auto insideAnotherInput = [&](const QWidget* widget) {
        for (const QWidget* outer = widget->parentWidget(); outer != nullptr && outer != &screen;
             outer = outer->parentWidget()) {
            if (isInput(outer))
                return true;
        }
        return false;
    };
    QStringList uncaptioned;
    for (QWidget* widget : screen.findChildren<QWidget*>()) {
        if (!isInput(widget) || insideAnotherInput(widget))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty())
            uncaptioned << widget->objectName();
    }
    return uncaptioned;
}

} // namespace medvale::test
