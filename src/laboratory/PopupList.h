#pragma once

#include "ui/FlexGrid.h"

namespace medvale::laboratory {

// A pop-up list of lab invoices over the result entry screen: a double-click or Enter on a row
// chooses the lab number in its column `labNoColumn`; the list hides when it loses the focus or on Esc.
class PopupList : public ui::FlexGrid {
    Q_OBJECT
public:
    PopupList(const QString& objectName, const QString& accessibleName, int labNoColumn, QWidget* parent);

    // Shows the list below `anchor`, in front of the screen, with the focus.
    void popUp(const QWidget* anchor);

signals:
    void chosen(qint64 labNo);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int row);

    int labNoColumn_;
};

} // namespace medvale::laboratory
