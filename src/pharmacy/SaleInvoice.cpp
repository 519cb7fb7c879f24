/*
 * Keeps a sale invoice or sale return while it is typed: header fields, the chosen patient and a
 * line collection in lines_. The kind picks the tables, the save right and the account location.
 * clear() starts a new document with a fresh number and token. The search and startLine,
 * chooseBatch and checkQuantity help fill a line, commit adds it, and load, LoadInvForRet and
 * restoreUnsaved refill the whole document. save rechecks patient and stock inside one RunSave,
 * writes the header and lines, recounts the touched stock and writes the PAccount row. saved_
 * tracks unsaved changes, and written_ blocks editing until the next clear or load.
 */
#include "pharmacy/SaleInvoice.h"

#include "core/QueryHelpers.h"
#include "core/RecordTokens.h"
#include "core/Settings.h"
#include "core/Transaction.h"
#include "documents/LineArithmetic.h"
#include "documents/SaleLines.h"
#include "pharmacy/StockRecount.h"

#include <QLocale>
#include <map>

namespace medvale::pharmacy {

namespace {

using namespace documents::SaleColumn;
using documents::Line;
using documents::LineOutcome;

// Length of the record token that NewRecordToken draws for the header table.
constexpr int TokenLength = 20;
// LOC written into PAccount and searched there; it keeps sale rows apart from return rows.
constexpr int SaleLoc = 11;
constexpr int ReturnLoc = 12;
// ActNo given to a newly inserted PAccount row.
constexpr int MedicineAccount = 108;

// Upper bound of a percentage discount.
const Money WholePercent = Money::fromWhole(100);

// The stored columns of a line, by grid column.
const std::vector<std::pair<int, QString>> StoredColumns{
    {Code, "Code"},   {Name, "Name"},     {Batch, "Batch"}, {STP, "STP"}, {Qty, "Qty"},
    {Units, "Units"}, {STax, "Stax"},     {Disc, "Disc"},   {Net, "NET"}, {Cost, "Cost"},
    {TP, "TP"},       {Profit, "Profit"}, {Pack, "Pack"}};

// Rounds half away from zero to whole units. 123.50 becomes 124.00 and -123.50 becomes -124.00,
// because the integer division truncates toward zero after adding or subtracting 50 cents.
Money WholeRounded(Money amount) {
    const qint64 cents = amount.cents();
    return Money::fromWhole((cents >= 0 ? cents + 50 : cents - 50) / 100);
}

// A pack of 0 or less counts as 1, so an item without packing is counted piece by piece.
qint64 PiecesPerPack(const Line& line) {
    return std::max<qint64>(1, line.whole(Pack));
}

// Qty 2 with Pack 10 and Units 3 gives 23 pieces.
qint64 PiecesOf(const Line& line) {
    return line.whole(Qty) * PiecesPerPack(line) + line.whole(Units);
}

QString MissingPatient(qint64 pid) {
    return QString(" Patients with code %1 does not exist.").arg(pid);
}

} // namespace

// The kind decides the layout of lines_, and clear() then draws the first number and token.
SaleInvoice::SaleInvoice(Session& session, SaleKind kind)
    : session_(session)
    , kind_(kind)
    , lines_(session,
             kind == SaleKind::Invoice ? documents::SaleLineLayout() : documents::SaleReturnLineLayout()) {
    clear();
}

// Every query below reaches the header and line tables through these two.
const QString& SaleInvoice::headerTable() const {
    static const QString invoice = "InvM", ret = "InvR";
    return kind_ == SaleKind::Invoice ? invoice : ret;
}

const QString& SaleInvoice::lineTable() const {
    static const QString invoice = "Invoice", ret = "InvoiceR";
    return kind_ == SaleKind::Invoice ? invoice : ret;
}

// Every rights check of the document goes through here.
bool SaleInvoice::has(Flag flag) const {
    return session_.values().currentRights.has(S(7, flag));
}

// A return needs a different right to save than an invoice does; controls, commit and save all use
// this one.
Flag SaleInvoice::saveRight() const {
    return kind_ == SaleKind::Invoice ? Flag::RSav : Flag::RB;
}

int SaleInvoice::loc() const {
    return kind_ == SaleKind::Invoice ? SaleLoc : ReturnLoc;
}

SaleInvoiceControls SaleInvoice::controls() const {
    // Saving stays open until the document is written, and printing opens only after that. A
    // return always allows a discount, while an invoice needs its own right.
    return {.save = has(saveRight()) && !written_,
            .print = has(Flag::RRPt) && written_,
            .edit = has(Flag::REDT),
            .restore = true,
            .discount = kind_ == SaleKind::Return || has(Flag::rA)};
}

SaleTotals SaleInvoice::totals() const {
    SaleTotals totals;
    // The total is the lines' Net summed and rounded to whole units. A percentage discount
    // multiplies the two cent counts and divides by 10000. For example, 1250.00 at 10.00 % gives
    // 125000 × 1000 / 10000 = 12500 cents, which is 125.00. The __int128 keeps the product from
    // overflowing.
    totals.total = WholeRounded(lines_.total(Net));
    totals.discountAmount = discountKind_ == DiscountKind::Amount
                                ? discount_
                                : documents::CentsQuotient(
                                      static_cast<__int128>(totals.total.cents()) * discount_.cents(), 10000);
    totals.net = WholeRounded(totals.total - totals.discountAmount);
    return totals;
}

void SaleInvoice::clear() {
    // The number and token are drawn afresh from the header table on every clear.
    lines_.clear();
    number_ = NextNumber(session_, headerTable(), "InvNo");
    token_ = NewRecordToken(session_, TokenLength, headerTable(), "PAccount");
    date_ = session_.clock().today();
    patient_.reset();
    remarks_ = "0";
    // Only an invoice falls back to an amount discount; a return keeps the kind it had.
    if (kind_ == SaleKind::Invoice)
        discountKind_ = DiscountKind::Amount;
    discount_ = received_ = change_ = Money();
    saleNumber_ = 0;
    loaded_ = false;
    // A fresh document counts as saved because it has nothing to save. commit and removeLine clear
    // this flag.
    saved_ = true;
    written_ = false;
    // The lines' header drops the previous patient.
    setHeaderOfLines();
}

std::vector<PatientVisit> SaleInvoice::findPatients(const QString& text) {
    const QString typed = text.trimmed();
    bool isNumber = false;
    // Text that is not a number searches with PID -1, so only the name pattern can match. Empty
    // text returns before any query.
    const qint64 pid = typed.toLongLong(&isNumber);
    std::vector<PatientVisit> found;
    if (typed.isEmpty())
        return found;
    // Each visit in PHistory gives one row, so a patient with several visits appears several
    // times. The name goes through StartsWithPattern, with '!' as the LIKE escape.
    QSqlQuery rows = session_.Execute(
        "SELECT PHistory.PID, Patients.PName, Patients.Gender, PHistory.Age, Departments.DepName,"
        " Consultants.DName, PHistory.PRNo, Patients.Address FROM PHistory"
        " INNER JOIN Patients ON PHistory.PID = Patients.PID"
        " LEFT OUTER JOIN Departments ON PHistory.DepID = Departments.DepID"
        " LEFT OUTER JOIN Consultants ON PHistory.DID = Consultants.DID"
        " WHERE Patients.PID = ? OR Patients.PName LIKE ? ESCAPE '!' ORDER BY PHistory.SNO, Patients.PName "
        "DESC",
        {isNumber ? pid : -1, StartsWithPattern(typed)});
    while (rows.next())
        found.push_back({.pid = rows.value(0).toLongLong(),
                         .name = rows.value(1).toString(),
                         .gender = rows.value(2).toString(),
                         .age = rows.value(3).toString(),
                         .opd = rows.value(4).toString(),
                         .doctor = rows.value(5).toString(),
                         .prNo = rows.value(6).toString(),
                         .address = rows.value(7).toString()});
    return found;
}

// An unknown PID gives nullopt. A patient without visits keeps an empty PRNo; otherwise the PRNo
// comes from the visit with the highest SNO.
std::optional<SalePatient> SaleInvoice::patientOf(qint64 pid) {
    QSqlQuery row = session_.Execute("SELECT PName, Address FROM Patients WHERE PID = ?", {pid});
    if (!row.next())
        return std::nullopt;
    SalePatient patient{
        .pid = pid, .name = row.value(0).toString(), .address = row.value(1).toString(), .prNo = {}};
    QSqlQuery visit =
        session_.Execute("SELECT PRNo FROM PHistory WHERE PID = ? ORDER BY SNO DESC LIMIT 1", {pid});
    if (visit.next())
        patient.prNo = visit.value(0).toString();
    return patient;
}

Outcome<SaleInvoice::Field> SaleInvoice::choosePatient(qint64 pid) {
    std::optional<SalePatient> patient = patientOf(pid);
    // A missing patient leaves the current patient in place.
    if (!patient)
        return Outcome<Field>::Stop("Patients", MissingPatient(pid), Field::Patient);
    patient_ = patient;
    setHeaderOfLines();
    return {};
}

// The PRNo of the typed visit replaces the latest one that patientOf found.
Outcome<SaleInvoice::Field> SaleInvoice::chooseVisit(const QString& prNo) {
    QSqlQuery visit = session_.Execute("SELECT PID FROM PHistory WHERE PRNo = ?", {prNo.trimmed()});
    if (!visit.next())
        return Outcome<Field>::Stop("MRNo", "No visit has the MRNo " + prNo.trimmed() + ".", Field::MRNo);
    Outcome<Field> chosen = choosePatient(visit.value(0).toLongLong());
    if (chosen.done())
        patient_->prNo = prNo.trimmed();
    return chosen;
}

void SaleInvoice::setHeaderOfLines() {
    // Stores the patient's PID, or a null value, with the lines; restoreUnsaved reads it back from
    // there.
    lines_.setHeader({{"PID", patient_ ? QVariant(patient_->pid) : QVariant()}});
}

std::vector<SaleItem> SaleInvoice::findItems(const QString& text) {
    const QString typed = text.trimmed();
    // A sale first recounts the typed item in its own save, so the pieces read below follow the
    // recount. A return reads stock as it stands.
    if (kind_ == SaleKind::Invoice)
        RunSave(session_, [&] { StockRecount(session_).RecountItem(typed); });
    std::vector<SaleItem> found;
    // Pieces on hand are Qty × Pack + Units, and the pack read back is at least 1.
    QSqlQuery rows = session_.Execute(
        "SELECT Code, Name, Retail, Cost, Stax, Qty * Pack + Units, Pack, Location FROM Stock"
        " WHERE Code = ? OR Name LIKE ? ESCAPE '!' ORDER BY Name, Code",
        {typed, StartsWithPattern(typed)});
    while (rows.next())
        found.push_back({.code = rows.value(0).toString(),
                         .name = rows.value(1).toString(),
                         .retail = Money::fromSql(rows.value(2)),
                         .cost = Money::fromSql(rows.value(3)),
                         .salesTax = Money::fromSql(rows.value(4)),
                         .pieces = rows.value(5).toLongLong(),
                         .pack = std::max<qint64>(1, rows.value(6).toLongLong()),
                         .location = rows.value(7).toString()});
    return found;
}

std::optional<Line> SaleInvoice::startLine(const QString& code) {
    QSqlQuery item = session_.Execute("SELECT Code, Name, Stax, Cost, TP, Pack FROM Stock WHERE Code = ?",
                                      {code.trimmed()});
    if (!item.next())
        return std::nullopt;
    const auto& columns = lines_.layout().columns;
    Line line(lines_.layout().columnCount());
    // Each pair maps a grid column to its index in the SELECT above; CellFromSql formats the value
    // for that column.
    const std::pair<int, int> cells[] = {{Code, 0}, {Name, 1}, {STax, 2}, {Cost, 3}, {TP, 4}};
    for (const auto& [column, field] : cells)
        line.set(column, documents::CellFromSql(columns[column], item.value(field)));
    line.set(Pack, QString::number(std::max<qint64>(1, item.value(5).toLongLong())));
    // A sale proposes the batch holding the most pieces, a return the first batch that holds any.
    const QString order = kind_ == SaleKind::Invoice ? "TUnits DESC, SNO" : "SNO, Batch";
    QSqlQuery batch = session_.Execute(
        QString("SELECT Batch, Retail FROM QBatchExpiry WHERE Code = ? AND TUnits > 0 ORDER BY %1")
            .arg(order),
        {line.text(Code)});
    // When no batch holds pieces, Batch and STP stay blank for the user to type.
    if (batch.next()) {
        line.set(Batch, batch.value(0).toString());
        line.set(STP, Money::fromSql(batch.value(1)).toString());
    }
    return line;
}

Outcome<int, Money> SaleInvoice::chooseBatch(const Line& typed) {
    const QString code = typed.text(Code).trimmed();
    const QString batch = typed.text(Batch).trimmed().toUpper();
    // A line that already holds this code and batch is refused before any lookup.
    if (lines_.duplicates(typed, {Code, Batch}))
        return Outcome<int, Money>::Stop("Double", "This Item with this batch is already entered.", Batch);
    QSqlQuery row =
        session_.Execute("SELECT Retail FROM BatchExpiry WHERE Code = ? AND Batch = ?", {code, batch});
    // A return needs a known batch. A sale accepts an unknown batch with a zero retail.
    if (!row.next()) {
        if (kind_ == SaleKind::Return)
            return Outcome<int, Money>::Stop(
                "Batch ??", "Item with given batch does not exit is record. Please correct Batch.", Batch);
        return Outcome<int, Money>::Done(Money());
    }
    // For a sale, a known batch is recounted in its own save before its retail is returned.
    if (kind_ == SaleKind::Invoice)
        RunSave(session_, [&] { StockRecount(session_).RecountBatch(code, batch); });
    return Outcome<int, Money>::Done(Money::fromSql(row.value(0)));
}

// Lists the batches still holding packs or units, oldest first, at most limit of them; a limit of
// 0 or less gives none.
std::vector<BatchOnHand> SaleInvoice::batchesOnHand(const QString& code, int limit) {
    std::vector<BatchOnHand> batches;
    QSqlQuery rows = session_.Execute("SELECT Batch, Qty, Units, ExpDate FROM QBatchExpiry WHERE Code = ? "
                                      "AND Qty + Units > 0 ORDER BY SNO, Batch",
                                      {code.trimmed()});
    while (rows.next() && static_cast<int>(batches.size()) < limit)
        batches.push_back({.batch = rows.value(0).toString(),
                           .packs = rows.value(1).toLongLong(),
                           .units = rows.value(2).toLongLong(),
                           .expiry = rows.value(3).toDate()});
    return batches;
}

// Lists every batch of the item, empty ones included, newest first.
std::vector<QString> SaleInvoice::batchesOf(const QString& code) {
    std::vector<QString> batches;
    QSqlQuery rows = session_.Execute(
        "SELECT Batch FROM QBatchExpiry WHERE Code = ? ORDER BY SNO DESC, Batch", {code.trimmed()});
    while (rows.next())
        batches.push_back(rows.value(0).toString());
    return batches;
}

std::optional<ItemFigures> SaleInvoice::itemFigures(const QString& code) {
    QSqlQuery row = session_.Execute("SELECT Cost, TP, Disc, Qty, Units, Pack FROM Stock WHERE Code = ?",
                                     {code.trimmed()});
    if (!row.next())
        return std::nullopt;
    ItemFigures figures{.cost = Money::fromSql(row.value(0)),
                        .tradePrice = Money::fromSql(row.value(1)),
                        .extraDiscount = Money::fromSql(row.value(2)),
                        .packs = row.value(3).toLongLong(),
                        .units = row.value(4).toLongLong(),
                        .pack = std::max<qint64>(1, row.value(5).toLongLong()),
                        .margin = {}};
    // The margin is the share of TP left after cost, to one decimal. TP 50.00 and cost 40.00 give
    // 1000 × 100 / 5000 = 20.0. It stays empty when TP is zero.
    if (figures.tradePrice != Money()) {
        const double margin = static_cast<double>((figures.tradePrice - figures.cost).cents()) * 100.0 /
                              static_cast<double>(figures.tradePrice.cents());
        figures.margin = QString::number(margin, 'f', 1);
    }
    return figures;
}

// Counts the pieces this invoice's stored lines already hold, at the item's current pack. Only a
// loaded sale has any, and they count as available because a save replaces those lines.
qint64 SaleInvoice::ownPieces(const QString& code, const QString* batch) {
    if (!loaded_ || kind_ != SaleKind::Invoice)
        return 0;
    QString sql =
        "SELECT COALESCE(SUM(COALESCE(Invoice.Qty, 0) * Stock.Pack + COALESCE(Invoice.Units, 0)), 0)"
        " FROM Invoice INNER JOIN Stock ON Stock.Code = Invoice.Code"
        " WHERE Invoice.InvNo = ? AND Invoice.Code = ?";
    // Without a batch, the sum covers every batch of the item.
    QVariantList values{number_, code};
    if (batch != nullptr) {
        sql += " AND Invoice.Batch = ?";
        values << *batch;
    }
    QSqlQuery sum = session_.Execute(sql, values);
    return sum.next() ? sum.value(0).toLongLong() : 0;
}

qint64 SaleInvoice::availablePieces(const QString& code, const QString& batch) {
    const QString item = code.trimmed();
    // An empty batch asks for the whole item's pieces; otherwise the batch's TUnits are used, and
    // a missing row counts as 0. For example, a batch with TUnits 5 on a loaded invoice whose
    // stored lines hold 3 of it gives 8.
    QSqlQuery row = batch.isEmpty()
                        ? session_.Execute("SELECT Qty * Pack + Units FROM Stock WHERE Code = ?", {item})
                        : session_.Execute("SELECT TUnits FROM QBatchExpiry WHERE Code = ? AND Batch = ?",
                                           {item, batch.trimmed()});
    const qint64 stock = row.next() ? row.value(0).toLongLong() : 0;
    const QString trimmedBatch = batch.trimmed();
    return stock + ownPieces(item, batch.isEmpty() ? nullptr : &trimmedBatch);
}

LineOutcome SaleInvoice::checkUnits(const Line& typed) const {
    const qint64 pack = PiecesPerPack(typed);
    // Loose units must stay under one pack: with Pack 10, Units 9 passes and Units 10 is refused.
    // Zero or fewer units pass.
    if (typed.whole(Units) > 0 && typed.whole(Units) >= pack) {
        return LineOutcome::Stop(
            "Units??", "Loose units should be less than packing of " + QString::number(pack), Units);
    }
    return LineOutcome::Done();
}

LineOutcome SaleInvoice::checkQuantity(const Line& typed, bool inUnits) {
    // The unit and zero checks run only when the quantity is typed in units, and a return stops
    // before the stock check.
    if (inUnits) {
        if (LineOutcome units = checkUnits(typed); !units.done())
            return units;
        if (typed.whole(Qty) == 0 && typed.whole(Units) == 0)
            return LineOutcome::Stop("Quantity", "Enter Quantity Please", Qty);
    }
    if (kind_ == SaleKind::Return)
        return LineOutcome::Done();
    const QString batch = typed.text(Batch).trimmed();
    const qint64 available = availablePieces(typed.text(Code), batch);
    // The pieces wanted are compared with the stock on hand plus this invoice's own stored pieces.
    if (available < PiecesOf(typed))
        return LineOutcome::Stop("Less Quantity",
                                 QString("There are only %1 %2 in this item. Can not proceed.")
                                     .arg(available)
                                     .arg(inUnits ? "Units" : "Items"),
                                 Qty);
    return LineOutcome::Done();
}

LineOutcome SaleInvoice::commit(Line typed, const Ask& ask) {
    // A written document takes no more lines until it is cleared or loaded.
    if (!has(saveRight()) || written_)
        return LineOutcome::NotPermitted();
    // Batches are trimmed and upper-cased, so "ab1 " and "AB1" count as one batch.
    typed.set(Batch, typed.text(Batch).trimmed().toUpper());
    const QString code = typed.text(Code).trimmed();
    // The item and batch checks run only for a typed batch whose code and batch pair is not yet in
    // the lines. Other lines go straight to lines_.commit.
    if (!typed.text(Batch).isEmpty() && !lines_.duplicates(typed, {Code, Batch})) {
        if (kind_ == SaleKind::Invoice) {
            if (CountRecords(session_, "Stock", "Code = ?", {code}) == 0)
                return LineOutcome::Stop("No Item found",
                                         QString("Item with code : %1 does not exist").arg(code), Code);
            QSqlQuery batch = session_.Execute(
                "SELECT Qty, Units FROM BatchExpiry WHERE Code = ? AND Batch = ?", {code, typed.text(Batch)});
            const qint64 packs = batch.next() ? batch.value(0).toLongLong() : 0;
            // The batch's packs and units only fill the message; the decision uses
            // availablePieces.
            const qint64 units = batch.isValid() ? batch.value(1).toLongLong() : 0;
            const QString batchName = typed.text(Batch);
            if (PiecesOf(typed) > availablePieces(code, batchName))
                return LineOutcome::Stop(
                    "Less Qty",
                    QString("The given Batch of item has Qty : %1 and Units : %2. Please "
                            "re-verify and try again.")
                        .arg(packs)
                        .arg(units),
                    Qty);
        } else if (!RecordExists(session_, "QBatchExpiry", "Code", "Code = ? AND Batch = ?",
                                 {code, typed.text(Batch)})) {
            return LineOutcome::Stop(
                "Batch ??", "Item with given batch does not exit is record. Please correct Batch.", Batch);
        }
    }
    LineOutcome committed = lines_.commit(std::move(typed), ask);
    // Only a committed line marks the document unsaved.
    if (committed.done())
        saved_ = false;
    return committed;
}

Outcome<> SaleInvoice::removeLine(int serial, const Ask& ask) {
    Outcome<> removed = lines_.remove(serial, ask);
    // A removed line also marks the document unsaved.
    if (removed.done())
        saved_ = false;
    return removed;
}

Outcome<SaleInvoice::Field> SaleInvoice::setDiscount(DiscountKind kind, const QString& typed) {
    if (!controls().discount)
        return Outcome<Field>::NotPermitted();
    const QString text = typed.trimmed();
    // An empty box means zero, and a negative or unreadable figure is refused.
    const std::optional<Money> value = text.isEmpty() ? Money() : Money::parse(text);
    if (!value || *value < Money())
        return Outcome<Field>::Stop("Discount", "Enter the discount as a figure, for example 10 or 12.50.",
                                    Field::Discount);
    // A percentage may reach 100, and an amount may reach the current total.
    if (kind == DiscountKind::Percentage && *value > WholePercent)
        return Outcome<Field>::Stop("Discount", "A discount cannot be more than 100 %.", Field::Discount);
    if (kind == DiscountKind::Amount && *value > totals().total)
        return Outcome<Field>::Stop("Discount",
                                    QString("The discount %1 is more than the total %2.")
                                        .arg(value->toString(), totals().total.toString()),
                                    Field::Discount);
    // The kind and the value change together, only after every check passes, and then the change
    // due is recomputed.
    discountKind_ = kind;
    discount_ = *value;
    refreshChange();
    return {};
}

Outcome<SaleInvoice::Field> SaleInvoice::setReceived(const QString& typed) {
    const QString text = typed.trimmed();
    // An empty box means nothing was received.
    const std::optional<Money> value = text.isEmpty() ? Money() : Money::parse(text);
    if (!value || *value < Money())
        return Outcome<Field>::Stop("Received", "Enter the amount received as a figure.", Field::Received);
    received_ = *value;
    refreshChange();
    return {};
}

void SaleInvoice::refreshChange() {
    const Money net = totals().net;
    // Change is recomputed only while both the amount received and the net are positive; otherwise
    // the last change stays. 1000.00 received on a net of 873.00 gives 127.00.
    if (received_ > Money() && net > Money())
        change_ = WholeRounded(received_ - net);
}

std::vector<Line> SaleInvoice::storedLines(const QString& table, qint64 number) {
    QStringList stored;
    // Each stored column is prefixed with its table because Stock, joined below, has columns with
    // the same names.
    for (const auto& [column, name] : StoredColumns)
        stored << table + "." + name;
    // The pieces per pack are the item's as it is now, as the recount counts them.
    QSqlQuery rows =
        session_.Execute(QString("SELECT %1, Stock.Pack FROM %2 LEFT OUTER JOIN Stock ON Stock.Code = %2.Code"
                                 " WHERE %2.InvNo = ? ORDER BY %2.SNO")
                             .arg(stored.join(", "), table),
                         {number});
    const auto& columns = lines_.layout().columns;
    std::vector<Line> oldestFirst;
    while (rows.next()) {
        Line line(lines_.layout().columnCount());
        for (int i = 0; i < static_cast<int>(StoredColumns.size()); ++i) {
            const int column = StoredColumns[i].first;
            line.set(column, documents::CellFromSql(columns[column], rows.value(i)));
        }
        // The left join gives a null pack for an item no longer in Stock, and that line keeps the
        // pack read from the stored line.
        const QVariant itemPack = rows.value(static_cast<int>(StoredColumns.size()));
        if (!itemPack.isNull())
            line.set(Pack, QString::number(std::max<qint64>(1, itemPack.toLongLong())));
        oldestFirst.push_back(line);
    }
    return oldestFirst;
}

Outcome<SaleInvoice::Field> SaleInvoice::load(qint64 number) {
    // Without the right the document stays as it was. Any other load clears it first, so a missing
    // number leaves a fresh document.
    if (!has(Flag::REDT))
        return Outcome<Field>::NotPermitted();
    clear();
    QSqlQuery header =
        session_.Execute(QString("SELECT RNDT, Dat, PID, PRNo, RefNO, DiscType, Disc, Rec, Returned FROM %1"
                                 " WHERE InvNo = ?")
                             .arg(headerTable()),
                         {number});
    if (!header.next())
        return Outcome<Field>::Stop("Record?", "Record does not exist", Field::InvNo);
    // The loaded number replaces the one clear drew.
    number_ = number;
    token_ = header.value(0).toString();
    date_ = header.value(1).toDate();
    patient_ = patientOf(header.value(2).toLongLong());
    if (patient_)
        patient_->prNo = header.value(3).toString();
    remarks_ = header.value(4).toString();
    // A stored DiscType of 2 means a percentage; anything else means an amount.
    discountKind_ = header.value(5).toInt() == 2 ? DiscountKind::Percentage : DiscountKind::Amount;
    discount_ = Money::fromSql(header.value(6));
    received_ = Money::fromSql(header.value(7));
    change_ = Money::fromSql(header.value(8));
    setHeaderOfLines();
    lines_.load(storedLines(lineTable(), number));
    // loaded_ makes save update this number and lets ownPieces count its stored lines. saved_
    // false lets it be saved again.
    loaded_ = true;
    saved_ = false;
    return {};
}

// Starts a return from a sale: the patient, discount and lines are copied from InvM and Invoice,
// while the return keeps the new number clear drew. saleNumber_ remembers the sale, and loaded_
// stays false, so saving inserts a new return.
Outcome<SaleInvoice::Field> SaleInvoice::LoadInvForRet(qint64 invoice) {
    clear();
    QSqlQuery sale =
        session_.Execute("SELECT PID, PRNo, DiscType, Disc FROM InvM WHERE InvNo = ?", {invoice});
    if (!sale.next())
        return Outcome<Field>::Stop("Record?", "Record does not exist", Field::InvNo);
    patient_ = patientOf(sale.value(0).toLongLong());
    if (patient_)
        patient_->prNo = sale.value(1).toString();
    // Here a DiscType of 1 means an amount, and anything else means a percentage.
    discountKind_ = sale.value(2).toInt() == 1 ? DiscountKind::Amount : DiscountKind::Percentage;
    discount_ = Money::fromSql(sale.value(3));
    saleNumber_ = invoice;
    setHeaderOfLines();
    lines_.load(storedLines("Invoice", invoice));
    saved_ = false;
    return {};
}

Outcome<> SaleInvoice::restoreUnsaved() {
    // Clearing first means a failed restore leaves a fresh document. A restored document takes its
    // patient back from the PID kept with the lines.
    clear();
    Outcome<> restored = lines_.restore();
    if (!restored.done())
        return restored;
    if (const QVariant pid = lines_.header().value("PID"); !pid.isNull())
        patient_ = patientOf(pid.toLongLong());
    setHeaderOfLines();
    saved_ = false;
    return restored;
}

std::optional<Outcome<SaleInvoice::Field, qint64>> SaleInvoice::refuseOversell() {
    using Result = Outcome<Field, qint64>;
    // Pieces wanted per batch and per item; sorted, so every desk locks the rows in one order.
    std::map<BatchKey, qint64> perBatch;
    std::map<QString, qint64> perItem;
    // Two lines of item A, batch B1 with 12 pieces and batch B2 with 5, give perBatch entries of
    // 12 and 5 and a perItem entry of 17.
    for (const Line& line : lines_.lines()) {
        perBatch[{line.text(Code), line.text(Batch)}] += PiecesOf(line);
        perItem[line.text(Code)] += PiecesOf(line);
    }
    // The rows stay locked until the save ends (on SQLite the writing transaction holds the whole
    // database), so a second desk counts its stock only after this one's lines are written.
    for (const auto& [code, pieces] : perItem)
        session_.Execute("UPDATE Stock SET Qty = Qty WHERE Code = ?", {code});
    for (const auto& [key, pieces] : perBatch)
        session_.Execute("UPDATE BatchExpiry SET Qty = Qty WHERE Code = ? AND Batch = ?",
                         {key.first, key.second});
    // Every item is recounted and compared as a whole before any batch, so an overall shortfall is
    // reported by item. The first shortfall found refuses the save.
    StockRecount recount(session_);
    for (const auto& [code, pieces] : perItem) {
        recount.RecountItem(code);
        const qint64 available = availablePieces(code);
        if (pieces > available)
            return Result::Stop("Less Quantity",
                                QString("There are only %1 Units of item %2 in stock; the invoice sells %3. "
                                        "It was not saved.")
                                    .arg(available)
                                    .arg(code)
                                    .arg(pieces),
                                Field::Lines);
    }
    for (const auto& [key, pieces] : perBatch) {
        recount.RecountBatch(key.first, key.second);
        const qint64 available = availablePieces(key.first, key.second);
        if (pieces > available)
            return Result::Stop("Less Qty",
                                QString("The batch %1 of item %2 holds only %3 Units; the invoice sells %4. "
                                        "It was not saved.")
                                    .arg(key.second, key.first)
                                    .arg(available)
                                    .arg(pieces),
                                Field::Lines);
    }
    return std::nullopt;
}

std::optional<Outcome<SaleInvoice::Field, qint64>> SaleInvoice::refuseInsideSave() {
    using Result = Outcome<Field, qint64>;
    // Inside the save, the patient, a loaded document and every line are checked again, since
    // another desk may have changed them after they were typed. save has already made sure
    // patient_ is set.
    if (CountRecords(session_, "Patients", "PID = ?", {patient_->pid}) == 0)
        return Result::Stop("Patients", MissingPatient(patient_->pid), Field::Patient);
    if (loaded_ && CountRecords(session_, headerTable(), "InvNo = ?", {number_}) == 0)
        return Result::Stop("Record?", "Record does not exist", Field::InvNo);
    for (const Line& line : lines_.lines()) {
        // A line with no pieces, or with loose units of a full pack or more, refuses the whole
        // save.
        if (PiecesOf(line) <= 0 || (line.whole(Units) > 0 && line.whole(Units) >= PiecesPerPack(line)))
            return Result::Stop("Units??",
                                QString("Line %1 (%2): loose units should be less than packing of %3")
                                    .arg(line.serial())
                                    .arg(line.text(Code))
                                    .arg(PiecesPerPack(line)),
                                Field::Lines);
    }
    // Only a sale checks stock.
    if (kind_ == SaleKind::Invoice)
        return refuseOversell();
    return std::nullopt;
}

Outcome<SaleInvoice::Field, qint64> SaleInvoice::save(const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    if (!has(saveRight()))
        return Result::NotPermitted();
    // A fresh document still has saved_ from clear, so with no committed line it stops here as
    // already saved, before the empty-lines check.
    if (saved_ || written_)
        return Result::Stop("Already Saved", "Invoice is already saved.");
    if (lines_.empty())
        return Result::Stop("Accounts", "There are no lines to save.", Field::Lines);
    if (!patient_)
        return Result::Stop("Patients", "Enter Patients Code Please", Field::Patient);
    const SaleTotals money = totals();
    // An amount discount can exceed the total after lines were removed once it was set; this check
    // catches that before the question is asked.
    if (money.discountAmount > money.total)
        return Result::Stop("Discount",
                            QString("The discount %1 is more than the total %2.")
                                .arg(money.discountAmount.toString(), money.total.toString()),
                            Field::Discount);
    // An empty reference is stored as "...".
    if (remarks_.isEmpty())
        remarks_ = "...";
    if (!ask("Accounts", "Do you want to save these records?"))
        return Result::Declined();

    // Results are kept in locals and copied into the members only after RunSave returns, so a
    // refusal leaves number_ and token_ as they were.
    std::optional<Result> refusal;
    qint64 number = number_;
    QString token = token_;
    RunSave(session_, [&] {
        refusal = refuseInsideSave();
        if (refusal)
            return;
        // A loaded document keeps its token, and a new one draws its token inside the save.
        token = loaded_ && !token_.isEmpty()
                    ? token_
                    : NewRecordToken(session_, TokenLength, headerTable(), "PAccount");
        // Number 0 makes writeHeader insert the header and return the new InvNo.
        number = writeHeader(loaded_ ? number_ : 0, token);
        // The batches of the stored lines are gathered before those lines are deleted, so a batch
        // dropped from the document is recounted too.
        std::set<BatchKey> touched = loaded_ ? storedBatches(number) : std::set<BatchKey>{};
        session_.Execute(QString("DELETE FROM %1 WHERE InvNo = ?").arg(lineTable()), {number});
        writeLines(number, token);
        for (const Line& line : lines_.lines())
            touched.insert({line.text(Code), line.text(Batch)});
        StockRecount recount(session_);
        // Each item is recounted once, however many batches it has, and before its batches.
        std::set<QString> codes;
        for (const auto& [code, batch] : touched)
            codes.insert(code);
        for (const QString& code : codes)
            recount.RecountItem(code);
        for (const auto& [code, batch] : touched)
            recount.RecountBatch(code, batch);
        writeAccount(number, token);
        // The autosaved lines are discarded inside the save, together with the other writes.
        lines_.discardAutosave();
    });
    if (refusal)
        return *refusal;
    number_ = number;
    token_ = token;
    loaded_ = true;
    saved_ = true;
    written_ = true;
    return Result::Done(number);
}

// Writes 13 values in the order of columns. It returns number when it updates, and the new InvNo
// when it inserts.
qint64 SaleInvoice::writeHeader(qint64 number, const QString& token) {
    const SaleTotals money = totals();
    const QString time = session_.clock().now().time().toString("HH:mm:ss");
    const QVariantList values{time,
                              patient_->pid,
                              patient_->prNo,
                              remarks_,
                              discountKind_ == DiscountKind::Amount ? 1 : 2,
                              discount_.toSql(),
                              money.discountAmount.toSql(),
                              money.net.toSql(),
                              received_.toSql(),
                              change_.toSql(),
                              session_.workstation(),
                              session_.values().currentUserId,
                              money.total.toSql()};
    const QString columns =
        "InvTime, PID, PRNo, RefNO, DiscType, Disc, DiscAmount, Net, Rec, Returned, CompN,"
        " UID, Total";
    if (number != 0) {
        QString assignments = columns;
        // "InvTime, PID, …" becomes "InvTime = ?, PID = ?, …", and the format string adds the last
        // " = ?" after Total.
        assignments.replace(",", " = ?,");
        session_.Execute(QString("UPDATE %1 SET %2 = ? WHERE InvNo = ?").arg(headerTable(), assignments),
                         values + QVariantList{number});
        return number;
    }
    // RNDT and Dat come first, then the 13 values, filling all 15 placeholders. RETURNING gives
    // back the number the database assigned.
    QSqlQuery inserted = session_.Execute(
        QString("INSERT INTO %1 (RNDT, Dat, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                " RETURNING InvNo")
            .arg(headerTable(), columns),
        QVariantList{token, session_.clock().today()} + values);
    inserted.next();
    return inserted.value(0).toLongLong();
}

// Collects the code and batch pairs of the lines stored under number.
std::set<SaleInvoice::BatchKey> SaleInvoice::storedBatches(qint64 number) {
    std::set<BatchKey> batches;
    QSqlQuery rows =
        session_.Execute(QString("SELECT Code, Batch FROM %1 WHERE InvNo = ?").arg(lineTable()), {number});
    while (rows.next())
        batches.insert({rows.value(0).toString(), rows.value(1).toString()});
    return batches;
}

void SaleInvoice::writeLines(qint64 number, const QString& token) {
    // lines_ keeps the newest line first, so walking it backwards gives SNO 1 to the oldest line.
    const std::vector<Line>& newestFirst = lines_.lines();
    qint64 serial = 0;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        const Line& line = *it;
        session_.Execute(
            QString("INSERT INTO %1 (SNO, RNDT, Code, Name, Batch, STP, Qty, Units, Stax, Disc, NET, Pack,"
                    " InvNo, Cost, TP, Profit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(lineTable()),
            {++serial, token, line.text(Code), line.text(Name), line.text(Batch), line.amount(STP).toSql(),
             line.whole(Qty), line.whole(Units), line.amount(STax).toSql(), line.amount(Disc).toSql(),
             line.amount(Net).toSql(), PiecesPerPack(line), number, line.amount(Cost).toSql(),
             line.amount(TP).toSql(), line.amount(Profit).toSql()});
    }
}

void SaleInvoice::writeAccount(qint64 number, const QString& token) {
    const SaleTotals money = totals();
    // A return's row carries its amounts and its discount negative, so amount - discount = net.
    const qint64 sign = kind_ == SaleKind::Invoice ? 1 : -1;
    // The discount written is total minus net, so it includes the rounding of net. For example,
    // 12.34 off 1250.00 leaves a net of 1238.00 and writes a discount of 12.00.
    const Money discount = money.total - money.net;
    const QVariantList values{kind_ == SaleKind::Invoice ? "Medicine Invoice" : "Medicine (Returned)",
                              token,
                              (money.total * sign).toSql(),
                              (discount * sign).toSql(),
                              (money.net * sign).toSql(),
                              (money.net * sign).toSql(),
                              session_.workstation(),
                              session_.values().currentUserId,
                              patient_->prNo};
    const QString refNo = QString::number(number);
    // The document's row is found by LOC and number; the oldest such row is updated, and if none
    // exists a row is inserted.
    QSqlQuery stored =
        session_.Execute("SELECT SNO FROM PAccount WHERE LOC = ? AND RefNo = ? ORDER BY SNO", {loc(), refNo});
    if (stored.next()) {
        // The row follows the document's visit, also when its patient was changed.
        session_.Execute("UPDATE PAccount SET Details = ?, RNDT = ?, Amount = ?, Disc = ?, Amountin = ?,"
                         " AmtRec = ?, CompN = ?, UID = ?, PRNo = ? WHERE SNO = ?",
                         values + QVariantList{stored.value(0)});
        return;
    }
    session_.Execute("INSERT INTO PAccount (Details, RNDT, Amount, Disc, Amountin, AmtRec, CompN, UID, PRNo,"
                     " ActNo, Dat, LOC, RefNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     values + QVariantList{MedicineAccount, date_, loc(), refNo});
}

Outcome<NoField, SaleSlip> SaleInvoice::slip() {
    using Result = Outcome<NoField, SaleSlip>;
    if (!has(Flag::RRPt))
        return Result::NotPermitted();
    // Printing needs a written document that has lines.
    if (!written_ || lines_.empty())
        return Result::Stop("Print", "Save the invoice before printing it.");
    const bool sale = kind_ == SaleKind::Invoice;
    SaleSlip slip{.layout = sale ? "rptInvTherm1" : "rptInvThermSR",
                  .sql =
                      QString("SELECT Name, STP, Qty, Units, Disc, NET FROM %1 WHERE InvNo = ? ORDER BY SNO")
                          .arg(lineTable()),
                  .values = {number_},
                  .labels = {},
                  .copies = 1,
                  .printDirectly = false};
    // The labels are filled from the log view only when it holds the document; otherwise the slip
    // carries none.
    QSqlQuery log = session_.Execute(
        QString("SELECT PID, PName, Address, Dat, InvTime, CompN, UserName, DiscAmount, Net FROM %1"
                " WHERE Invno = ?")
            .arg(sale ? "Invlog" : "InvRlog"),
        {number_});
    if (log.next()) {
        const qint64 user = session_.values().currentUserId;
        slip.labels["Label7"] = log.value(0).toString() + "--" + log.value(1).toString();
        slip.labels["Label25"] = log.value(2).toString();
        slip.labels["Label14"] = QString::number(number_);
        slip.labels["Label15"] =
            QLocale::c().toString(log.value(3).toDate(), "dd-MMM-yy") + "/" + log.value(4).toString();
        slip.labels["Label8"] = log.value(5).toString();
        // A sale names the user who saved it, a return the user printing it (or its saver when the
        // session has no name).
        const QString current = session_.values().currentUserName;
        slip.labels["Label16"] =
            QString("%1 / %2").arg(user).arg(sale || current.isEmpty() ? log.value(6).toString() : current);
        const Money discount = Money::fromSql(log.value(7));
        slip.labels["Label18"] = discount.toString();
        // A sale's payable is its stored lines' NET summed, less the logged discount. A return
        // prints the logged Net.
        const Money payable =
            sale ? SumOfQueryValue(session_, "SELECT NET FROM Invoice WHERE InvNo = ?", {number_}) - discount
                 : Money::fromSql(log.value(8));
        slip.labels["Label36"] = payable.toString();
    }
    const Settings settings(session_);
    // The slip prints directly only when the setting equals 1.
    slip.printDirectly =
        settings.number(sale ? cells::PrintInvoiceDirectly : cells::PrintSaleReturnDirectly) == 1;
    // Printing directly always prints at least one copy.
    slip.copies = std::max(1, settings.number(sale ? cells::SaleInvoiceCopies : cells::SaleReturnCopies));
    return Result::Done(std::move(slip));
}

// Sums the Profit of today's sales and returns in the database.
Money SaleInvoice::dayProfit() {
    return SumOfQueryValue(session_, "SELECT SUM(Profit) FROM SaleAndReturn WHERE Dat = ?",
                           {session_.clock().today()});
}

} // namespace medvale::pharmacy
