/*
 * Small builders for settings screens: a caption label tied to its input as buddy, and a push
 * button with its objectName. Both widgets are created without a parent.
 */
#include "admin/SettingsWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace medvale::admin {

QLabel* Caption(const QString& text, QWidget* input) {
    auto* label = new QLabel(text);
    label->setBuddy(input);
    return label;
}

QPushButton* Button(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace medvale::admin
