/*
 * The report-type tab: four check boxes, A to D, and a Report button whose click is passed on as
 * priceListRequested. The receiver then reads tickedTypes to learn which types to print.
 */
#include "laboratory/PriceListTab.h"

#include "ui/FormWidgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::laboratory {

PriceListTab::PriceListTab(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const std::pair<const char*, const char*> boxes[] = {{"A", "Single Test of Single Page"},
                                                         {"B", "Multi Test on Single Page"},
                                                         {"C", "Mixed Single Line"},
                                                         {"D", "Mixed Long Reults"}};
    for (const auto& [letter, caption] : boxes) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(QString("chkType") + letter);
        // The letter is stored on the box, so tickedTypes returns the letter and not the caption.
        box->setProperty("letter", letter);
        // types_ keeps the A-to-D order, and tickedTypes follows it.
        types_ << box;
        layout->addWidget(box);
    }
    auto* report = ui::widgets::Button("Report", "cmdReport");
    layout->addWidget(report, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(report, &QPushButton::clicked, this, &PriceListTab::priceListRequested);
}

QStringList PriceListTab::tickedTypes() const {
    // This list stays empty when nothing is ticked; for example, ticking A and C gives ("A", "C").
    QStringList letters;
    for (const QCheckBox* box : types_)
        if (box->isChecked())
            letters << box->property("letter").toString();
    return letters;
}

} // namespace medvale::laboratory
