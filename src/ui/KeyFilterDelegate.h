#pragma once

#include "ui/KeyFilters.h"

#include <QStyledItemDelegate>

namespace medvale::ui {

// Edits a grid cell in a line edit that takes only what the key filter lets through (a discount
// typed as digits, for instance).
class KeyFilterDelegate : public QStyledItemDelegate {
public:
    KeyFilterDelegate(KeyFilter filter, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    KeyFilter filter_;
};

} // namespace medvale::ui
