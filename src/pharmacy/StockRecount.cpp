/*
 * Recomputes an item's or one batch's stock from its opening figures plus the signed sums of every
 * purchase, sale return, sale and purchase return line. It works in loose pieces and splits the
 * total back into packs and pieces. Both recounts read the opening and the pack, finish that
 * query, sum the movements through one shared helper, and write Qty and Units under one
 * Transaction object.
 */
#include "pharmacy/StockRecount.h"

#include "core/Session.h"
#include "core/Transaction.h"

namespace medvale::pharmacy {

namespace {

// One aggregate over a movement table: its packs (with bonus packs where the table has them) and its
// loose pieces.
struct Movement {
    const char* table;
    const char* packs;
    const char* pieces;
    int sign;
};

// Each entry gives a table, its pack and piece expressions, and a sign; the purchase tables count
// bonus packs and no loose pieces, the sale tables count loose pieces.
constexpr Movement Movements[] = {
    {"Purchase", "COALESCE(Qty, 0) + COALESCE(Bon, 0)", "0", +1},
    {"InvoiceR", "COALESCE(Qty, 0)", "COALESCE(Units, 0)", +1},
    {"Invoice", "COALESCE(Qty, 0)", "COALESCE(Units, 0)", -1},
    {"PReturn", "COALESCE(Qty, 0) + COALESCE(Bon, 0)", "0", -1},
};

// A null, zero or negative pack counts as one piece per pack, so the arithmetic never divides by
// zero.
qint64 PackOf(const QVariant& value) {
    const qint64 pack = value.toLongLong();
    return pack < 1 ? 1 : pack;
}

} // namespace

StockCount SplitPieces(qint64 pieces, qint64 pack) {
    if (pack < 1)
        pack = 1;
    // Division truncates toward zero: 23 pieces in packs of 10 give 2 and 3, and -7 pieces in
    // packs of 5 give -1 and -2.
    return {pieces / pack, pieces % pack};
}

StockRecount::StockRecount(Session& session)
    : session_(session) {}

qint64 StockRecount::movedPieces(const QString& code, const QString* batch, qint64 pack) {
    qint64 pieces = 0;
    for (const Movement& movement : Movements) {
        // Table and column expressions come from the constant list and only code and batch are
        // bound; COALESCE turns a table with no matching lines into zeros.
        QString sql = QString("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0) FROM %3 WHERE Code = ?")
                          .arg(movement.packs, movement.pieces, movement.table);
        QVariantList values{code};
        if (batch != nullptr) {
            sql += " AND Batch = ?";
            values << *batch;
        }
        Rows sums = session_.Run(sql, values);
        if (sums.next())
            pieces += movement.sign * (sums.value(0).toLongLong() * pack + sums.value(1).toLongLong());
    }
    return pieces;
}

void StockRecount::RecountItem(const QString& code) {
    Transaction recount(session_);
    Rows item = session_.Run(
        "SELECT Pack, COALESCE(OpQty, 0), COALESCE(OpUnits, 0) FROM Stock WHERE Code = ?", {code});
    // An unknown code still commits the transaction, having written nothing.
    if (!item.next()) {
        item.finish();
        recount.commit();
        return;
    }
    const qint64 pack = PackOf(item.value(0));
    const qint64 opening = item.value(1).toLongLong() * pack + item.value(2).toLongLong();
    // The opening query is finished before movedPieces runs more queries on the session.
    item.finish();
    const StockCount count = SplitPieces(opening + movedPieces(code, nullptr, pack), pack);
    // Bonus is reset because bonus packs are already inside the purchase sums.
    session_.Run("UPDATE Stock SET Qty = ?, Units = ?, Bonus = 0 WHERE Code = ?",
                 {count.qty, count.units, code});
    recount.commit();
}

void StockRecount::RecountBatch(const QString& code, const QString& batch) {
    Transaction recount(session_);
    // The pack comes from the batch's item; with no matching Stock row it is null and counts as
    // one.
    Rows row =
        session_.Run("SELECT Stock.Pack, COALESCE(BatchExpiry.OpQty, 0), COALESCE(BatchExpiry.OpUnits, 0)"
                     " FROM BatchExpiry LEFT OUTER JOIN Stock ON Stock.Code = BatchExpiry.Code"
                     " WHERE BatchExpiry.Code = ? AND BatchExpiry.Batch = ?",
                     {code, batch});
    if (!row.next()) {
        row.finish();
        recount.commit();
        return;
    }
    const qint64 pack = PackOf(row.value(0));
    const qint64 opening = row.value(1).toLongLong() * pack + row.value(2).toLongLong();
    row.finish();
    const StockCount count = SplitPieces(opening + movedPieces(code, &batch, pack), pack);
    session_.Run("UPDATE BatchExpiry SET Qty = ?, Units = ? WHERE Code = ? AND Batch = ?",
                 {count.qty, count.units, code, batch});
    recount.commit();
}

} // namespace medvale::pharmacy
