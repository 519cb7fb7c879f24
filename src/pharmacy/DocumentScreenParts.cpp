/*
 * Small builders shared by the pharmacy document screens; each call stands alone and keeps no
 * state.
 */
#include "pharmacy/DocumentScreenParts.h"

#include "ui/FormWidgets.h"

#include <QScrollBar>
#include <QShortcut>

namespace medvale::pharmacy {

QLineEdit* LockedField(const QString& objectName) {
    QLineEdit* field = ui::widgets::Field(objectName);
    field->setReadOnly(true);
    // NoFocus as well as read-only, so Tab and clicks pass over the box.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

int GridWidth(const ui::FlexGrid& grid) {
    int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid.columnCount(); ++column)
        width += grid.columnWidth(column);
    return width;
}

void AddShortcut(QWidget* screen, Qt::Key key, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(QKeySequence(key), screen);
    // WidgetWithChildrenShortcut keeps the key quiet while another screen holds the focus.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, screen, action);
}

} // namespace medvale::pharmacy
