#pragma once

#include <QString>

namespace medvale {
class Session;
}

namespace medvale::pharmacy {

// Stock in whole packs and loose pieces.
struct StockCount {
    qint64 qty = 0;
    qint64 units = 0;
    bool operator==(const StockCount&) const = default;
};

// Splits a count of pieces into packs and loose pieces. Both keep the sign of the count, so an item
// sold beyond its stock shows its shortfall the same way in packs and pieces. A pack of less than one
// piece counts as one.
StockCount SplitPieces(qint64 pieces, qint64 pack);

// Recounts the stock figures of an item (Stock) and of one of its batches (BatchExpiry) from their
// opening stock and every stored movement line. In pieces: opening (OpQty x Pack + OpUnits)
// + purchases (Qty + Bon) x Pack + sale returns (Qty x Pack + Units) - sales (Qty x Pack + Units)
// - purchase returns (Qty + Bon) x Pack, with the item's Pack; bonus packs are stock, so the item's
// Bonus stays 0. Documents call it after writing their lines, item first, then batch; each call runs
// inside the caller's transaction when there is one. Both are idempotent, and an unknown code or batch
// changes nothing.
class StockRecount {
public:
    explicit StockRecount(Session& session);

    void RecountItem(const QString& code);
    void RecountBatch(const QString& code, const QString& batch);

private:
    // The movement lines of the code, of one batch when `batch` is given, in pieces.
    qint64 movedPieces(const QString& code, const QString* batch, qint64 pack);

    Session& session_;
};

} // namespace medvale::pharmacy
