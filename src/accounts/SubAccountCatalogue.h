#pragma once

#include "core/Money.h"
#include "core/Outcome.h"

#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::accounts {

// One chargeable item of the catalogue.
struct SubAccountItem {
    int title = 0;
    qint64 sno = 0;
    QString name;
    Money amount;
    bool loadByDefault = false;
};

// What the sub-account form holds when "Save" is pressed. `id` shows the item's number (and after
// edit, a text after it); a save puts the number it used there.
struct SubAccountEntry {
    int title = 0;
    QString id;
    QString name;
    QString charges;
    bool loadByDefault = false;
};

// A query with its bound values.
struct BoundQuery {
    QString sql;
    QVariantList values;
};

// Which buttons of the catalogue screen may be used now.
struct SubAccountControls {
    bool save = false;
    bool remove = false;
    bool report = false;
};

// The catalogue of chargeable items (SubAccounts): the X-ray list (title 1), the special diagnostics
// (title 2) and the general charges (title 3), whose items marked "load by default" are charged to
// every new visit. Items are numbered within their title.
class SubAccountCatalogue {
public:
    static constexpr int GeneralExpenses = 3;
    // The account titles as the title list shows them.
    static const QStringList TitleItems;
    // The title of a title-list item: the number it starts with, 0 for none.
    static int TitleOf(const QString& item);

    // The fields of the entry a refusal names.
    enum class Field { Title, Name, Charges };

    explicit SubAccountCatalogue(Session& session);

    // The items of a title whose name contains `search` (taken literally), in number order: the
    // grid's columns AccTID, SNO, Expression, Amount, LDef ("True"/"False").
    static BoundQuery ItemList(int title, const QString& search);
    std::vector<SubAccountItem> items(int title, const QString& search);
    // The general charges marked "load by default" with a price, in number order: what every new
    // visit is charged.
    std::vector<SubAccountItem> defaultCharges();
    // "Report" (S1.RRPt): the items of a title for the report, columns AccTID, SNO, ExpName, Amount.
    Outcome<NoField, BoundQuery> report(int title);

    // Clear: leaves editing and proposes the next number of the title.
    qint64 clear(int title);
    // Double click on an item: with the edit right, the item becomes the one a save changes. Its id
    // text is the number, five blanks and the account title's name.
    std::optional<SubAccountEntry> edit(int title, qint64 sno);
    bool editing() const { return editing_.has_value(); }
    SubAccountControls controls() const;

    // Save: changes the item being edited, else adds a new item under the next free number of its
    // title. Either way the saved item stays the one a second save changes. Done with its number.
    Outcome<Field, qint64> save(const SubAccountEntry& entry);
    // Delete, refused while a visit's charges or a desk's open charge lines use the item.
    Outcome<Field> remove(int title, const QString& idText, const Ask& ask);
    // Whether a patient account row or a charge line being prepared uses the item.
    bool inUse(int title, qint64 sno);

private:
    std::vector<SubAccountItem> read(const BoundQuery& list);

    Session& session_;
    // The item (title, number) a save changes.
    std::optional<std::pair<int, qint64>> editing_;
};

} // namespace medvale::accounts
