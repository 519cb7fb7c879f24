#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace medvale::pharmacy {

// A search panel of the purchase screens, shown under the line grid while the user picks a supplier
// or an item: an optional "Name:" box whose text the screen searches for, and a grid of what was
// found. Enter (or Down) in the box goes into the grid; Enter in the grid picks its row; Esc closes.
class PurchaseSearchPanel : public QGroupBox {
    Q_OBJECT
public:
    PurchaseSearchPanel(const QString& objectName, const QString& gridName, const QStringList& headers,
                        bool withNameBox, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QTableWidget* grid() const { return grid_; }
    // Shows the rows found, each keeping its id as item data, the first one current.
    void showRows(const std::vector<std::pair<QVariant, QStringList>>& rows);
    // Opens the panel: with a name box the focus goes there with `text`, else into the grid.
    void open(const QString& text = {});
    void dismiss();

signals:
    void textChanged(const QString& text);
    void chosen(const QVariant& id);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* name_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

} // namespace medvale::pharmacy
