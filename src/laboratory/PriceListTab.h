#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;

namespace medvale::laboratory {

// The "Report" tab of frmTestEntry: the report types to put on the price list.
class PriceListTab : public QWidget {
    Q_OBJECT
public:
    explicit PriceListTab(QWidget* parent = nullptr);

    // The letters of the ticked types.
    QStringList tickedTypes() const;

signals:
    void priceListRequested();

private:
    QList<QCheckBox*> types_;
};

} // namespace medvale::laboratory
