/*
 * Gives grid cells an editor restricted by a key filter. When the base delegate's editor is a
 * QLineEdit, the filter is installed on it as a validator.
 */
#include "ui/KeyFilterDelegate.h"

#include <QLineEdit>

namespace medvale::ui {

KeyFilterDelegate::KeyFilterDelegate(KeyFilter filter, QObject* parent)
    : QStyledItemDelegate(parent)
    , filter_(filter) {}

QWidget* KeyFilterDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Editors of any other kind are returned unfiltered.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        InstallKeyFilter(edit, filter_);
    return editor;
}

} // namespace medvale::ui
