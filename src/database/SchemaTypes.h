#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace medvale::schema {

// What a column holds; the dialect turns it into each backend's type.
enum class ColumnKind {
    Identity, // whole number assigned by the database on insert; the table's primary key
    Integer,  // whole numbers, flags 0/1, row and line numbers
    Money,    // exact amounts and rates, NUMERIC(18,2)
    Text,     // text compared without regard to case, also times of day "HH:mm:ss"
    Date,     // a calendar date
    Blob,     // pictures
};

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool notNull = false;
    // An SQL literal written into the definition (never a value typed by a user).
    QString defaultValue;

    // NOT NULL with a default, so rows written without the column still hold a sensible value.
    Column required(const QString& defaultLiteral) const {
        Column c = *this;
        c.notNull = true;
        c.defaultValue = defaultLiteral;
        return c;
    }
    Column required() const {
        Column c = *this;
        c.notNull = true;
        return c;
    }
};

inline Column IdentityColumn(const QString& name) {
    return {name, ColumnKind::Identity, true, {}};
}
inline Column IntegerColumn(const QString& name) {
    return {name, ColumnKind::Integer, false, {}};
}
inline Column MoneyColumn(const QString& name) {
    return {name, ColumnKind::Money, false, {}};
}
inline Column TextColumn(const QString& name) {
    return {name, ColumnKind::Text, false, {}};
}
inline Column DateColumn(const QString& name) {
    return {name, ColumnKind::Date, false, {}};
}
inline Column BlobColumn(const QString& name) {
    return {name, ColumnKind::Blob, false, {}};
}

// Rows of this table belong to a row of `table`. Only lines of a document (or of a catalogue entry)
// go with their owner when it is deleted; every other reference keeps the owner from being deleted.
// Every key is checked at commit, so a save may write its rows in any order.
struct ForeignKey {
    QStringList columns{};
    QString table{};
    QStringList referencedColumns{};
    bool deleteWithOwner = false;
    bool followKeyChange = false;
};

// A plain index for a lookup; unique columns are `uniqueKeys` of the table.
struct Index {
    QStringList columns{};
};

struct Table {
    QString name{};
    std::vector<Column> columns{};
    // Empty when the table has an identity column, which is then the key.
    QStringList primaryKey{};
    std::vector<QStringList> uniqueKeys{};
    std::vector<ForeignKey> foreignKeys{};
    // Lookups the screens make.
    std::vector<Index> indexes{};

    const Column& column(const QString& name) const;
    bool hasColumn(const QString& name) const;
};

} // namespace medvale::schema
