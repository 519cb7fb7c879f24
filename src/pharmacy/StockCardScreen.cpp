/*
 * Builds the Stock Card screen: one tab holding the item tab over an Exit button that closes the
 * screen. The item tab gets the screen's session for its own queries, and each load empties it.
 */
#include "pharmacy/StockCardScreen.h"

#include "pharmacy/ItemTab.h"
#include "ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::pharmacy {

StockCardScreen::StockCardScreen(const ui::ScreenContext& context)
    : ui::Screen("frmStockCard", context) {
    setWindowTitle("Stock Card");
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("SSTab1");
    items_ = new ItemTab(session());
    tabs->addTab(items_, "Stock Card");
    layout->addWidget(tabs, 1);
    auto* exit = ui::widgets::Button("E&xit", "cmdExit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    setMainFrame(frame);
}

void StockCardScreen::load() {
    // Runs on every load, so a reopened screen shows no item left from an earlier visit.
    items_->clear();
}

} // namespace medvale::pharmacy
