#pragma once

#include "ui/Screen.h"

namespace medvale::pharmacy {

class ItemTab;

// frmStockCard, "Stock Card": the item tab, and the lists and reports of the stock beside it.
class StockCardScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit StockCardScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    ItemTab* items_ = nullptr;
};

} // namespace medvale::pharmacy
