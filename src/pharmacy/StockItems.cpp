/*
 * Keeps the item master behind the stock card's item tab: checks rights, lists companies, proposes
 * the next item number and code, loads an item for editing, and validates and writes it. The
 * loaded_ code links load and save. Clear and a failed load reset it, and a successful load or
 * save sets it. A save over a stored code that differs from it asks before replacing. Each save
 * writes the Stock row and then recounts that item's Qty and Units from its movements, so a
 * changed pack size rescales the stored stock.
 */
#include "pharmacy/StockItems.h"

#include "core/Money.h"
#include "core/QueryHelpers.h"
#include "core/Settings.h"
#include "core/Transaction.h"
#include "pharmacy/PriceArithmetic.h"
#include "pharmacy/StockRecount.h"

#include <QRegularExpression>

namespace medvale::pharmacy {

namespace {

// The rights that controls() turns into the tab's enabled buttons.
const Right SaveRight = S(7, Flag::RSav);
const Right EditRight = S(7, Flag::REDT);
const Right DeleteRight = S(7, Flag::Rdlt);
const Right PrintRight = S(7, Flag::RRPt);

// Upper bound on Pieces in One Pack that save() accepts; a larger or negative count stops the save
// on the Pieces field.
constexpr qint64 LargestPack = 100000;

// The leading number of a text, as an item code's serial ("12A" is 12; "A12" is 0).
qint64 LeadingNumber(const QString& text) {
    // Leading blanks are skipped and at most 15 digits are read, so the value fits a qint64; "
    // 7-B" gives 7.
    static const QRegularExpression digits("^\\s*(\\d{1,15})");
    const QRegularExpressionMatch match = digits.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// A null price shows as 0 in the same format as a stored one, so an item saved without that price
// still loads.
QString PriceText(const QVariant& value) {
    return prices::Formatted(value.isNull() ? "0" : Money::fromSql(value).toString());
}

// Reformats the typed text before parsing it into Money; text that still does not parse falls back
// to a default-constructed Money instead of failing the save.
QVariant Stored(const QString& price) {
    return Money::parse(prices::Formatted(price)).value_or(Money()).toSql();
}

} // namespace

StockItems::StockItems(Session& session)
    : session_(session) {}

StockCardControls StockItems::controls() const {
    const RightsMatrix& rights = session_.values().currentRights;
    // The four flags follow the struct's order, so the clear flag is granted by the delete right.
    return {rights.has(SaveRight), rights.has(DeleteRight), rights.has(PrintRight), rights.has(EditRight)};
}

std::vector<CompanyChoice> StockItems::companies(const QString& namePrefix) {
    std::vector<CompanyChoice> found;
    // The prefix is trimmed before it becomes a LIKE pattern with '!' as its escape character.
    QSqlQuery query =
        session_.Execute("SELECT ID, Name FROM Company WHERE Name LIKE ? ESCAPE '!' ORDER BY ID",
                         {ContainsPattern(namePrefix.trimmed()).mid(1)});
    while (query.next())
        found.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    return found;
}

qint64 StockItems::companySerial(qint64 company) {
    // Counts only Stock rows whose CMP is the given company, so each company numbers its items
    // separately.
    return NextNumberWhere(session_, "Stock", "CmpSNO", "CMP = ?", {company});
}

ItemProposal StockItems::clear() {
    // Forgetting the loaded code makes the next save of a stored code ask before replacing it.
    loaded_.reset();
    ItemProposal proposal;
    proposal.sno = NextNumber(session_, "Stock", "SNO");
    // The code of the item with the highest SNO is shown as the last code and seeds the proposed
    // one.
    QSqlQuery last = session_.Execute("SELECT Code FROM Stock ORDER BY SNO DESC LIMIT 1");
    if (last.next())
        proposal.lastCode = last.value(0).toString();
    // Example: a last code "45X" proposes "46"; a last code without leading digits, or no items at
    // all, proposes "1".
    if (!numericSerial())
        proposal.code = QString::number(LeadingNumber(proposal.lastCode) + 1);
    return proposal;
}

bool StockItems::packLocked(const QString& code) {
    // Any sale or sale-return line of the code with loose pieces (Units above zero) locks the pack
    // size, since those pieces were counted against it.
    return RecordExists(session_, "Invoice", "Code", "Code = ? AND Units > 0", {code}) ||
           RecordExists(session_, "InvoiceR", "Code", "Code = ? AND Units > 0", {code});
}

std::optional<LoadedItem> StockItems::load(const QString& code) {
    // Reset first, so a failed lookup leaves no item loaded and a later save asks before
    // replacing.
    loaded_.reset();
    // The left outer join keeps items whose company row is missing; the company name, value 13, is
    // then null.
    QSqlQuery row =
        session_.Execute("SELECT Stock.SNO, Stock.Code, Stock.Name, Stock.Packing, Stock.Retail, "
                         "Stock.CDisc, Stock.TP, Stock.Disc,"
                         " Stock.Cost, Stock.PackPrice, Stock.Stax, Stock.Pack, Stock.CMP, Company.Name"
                         " FROM Stock LEFT OUTER JOIN Company ON Stock.CMP = Company.ID WHERE Stock.Code = ?",
                         {code.trimmed()});
    if (!row.next())
        return std::nullopt;
    LoadedItem item;
    item.sno = row.value(0).toLongLong();
    ItemEntry& entry = item.entry;
    entry.code = row.value(1).toString();
    entry.name = row.value(2).toString();
    // A null packing shows as one blank instead of an empty text.
    entry.packing = row.value(3).isNull() ? " " : row.value(3).toString();
    entry.retail = PriceText(row.value(4));
    entry.companyDiscount = PriceText(row.value(5));
    entry.tradePrice = PriceText(row.value(6));
    entry.extraDiscount = PriceText(row.value(7));
    entry.cost = PriceText(row.value(8));
    entry.packPrice = PriceText(row.value(9));
    entry.salesTax = PriceText(row.value(10));
    entry.pieces = QString::number(row.value(11).toLongLong());
    // The company name decides the case, so an item whose CMP names no stored company loads as
    // company 0, General Items.
    if (row.value(13).isNull()) {
        entry.company = 0;
        item.companyText = "0    General Items";
    } else {
        entry.company = row.value(12).toLongLong();
        item.companyText = QString("%1    %2").arg(*entry.company).arg(row.value(13).toString());
    }
    // Releases the result set before packLocked runs its own queries on the session.
    row = QSqlQuery();
    item.packLocked = packLocked(entry.code);
    // Set only after a successful load; save compares it with the saved code to skip the replace
    // question.
    loaded_ = entry.code;
    return item;
}

bool StockItems::numericSerial() {
    // Read from settings on each call, so a change made by setNumericSerial takes effect on the
    // next clear.
    return Settings(session_).flag(cells::ItemCodeAsNumericSerial);
}

Outcome<> StockItems::setNumericSerial(bool on) {
    if (!controls().save)
        return Outcome<>::NotPermitted();
    Transaction write(session_);
    Settings(session_).writeFlag(cells::ItemCodeAsNumericSerial, on);
    write.commit();
    return {};
}

Outcome<StockItems::Field, qint64> StockItems::save(const ItemEntry& entry, const Ask& ask) {
    using Result = Outcome<Field, qint64>;
    // Checks run in a fixed order and the first failure stops the save, naming the field to focus;
    // nothing is written until all pass.
    if (!controls().save)
        return Result::NotPermitted();
    const QString code = entry.code.trimmed();
    if (!entry.company)
        return Result::Stop("Company", "Enter company please", Field::Company);
    if (code.isEmpty())
        return Result::Stop("Code", "Enter Item Code please", Field::Code);
    // Any whitespace left inside the trimmed code refuses it, e.g. "AB 12".
    if (code.contains(QRegularExpression("\\s")))
        return Result::Stop("Code", "An item code holds no blanks.", Field::Code);
    if (entry.name.trimmed().isEmpty())
        return Result::Stop("Name", "Enter Item Name please", Field::Name);
    if (entry.tradePrice.trimmed().isEmpty())
        return Result::Stop("TP", "Enter Trade Price please", Field::TradePrice);
    if (entry.cost.trimmed().isEmpty())
        return Result::Stop("Cost", "Enter Cost Price please", Field::Cost);
    // Trade and cost were required above; every price text must then pass prices::IsPrice, checked
    // in screen order.
    const struct {
        const QString& text;
        Field field;
        const char* caption;
    } numbers[] = {{entry.retail, Field::Retail, "Retail"},
                   {entry.companyDiscount, Field::CompanyDiscount, "Comp. Disc"},
                   {entry.tradePrice, Field::TradePrice, "Trade Price"},
                   {entry.extraDiscount, Field::ExtraDiscount, "Extra Disc"},
                   {entry.cost, Field::Cost, "Cost Price"},
                   {entry.salesTax, Field::SalesTax, "Sales Tax"},
                   {entry.packPrice, Field::PackPrice, "Pack Sale Price"}};
    for (const auto& number : numbers)
        if (!prices::IsPrice(number.text))
            return Result::Stop(number.caption, QString("%1 is not a number.").arg(number.caption),
                                number.field);
    bool whole = true;
    // A blank count is read as 0 and then stored as 1; "12" gives 12, while "1.5", "-3" or 100001
    // stop the save.
    qint64 pack = entry.pieces.trimmed().isEmpty() ? 0 : entry.pieces.trimmed().toLongLong(&whole);
    if (!whole || pack < 0 || pack > LargestPack)
        return Result::Stop("Pack", "Pieces in One Pack must be a whole number of pieces.", Field::Pieces);
    if (pack == 0)
        pack = 1;

    QSqlQuery stored = session_.Execute("SELECT Name, Pack FROM Stock WHERE Code = ?", {code});
    const bool exists = stored.next();
    const QString storedName = exists ? stored.value(0).toString() : QString();
    // For a new code the stored pack is taken as the typed one, so the lock check below matters
    // only for an existing item.
    const qint64 storedPack = exists ? stored.value(1).toLongLong() : pack;
    stored = QSqlQuery();
    // An existing item may change its pack only while no sale or sale-return line holds loose
    // pieces of it.
    if (exists && pack != storedPack && packLocked(code))
        return Result::Stop(
            "Pack", "The item was sold or returned in loose pieces; its pieces in one pack stay as they are.",
            Field::Pieces);
    // The question is asked when the code exists and is not the loaded one, including when nothing
    // is loaded; declining writes nothing.
    if (exists && loaded_ != code &&
        !ask("Item Exists", QString("Item Code %1 exists with the name %2. Do you want to replace?")
                                .arg(code, storedName.toUpper())))
        return Result::Declined();

    // The order matches both statements' placeholders; a blank packing is stored as "1x1".
    const QVariantList values{entry.name.trimmed(),
                              entry.packing.trimmed().isEmpty() ? "1x1" : entry.packing.trimmed(),
                              Stored(entry.retail),
                              Stored(entry.companyDiscount),
                              Stored(entry.tradePrice),
                              Stored(entry.extraDiscount),
                              Stored(entry.cost),
                              Stored(entry.salesTax),
                              Stored(entry.packPrice),
                              *entry.company,
                              pack};
    qint64 sno = 0;
    RunSave(session_, [&] {
        // Copying the captured list means each run of the lambda appends the serial and code to a
        // fresh list.
        QVariantList row = values;
        // Existence is checked again inside the save; a new row draws the next serial within its
        // company and starts with zero opening, current, minimum and bonus figures.
        if (!RecordExists(session_, "Stock", "Code", "Code = ?", {code})) {
            row << DrawNumber(session_, "Stock", "CmpSNO", "CMP = ?", {*entry.company}) << code;
            session_.Execute(
                "INSERT INTO Stock (Name, Packing, Retail, CDisc, TP, Disc, Cost, Stax, PackPrice,"
                " CMP, Pack, CmpSNO, Code, OpQty, OpUnits, Qty, Units, MinQty, Bonus)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)",
                row);
        } else {
            // An update leaves CmpSNO untouched, so the item keeps its serial within its company,
            // and leaves the stock figures to the recount.
            row << code;
            session_.Execute(
                "UPDATE Stock SET Name = ?, Packing = ?, Retail = ?, CDisc = ?, TP = ?, Disc = ?,"
                " Cost = ?, Stax = ?, PackPrice = ?, CMP = ?, Pack = ? WHERE Code = ?",
                row);
        }
        // The recount uses the Pack just written, so Qty and Units follow any new pack size.
        StockRecount(session_).RecountItem(code);
        // SNO is read back by code because it is not among the inserted columns.
        sno = LookupValue(session_, "Stock", "SNO", "Code = ?", {code}).toLongLong();
    });
    // Once saved, the code counts as loaded, so saving it again does not ask to replace.
    loaded_ = code;
    return Result::Done(sno);
}

} // namespace medvale::pharmacy
