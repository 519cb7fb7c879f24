/*
 * Holds one purchase invoice or purchase return as header state in members (card number, token,
 * date, supplier, reference, payment option) with its lines in a DocumentLines engine. The
 * constructor reads the stored payment default and calls clear, which gives an empty new card.
 * Lines are started with startLine and proposeBatch and committed through commit, which checks
 * stock before the engine takes them. save validates, asks, then runs refuseInsideSave and the
 * write steps in one RunSave call, copying the results into the members only when nothing was
 * refused. load fills the same state from stored rows, and saved_ blocks further commits and saves
 * until clear.
 */
#include "pharmacy/PurchaseCard.h"

#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "documents/PurchaseLines.h"
#include "pharmacy/StockRecount.h"

#include <QLocale>
#include <algorithm>

namespace medvale::pharmacy {

namespace {

using namespace documents::PurchaseColumn;
using documents::Line;
using documents::LineOutcome;

constexpr int TokenLength = 20;
// The DefOptions row keeping the payment option of purchases and returns (0 cash, else credit).
constexpr int PaymentOption = 3;
// LOC values that mark a SuppAcc row as an invoice's or a return's, so an invoice and a return
// with the same card number find different ledger rows.
constexpr int InvoiceLoc = 1;
constexpr int ReturnLoc = 2;

// Returned both by commit and by save once saved_ is set.
const QString SavedMessage = "This card is saved. Press Edit Card to change it, or Clear for a new one.";

// The stored columns of a line, by grid column.
const std::vector<std::pair<int, QString>> StoredColumns{
    {Code, "Code"},   {Name, "Name"}, {Batch, "Batch"}, {ExpDate, "Expiry"}, {Retail, "Retail"},
    {CDisc, "Cdisc"}, {TP, "TP"},     {Disc, "Disc"},   {STax, "Stax"},      {Cost, "Cost"},
    {Qty, "Qty"},     {Bonus, "Bon"}, {Net, "Net"}};

// Rounds half away from zero to whole units, with the offset's sign chosen because integer
// division truncates toward zero: 1234.50 gives (123450 + 50) / 100 = 1235, 12.49 gives 1299 / 100
// = 12, and -12.50 gives (-1250 - 50) / 100 = -13.
Money WholeRounded(Money amount) {
    const qint64 cents = amount.cents();
    return Money::fromWhole((cents >= 0 ? cents + 50 : cents - 50) / 100);
}

QString MissingSupplier(qint64 sid) {
    return QString(" Supplier with code %1 does not exist.").arg(sid);
}

QString LessQty(qint64 packs) {
    return QString("The given Batch of item has Qty : %1. Please re-verify and try again.").arg(packs);
}

// The packs a line moves: bonus packs are stock too.
qint64 MovedPacks(const Line& line) {
    return line.whole(Qty) + line.whole(Bonus);
}

} // namespace

// The line layout is chosen by kind before the body runs, so the engine's columns match the kind
// for the card's whole life.
PurchaseCard::PurchaseCard(Session& session, PurchaseKind kind)
    : session_(session)
    , kind_(kind)
    , suppliers_(session)
    , lines_(session, kind == PurchaseKind::Invoice ? documents::PurchaseLineLayout()
                                                    : documents::PurchaseReturnLineLayout()) {
    QSqlQuery option = OpenQuery(session_, "SELECT Valu1 FROM DefOptions WHERE SNO = ?", {PaymentOption});
    // A missing DefOptions row counts as cash; any nonzero Valu1 means credit. This is the
    // encoding setOnCash writes.
    onCash_ = !option.next() || option.value(0).toLongLong() == 0;
    // clear needs session_ and the kind set, which is why it comes last.
    clear();
}

// The names are function-local statics so the returned references stay valid after the call.
const QString& PurchaseCard::headerTable() const {
    static const QString invoice = "PurchM", ret = "PRetM";
    return kind_ == PurchaseKind::Invoice ? invoice : ret;
}

const QString& PurchaseCard::lineTable() const {
    static const QString invoice = "Purchase", ret = "PReturn";
    return kind_ == PurchaseKind::Invoice ? invoice : ret;
}

const QString& PurchaseCard::cardColumn() const {
    static const QString column = "Crd";
    return column;
}

int PurchaseCard::ledgerLoc() const {
    return kind_ == PurchaseKind::Invoice ? InvoiceLoc : ReturnLoc;
}

// Looks the flag up in the session's current rights each time, so a change of user shows at once.
bool PurchaseCard::has(Flag flag) const {
    return session_.values().currentRights.has(S(7, flag));
}

// Save is offered only until the card is saved; print needs a saved or loaded card; restore is
// always offered on an invoice but needs the RL right on a return.
PurchaseCardControls PurchaseCard::controls() const {
    return {.save = has(Flag::RSav) && !saved_,
            .print = has(Flag::RRPt) && (saved_ || loaded_),
            .editCard = has(Flag::RF),
            .ledger = has(Flag::RL),
            .restore = kind_ == PurchaseKind::Invoice || has(Flag::RL)};
}

Money PurchaseCard::total() const {
    return lines_.total(Net);
}

// The card number drawn here is only the one shown: a new card's real number comes from the insert
// in writeHeader, and save draws a fresh token for any card that was not loaded.
void PurchaseCard::clear() {
    lines_.clear();
    card_ = NextNumber(session_, headerTable(), cardColumn());
    token_ = NewRecordToken(session_, TokenLength, headerTable(), "PAccount");
    date_ = session_.clock().today();
    supplier_.reset();
    refNo_.clear();
    loaded_ = false;
    saved_ = false;
}

// Name matches come from the search; a typed number also looks up that code and puts its supplier
// first if the search did not already list it. Typing "12" lists suppliers whose name starts with
// "12" and, ahead of them, supplier 12.
std::vector<accounts::SupplierRecord> PurchaseCard::findSuppliers(const QString& text) {
    const QString typed = text.trimmed();
    std::vector<accounts::SupplierRecord> found = suppliers_.search(typed);
    bool isNumber = false;
    const qint64 sid = typed.toLongLong(&isNumber);
    if (isNumber)
        if (std::optional<accounts::SupplierRecord> byCode = suppliers_.find(sid);
            byCode && std::none_of(found.begin(), found.end(), [&](const auto& s) { return s.sid == sid; }))
            found.insert(found.begin(), *byCode);
    return found;
}

// On success the lines' header is restamped so the autosave rows remember the supplier.
Outcome<PurchaseCard::Field, Money> PurchaseCard::chooseSupplier(qint64 sid) {
    if (!takeSupplier(sid))
        return Outcome<Field, Money>::Stop("Supplier", MissingSupplier(sid), Field::Supplier);
    setHeaderOfLines();
    return Outcome<Field, Money>::Done(supplier_->balance);
}

// An unknown code leaves supplier_ unchanged; a found one has its balance recomputed through
// RunSave before it replaces the current supplier.
bool PurchaseCard::takeSupplier(qint64 sid) {
    std::optional<accounts::SupplierRecord> chosen = suppliers_.find(sid);
    if (!chosen)
        return false;
    RunSave(session_, [&] { chosen->balance = suppliers_.RecomputeSupplierBalance(sid); });
    supplier_ = chosen;
    return true;
}

// For an invoice the item whose code equals the text is recounted first, so the packs shown are
// current. The LIKE pattern escapes with '!' so the text is matched literally; no match gives an
// empty list.
std::vector<PurchaseItem> PurchaseCard::findItems(const QString& text) {
    const QString typed = text.trimmed();
    if (kind_ == PurchaseKind::Invoice)
        RunSave(session_, [&] { StockRecount(session_).RecountItem(typed); });
    std::vector<PurchaseItem> found;
    QSqlQuery rows = session_.Execute("SELECT Code, Name, Retail, CDisc, TP, Cost, Stax, Qty FROM Stock"
                                      " WHERE Code = ? OR Name LIKE ? ESCAPE '!' ORDER BY Name, Code",
                                      {typed, StartsWithPattern(typed)});
    while (rows.next())
        found.push_back({.code = rows.value(0).toString(),
                         .name = rows.value(1).toString(),
                         .retail = Money::fromSql(rows.value(2)),
                         .companyDiscount = Money::fromSql(rows.value(3)),
                         .tradePrice = Money::fromSql(rows.value(4)),
                         .cost = Money::fromSql(rows.value(5)),
                         .salesTax = Money::fromSql(rows.value(6)),
                         .packs = rows.value(7).toLongLong()});
    return found;
}

std::optional<Line> PurchaseCard::startLine(const QString& code) {
    QSqlQuery item = session_.Execute(
        "SELECT Code, Name, Retail, CDisc, TP, Stax, Disc FROM Stock WHERE Code = ?", {code.trimmed()});
    if (!item.next())
        return std::nullopt;
    // Each pair maps a grid column to a field index of the query above; CellFromSql formats the
    // value for that column.
    const auto& columns = lines_.layout().columns;
    Line line(lines_.layout().columnCount());
    const std::pair<int, int> cells[] = {{Code, 0}, {Name, 1}, {Retail, 2}, {CDisc, 3},
                                         {TP, 4},   {STax, 5}, {Disc, 6}};
    for (const auto& [column, field] : cells)
        line.set(column, documents::CellFromSql(columns[column], item.value(field)));
    QDate expiry = session_.clock().today().addMonths(36);
    // A return proposes the first batch, by SNO then Batch, that still holds packs; with none the
    // batch stays blank and the expiry stays 36 months ahead.
    if (kind_ == PurchaseKind::Return) {
        QSqlQuery batch = session_.Execute(
            "SELECT Batch, ExpDate FROM BatchExpiry WHERE Code = ? AND Qty > 0 ORDER BY SNO, Batch",
            {line.text(Code)});
        if (batch.next()) {
            line.set(Batch, batch.value(0).toString());
            expiry = batch.value(1).toDate();
        }
    }
    line.set(ExpDate, documents::CellFromSql(columns[ExpDate], expiry));
    return line;
}

// Stores 0 for cash and 1 for credit, the encoding the constructor reads.
void PurchaseCard::setOnCash(bool onCash) {
    onCash_ = onCash;
    RunSave(session_, [&] {
        session_.Execute("UPDATE DefOptions SET Valu1 = ? WHERE SNO = ?", {onCash ? 0 : 1, PaymentOption});
    });
}

// The SID is null with no supplier chosen; a return also records its card number. restoreUnsaved
// reads the SID back from this header.
void PurchaseCard::setHeaderOfLines() {
    QVariantMap header{{"SID", supplier_ ? QVariant(supplier_->sid) : QVariant()}};
    if (kind_ == PurchaseKind::Return)
        header["CRD"] = card_;
    lines_.setHeader(header);
}

// A missing batch row counts as 0 packs. A loaded card's stored Qty and Bon for this batch are
// added back, because save deletes and rewrites those lines: a batch holding 5 on a loaded card
// that returned 3 from it allows 8. Only PReturn is read, and both callers call it for returns
// only.
qint64 PurchaseCard::returnablePacks(const QString& code, const QString& batch) {
    QSqlQuery stock =
        session_.Execute("SELECT Qty FROM BatchExpiry WHERE Code = ? AND Batch = ?", {code, batch});
    qint64 packs = stock.next() ? stock.value(0).toLongLong() : 0;
    if (loaded_) {
        QSqlQuery returned =
            session_.Execute("SELECT COALESCE(SUM(COALESCE(Qty, 0) + COALESCE(Bon, 0)), 0) FROM PReturn"
                             " WHERE Crd = ? AND Code = ? AND Batch = ?",
                             {card_, code, batch});
        if (returned.next())
            packs += returned.value(0).toLongLong();
    }
    return packs;
}

// Code and batch are trimmed before the lookup. An unknown batch gets an expiry 36 months ahead
// and no retail price.
BatchProposal PurchaseCard::proposeBatch(const QString& code, const QString& batch) {
    const auto& columns = lines_.layout().columns;
    QSqlQuery stored =
        session_.Execute("SELECT ExpDate, Retail FROM BatchExpiry WHERE Code = ? AND Batch = ?",
                         {code.trimmed(), batch.trimmed()});
    if (stored.next())
        return {.expiry = documents::CellFromSql(columns[ExpDate], stored.value(0)),
                .retail = documents::CellFromSql(columns[Retail], stored.value(1))};
    return {.expiry = documents::CellFromSql(columns[ExpDate], session_.clock().today().addMonths(36)),
            .retail = std::nullopt};
}

// Incomplete or unparsable cells pass, so typing is not blocked; commit and refuseInsideSave check
// again. With 5 packs in the batch, Qty 4 and Bonus 2 make 6 > 5, and the refusal points at Qty.
LineOutcome PurchaseCard::checkReturnPacks(const Line& typed) {
    const QString code = typed.text(Code).trimmed();
    if (kind_ != PurchaseKind::Return || code.isEmpty())
        return LineOutcome::Done();
    const auto& columns = lines_.layout().columns;
    const std::optional<QString> batch = documents::NormalCell(columns[Batch], typed.text(Batch));
    const std::optional<QString> qty = documents::NormalCell(columns[Qty], typed.text(Qty));
    const std::optional<QString> bonus = documents::NormalCell(columns[Bonus], typed.text(Bonus));
    if (!batch || batch->isEmpty() || !qty || !bonus)
        return LineOutcome::Done();
    const qint64 packs = returnablePacks(code, *batch);
    if (qty->toLongLong() + bonus->toLongLong() > packs)
        return LineOutcome::Stop("Less Qty", LessQty(packs), Qty);
    return LineOutcome::Done();
}

// The checks run in order: a saved card first, then the return's packs, then the item's existence.
// An empty code is handed to the engine unchecked.
LineOutcome PurchaseCard::commit(Line typed, const Ask& ask) {
    if (saved_)
        return LineOutcome::Stop("Saved", SavedMessage, Code);
    if (LineOutcome refused = checkReturnPacks(typed); !refused.done())
        return refused;
    const QString code = typed.text(Code).trimmed();
    if (!code.isEmpty() && CountRecords(session_, "Stock", "Code = ?", {code}) == 0)
        return LineOutcome::Stop("No Item found", QString("Item with code : %1 does not exist").arg(code),
                                 Code);
    return lines_.commit(std::move(typed), ask);
}

// clear runs before the lookup, so an unknown number leaves a fresh empty card rather than part of
// the previous one.
Outcome<PurchaseCard::Field> PurchaseCard::load(qint64 card) {
    if (!has(Flag::RF))
        return Outcome<Field>::NotPermitted();
    clear();
    QSqlQuery header = session_.Execute(
        QString("SELECT RNDT, Dat, SID, RefNO FROM %1 WHERE %2 = ?").arg(headerTable(), cardColumn()),
        {card});
    if (!header.next())
        return Outcome<Field>::Stop("Record?", "Record does not exist", Field::CardNo);
    card_ = card;
    token_ = header.value(0).toString();
    date_ = header.value(1).toDate();
    refNo_ = header.value(3).toString();
    // The result is ignored: a stored supplier that no longer exists leaves the card without one,
    // and save then refuses it.
    takeSupplier(header.value(2).toLongLong());

    // The names come from StoredColumns in order, so the field index i in the loop below matches
    // the same entry's grid column.
    QStringList stored;
    for (const auto& [column, name] : StoredColumns)
        stored << name;
    QSqlQuery rows = session_.Execute(QString("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY SNO")
                                          .arg(stored.join(", "), lineTable(), cardColumn()),
                                      {card});
    const auto& columns = lines_.layout().columns;
    // Rows come in SNO order, and writeLines numbers SNO from the oldest line, so this vector is
    // oldest first.
    std::vector<Line> oldestFirst;
    while (rows.next()) {
        Line line(lines_.layout().columnCount());
        for (int i = 0; i < static_cast<int>(StoredColumns.size()); ++i) {
            const int column = StoredColumns[i].first;
            line.set(column, documents::CellFromSql(columns[column], rows.value(i)));
        }
        line.set(PQty, "0");
        line.set(PCost, "0.00");
        line.set(Card, QString::number(card));
        oldestFirst.push_back(line);
    }
    setHeaderOfLines();
    lines_.load(oldestFirst);
    loaded_ = true;
    return {};
}

// Runs inside save's transaction and repeats the checks another workstation could have made stale:
// the supplier, a loaded card's header, and each line's item. It relies on save having checked
// that supplier_ is set. No value means every check passed.
std::optional<Outcome<PurchaseCard::Field, qint64>> PurchaseCard::refuseInsideSave() {
    using Result = Outcome<Field, qint64>;
    if (!suppliers_.find(supplier_->sid))
        return Result::Stop("Supplier", MissingSupplier(supplier_->sid), Field::Supplier);
    if (loaded_ && CountRecords(session_, headerTable(), cardColumn() + " = ?", {card_}) == 0)
        return Result::Stop("Record?", "Record does not exist", Field::CardNo);
    for (const Line& line : lines_.lines()) {
        const QString code = line.text(Code);
        if (CountRecords(session_, "Stock", "Code = ?", {code}) == 0)
            return Result::Stop("No Item found", QString("Item with code : %1 does not exist").arg(code),
                                Field::Lines);
        if (kind_ == PurchaseKind::Return) {
            // Held until the save ends, so two workstations returning the last packs of a batch
            // count them one after the other.
            session_.Execute("UPDATE BatchExpiry SET Qty = Qty WHERE Code = ? AND Batch = ?",
                             {code, line.text(Batch)});
            // The batch is recounted after the row lock, so the comparison uses stock that cannot
            // change before the save ends.
            StockRecount(session_).RecountBatch(code, line.text(Batch));
            const qint64 packs = returnablePacks(code, line.text(Batch));
            if (MovedPacks(line) > packs)
                return Result::Stop(
                    "Less Qty",
                    QString("Line %1 (%2, batch %3): ").arg(line.serial()).arg(code, line.text(Batch)) +
                        LessQty(packs),
                    Field::Lines);
        }
    }
    return std::nullopt;
}

// Everything before the question runs outside the transaction. A refusal from inside is captured
// and returned after RunSave, and the members are updated only after a save without refusal.
Outcome<PurchaseCard::Field, qint64> PurchaseCard::save(const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    if (!has(Flag::RSav))
        return Result::NotPermitted();
    if (saved_)
        return Result::Stop("Accounts", SavedMessage);
    if (lines_.empty())
        return Result::Stop("Accounts", "There are no lines to save.", Field::Lines);
    if (!supplier_)
        return Result::Stop("Supplier", "Enter Supplier Code Please", Field::Supplier);
    if (!suppliers_.find(supplier_->sid))
        return Result::Stop("Supplier", MissingSupplier(supplier_->sid), Field::Supplier);
    if (!ask("Accounts", "Do you want to save these records?"))
        return Result::Declined();

    std::optional<Result> refusal;
    qint64 card = card_;
    QString token = token_;
    // A loaded card keeps its stored date; a new one takes today.
    const QDate date = loaded_ ? date_ : session_.clock().today();
    RunSave(session_, [&] {
        refusal = refuseInsideSave();
        if (refusal)
            return;
        token = loaded_ && !token_.isEmpty()
                    ? token_
                    : NewRecordToken(session_, TokenLength, headerTable(), "PAccount");
        // Passing 0 makes writeHeader insert and return the number drawn for the new card.
        card = writeHeader(loaded_ ? card_ : 0, token);
        // Read before the DELETE below, so batches that earlier lines touched but the current
        // lines dropped are still recounted.
        std::set<BatchKey> touched = loaded_ ? storedBatches(card) : std::set<BatchKey>{};
        session_.Execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(lineTable(), cardColumn()), {card});
        writeLines(card, token);
        for (const Line& line : lines_.lines())
            touched.insert({line.text(Code), line.text(Batch)});
        StockRecount recount(session_);
        // Each item is recounted once, however many of its batches the card touches, and then each
        // batch is recounted.
        std::set<QString> codes;
        for (const auto& [code, batch] : touched)
            codes.insert(code);
        for (const QString& code : codes)
            recount.RecountItem(code);
        for (const auto& [code, batch] : touched)
            recount.RecountBatch(code, batch);
        if (kind_ == PurchaseKind::Invoice)
            writeCopy(card, token);
        // writeLedger adds the previous supplier when the card changed suppliers, so both balances
        // are recomputed.
        std::set<qint64> suppliers{supplier_->sid};
        writeLedger(card, token, suppliers);
        for (qint64 sid : suppliers)
            suppliers_.RecomputeSupplierBalance(sid);
        // Dropped inside the transaction, so a failed save keeps the autosave rows.
        lines_.discardAutosave();
    });
    if (refusal)
        return *refusal;
    card_ = card;
    token_ = token;
    date_ = date;
    // Read after the save, because the recompute above changed the stored balance.
    supplier_->balance = suppliers_.balance(supplier_->sid);
    loaded_ = true;
    saved_ = true;
    return Result::Done(card);
}

// An empty reference is stored as "0". An update leaves RNDT and Dat as stored; an insert takes
// the new number from RETURNING.
qint64 PurchaseCard::writeHeader(qint64 card, const QString& token) {
    const QString refNo = refNo_.isEmpty() ? "0" : refNo_;
    const QVariantList who{session_.workstation(), session_.values().currentUserId};
    if (card != 0) {
        session_.Execute(QString("UPDATE %1 SET SID = ?, RefNO = ?, CompN = ?, UID = ? WHERE %2 = ?")
                             .arg(headerTable(), cardColumn()),
                         QVariantList{supplier_->sid, refNo} + who + QVariantList{card});
        return card;
    }
    QSqlQuery inserted = session_.Execute(
        QString("INSERT INTO %1 (RNDT, Dat, SID, RefNO, CompN, UID) VALUES (?, ?, ?, ?, ?, ?)"
                " RETURNING %2")
            .arg(headerTable(), cardColumn()),
        QVariantList{token, session_.clock().today(), supplier_->sid, refNo} + who);
    inserted.next();
    return inserted.value(0).toLongLong();
}

std::set<PurchaseCard::BatchKey> PurchaseCard::storedBatches(qint64 card) {
    std::set<BatchKey> batches;
    QSqlQuery rows = session_.Execute(
        QString("SELECT Code, Batch FROM %1 WHERE %2 = ?").arg(lineTable(), cardColumn()), {card});
    while (rows.next())
        batches.insert({rows.value(0).toString(), rows.value(1).toString()});
    return batches;
}

void PurchaseCard::writeLines(qint64 card, const QString& token) {
    // The engine holds the lines newest first; walking them in reverse gives SNO 1 to the oldest
    // line, the order load reads back.
    const std::vector<Line>& newestFirst = lines_.lines();
    qint64 serial = 0;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        const Line& line = *it;
        // A return's lines carry no cost; an invoice keeps the unit cost the line was bought at.
        const Money cost = kind_ == PurchaseKind::Invoice ? line.amount(Cost) : Money();
        session_.Execute(
            QString("INSERT INTO %1 (SNO, RNDT, Code, Name, Batch, Expiry, Retail, Cdisc, TP, Disc,"
                    " Stax, Cost, Qty, Bon, Net, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                    " ?, ?, ?)")
                .arg(lineTable(), cardColumn()),
            {++serial, token, line.text(Code), line.text(Name), line.text(Batch), line.monthYear(ExpDate),
             line.amount(Retail).toSql(), line.amount(CDisc).toSql(), line.amount(TP).toSql(),
             line.amount(Disc).toSql(), line.amount(STax).toSql(), cost.toSql(), line.whole(Qty),
             line.whole(Bonus), line.amount(Net).toSql(), card});
        if (kind_ == PurchaseKind::Invoice)
            writeBatchAndPrices(line);
    }
}

// An existing batch gets only its new Retail and TP, leaving its Qty to the recount save runs. A
// new batch takes the next SNO among the item's batches and Qty plus Bonus as its packs.
void PurchaseCard::writeBatchAndPrices(const Line& line) {
    const QString code = line.text(Code);
    const QString batch = line.text(Batch);
    if (RecordExists(session_, "BatchExpiry", "Code", "Code = ? AND Batch = ?", {code, batch}))
        session_.Execute("UPDATE BatchExpiry SET Retail = ?, TP = ? WHERE Code = ? AND Batch = ?",
                         {line.amount(Retail).toSql(), line.amount(TP).toSql(), code, batch});
    else
        session_.Execute("INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Retail, Qty, Units, TP, OpQty,"
                         " OpUnits) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0)",
                         {NextNumberWhere(session_, "BatchExpiry", "SNO", "Code = ?", {code}), code, batch,
                          line.monthYear(ExpDate), line.amount(Retail).toSql(), MovedPacks(line),
                          line.amount(TP).toSql()});
    const QVariantList prices{line.amount(Retail).toSql(), line.amount(CDisc).toSql(),
                              line.amount(Disc).toSql(), line.amount(TP).toSql(), line.amount(STax).toSql()};
    // A line without a cost (free packs only) keeps the item's cost.
    if (line.amount(Cost) > Money())
        session_.Execute(
            "UPDATE Stock SET Retail = ?, CDisc = ?, Disc = ?, TP = ?, Stax = ?, Cost = ? WHERE Code = ?",
            prices + QVariantList{line.amount(Cost).toSql(), code});
    else
        session_.Execute("UPDATE Stock SET Retail = ?, CDisc = ?, Disc = ?, TP = ?, Stax = ? WHERE Code = ?",
                         prices + QVariantList{code});
}

// Replaces the card's PurchaseTemp rows with a copy of the Purchase rows just written, stamped
// with the token, so it must run after writeLines.
void PurchaseCard::writeCopy(qint64 card, const QString& token) {
    session_.Execute("DELETE FROM PurchaseTemp WHERE Crd = ?", {card});
    session_.Execute(
        "INSERT INTO PurchaseTemp (SNO, Crd, RNDT, Code, Name, Batch, TP, Disc, Stax, Cost, Qty, Bon,"
        " Net, Expiry, CDisc, Retail) SELECT SNO, Crd, ?, Code, Name, Batch, TP, Disc, Stax, Cost,"
        " Qty, Bon, Net, Expiry, CDisc, Retail FROM Purchase WHERE Crd = ?",
        {token, card});
}

// An invoice bills the exact total: cash credits it, credit debits it rounded. A return bills the
// rounded total and credits it on cash or records it as returned otherwise. An invoice on credit
// for 1234.50 stores BillTot 1234.50 and Debit 1235; a return of 99.49 bills 99.
void PurchaseCard::writeLedger(qint64 card, const QString& token, std::set<qint64>& suppliers) {
    const qint64 sid = supplier_->sid;
    const Money total = this->total();
    Money bill = total, credit, debit, returned;
    QString details;
    if (kind_ == PurchaseKind::Invoice) {
        // A cash purchase is paid in full, so it leaves the balance as it was.
        if (onCash_)
            credit = total;
        else
            debit = WholeRounded(total);
        details = QString("%1: Purchase from %2 (%3)").arg(card).arg(supplier_->name).arg(sid);
    } else {
        bill = WholeRounded(total);
        if (onCash_)
            credit = bill;
        else
            returned = bill;
        details = "Stock Return from " + supplier_->name;
    }
    const QVariantList amounts{details, bill.toSql(), credit.toSql(), debit.toSql(), returned.toSql()};
    const QVariantList who{session_.values().currentUserId, session_.workstation()};

    std::optional<std::pair<qint64, qint64>> stored; // SID and SNO of the card's ledger row
    qint64 entry = 0;
    // Only a loaded card can have a ledger row, found by its number as text and this kind's LOC.
    if (loaded_) {
        QSqlQuery row =
            session_.Execute("SELECT SID, SNO, Entry FROM SuppAcc WHERE RefNo = ? AND LOC = ? ORDER BY SNO",
                             {QString::number(card), ledgerLoc()});
        if (row.next()) {
            stored = {row.value(0).toLongLong(), row.value(1).toLongLong()};
            entry = row.value(2).toLongLong();
        }
    }
    // With the same supplier the row is updated in place, so its SNO, Entry, Dat and token stay as
    // stored.
    if (stored && stored->first == sid) {
        session_.Execute(
            "UPDATE SuppAcc SET Details = ?, BillTot = ?, Credit = ?, debit = ?, Ret = ?, UID = ?,"
            " CompN = ? WHERE SID = ? AND SNO = ?",
            amounts + who + QVariantList{stored->first, stored->second});
        return;
    }
    // A row moved to another supplier keeps its old Entry, while a new card draws a fresh one;
    // either way SNO is drawn among the new supplier's rows.
    if (stored) {
        // The card moved to another supplier: its row moves to that supplier's ledger.
        session_.Execute("DELETE FROM SuppAcc WHERE SID = ? AND SNO = ?", {stored->first, stored->second});
        suppliers.insert(stored->first);
    } else {
        entry = DrawNumber(session_, "SuppAcc", "Entry");
    }
    const qint64 serial = DrawNumber(session_, "SuppAcc", "SNO", "SID = ?", {sid});
    session_.Execute(
        "INSERT INTO SuppAcc (Details, BillTot, Credit, debit, Ret, UID, CompN, SNO, SID, RNDT, Dat,"
        " RefNo, Entry, LOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        amounts + who +
            QVariantList{serial, sid, token, loaded_ ? date_ : session_.clock().today(),
                         QString::number(card), entry, ledgerLoc()});
}

// The query binds card_ so the printed lines are the stored ones, while the total comes from the
// lines in memory. The C locale keeps month names in English whatever the system locale.
Outcome<NoField, PurchaseCardReport> PurchaseCard::report() const {
    using Result = Outcome<NoField, PurchaseCardReport>;
    if (!has(Flag::RRPt))
        return Result::NotPermitted();
    if (!saved_ && !loaded_)
        return Result::Stop("Print", "Save the card before printing it.");
    PurchaseCardReport report{
        .sql =
            QString("SELECT SNO, Code, Name, TP, Qty, Bon, Disc, Stax, Net FROM %1 WHERE %2 = ? ORDER BY SNO")
                .arg(lineTable(), cardColumn()),
        .values = {card_},
        .supplier = supplier_ ? QString("%1 / %2").arg(supplier_->sid).arg(supplier_->name) : QString(),
        .card = QString::number(card_),
        .date = QLocale::c().toString(date_, "dd-MMM-yyyy"),
        .refNo = refNo_,
        .total = total().toString()};
    return Result::Done(std::move(report));
}

// Starts from a cleared card, so a failed restore returns its failure with an empty card and a
// successful one gets a fresh number and token.
Outcome<> PurchaseCard::restoreUnsaved() {
    clear();
    Outcome<> restored = lines_.restore();
    if (!restored.done())
        return restored;
    if (const QVariant sid = lines_.header().value("SID"); !sid.isNull())
        takeSupplier(sid.toLongLong());
    // Restamps the header with this card's number, which a return records.
    setHeaderOfLines();
    return restored;
}

// Needs the RL right and a chosen supplier. The balance is recomputed first, so the final balance
// line and the supplier held by the card agree.
Outcome<NoField, accounts::SupplierLedgerReport> PurchaseCard::ledgerReport() {
    using Result = Outcome<NoField, accounts::SupplierLedgerReport>;
    if (!has(Flag::RL))
        return Result::NotPermitted();
    if (!supplier_)
        return Result::Stop("Supplier", "Enter Supplier Code Please");
    const qint64 sid = supplier_->sid;
    Money balance;
    RunSave(session_, [&] { balance = suppliers_.RecomputeSupplierBalance(sid); });
    supplier_->balance = balance;
    accounts::SupplierLedgerReport report{
        .sql = "SELECT Dat, Details, BillTot, Credit, Balance, debit AS Debit, Entry, Ret FROM SuppAcc"
               " WHERE SID = ? ORDER BY Dat, Entry, SNO",
        .values = {sid},
        .openingLine = {},
        .supplierLine = QString("Supplier : %1 / %2").arg(sid).arg(supplier_->name),
        .balanceLine = "Final Balance Rs : " + balance.toString()};
    return Result::Done(std::move(report));
}

} // namespace medvale::pharmacy
