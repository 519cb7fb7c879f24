/*
 * Lists the rows a new database starts with as table, columns and values, built by area and joined
 * by SeedRows in a fixed order, settings first and the general supplier last; InsertSeedRows turns
 * each into one parameterized INSERT. In all there are 15 Info rows, 14 DefOptions rows, one user,
 * 12 rights rows, one accounts session and one supplier.
 */
#include "database/SeedRows.h"

namespace medvale::schema {

namespace {

// Each of the 12 sections gets a UsrRight row made of the user id, the section number and 19
// flags, all set to 1.
constexpr int RightSections = 12;
constexpr int RightFlags = 19;

// Info: one setting per row number and column. Clinic name, address and contact are filled in by
// the clinic information screen.
std::vector<SeedRow> InfoRows() {
    const QStringList columns{"SNO", "Valu", "Valu1", "Valu2", "CHK", "DES"};
    // A default QVariant is written as NULL, unlike the empty string ""; only the row numbers
    // listed here are seeded.
    const QVariant none;
    auto row = [&](int sno, QVariant valu, QVariant valu1, QVariant valu2, QVariant chk, QVariant des) {
        return SeedRow{"Info", columns, {sno, valu, valu1, valu2, chk, des}};
    };
    // Row 26 carries CurrentVersionMark as text in Valu2, so a new database holds the mark for
    // which none of the older layout steps is due.
    return {
        row(1, "", none, none, 0, none),
        row(2, "", "", none, 0, none),
        row(3, "", none, none, 0, none),
        row(5, "", none, none, 0, none),
        row(6, "", none, none, 0, none),
        row(7, "", none, none, 0, none),
        row(8, "", none, none, 0, none),
        row(9, "", none, "0", 0, none),
        row(10, "", none, none, 0, none),
        row(16, none, none, none, 0, none),
        row(20, "", none, none, 0, "Data Bakup Location"),
        row(21, "1", none, none, 0, none),
        row(24, "2", none, none, 0, none),
        row(25, "0", none, none, 0, none),
        row(26, none, none, QString::number(CurrentVersionMark), 0, none),
    };
}

// DefOptions: printing and screen options.
std::vector<SeedRow> OptionRows() {
    const QStringList columns{"SNO", "Valu1", "Valu2", "Valu3", "Rem2"};
    const QVariant none;
    auto row = [&](int sno, QVariant valu1, QVariant valu2, QVariant valu3, QVariant rem2) {
        return SeedRow{"DefOptions", columns, {sno, valu1, valu2, valu3, rem2}};
    };
    return {
        row(1, 1, none, 30, none), // OPD receipt size; expiry alert days
        row(2, 1, 0, none, "Print OPD Rec Directly"),
        row(3, 0, none, none, none), // purchase payment mode: on cash
        row(4, 1, none, none, none), // user list: active users
        row(5, 1, 0, none, "Print Lab Receipt Directly"),
        row(6, 1, 0, none, "Print Spl Diagnostics Receipt Directly"),
        row(7, 1, 1, none, "Print Lab Report Heading"),
        row(8, 1, 0, none, "Print Invoice Directly"),
        row(9, 1, 0, none, "Print S.Ret Directly"),
        row(10, 1, 0, none, "Print GenCharges Directly"),
        row(11, 1, none, none, none), // bar codes: retail price
        row(12, 1, none, none, none), // bar codes: label text by code
        row(13, 1, none, none, none), // bar codes: full page, large fonts
        row(14, 1, none, none, none), // bar codes: single column
    };
}

std::vector<SeedRow> AdministratorRows() {
    // The administrator gets a NULL password through QVariant() and is active with Act = 1.
    std::vector<SeedRow> rows{{"Users",
                               {"UID", "Name", "Address", "Contact", "PW", "Act", "SeePat"},
                               {AdministratorUserId, "admin", "", "", QVariant(), 1, ""}}};
    for (int section = 1; section <= RightSections; ++section) {
        QVariantList values{AdministratorUserId, section};
        for (int flag = 0; flag < RightFlags; ++flag)
            values << 1;
        // No column list is given, so the 21 values must match UsrRight's columns in table order.
        rows.push_back({"UsrRight", {}, values});
    }
    return rows;
}

} // namespace

std::vector<SeedRow> SeedRows() {
    std::vector<SeedRow> rows = InfoRows();
    for (auto part : {OptionRows(), AdministratorRows()})
        rows.insert(rows.end(), part.begin(), part.end());
    rows.push_back({"AccSessions", {"SNID", "SecID", "Act", "UID"}, {1, 1, 1, AdministratorUserId}});
    rows.push_back(
        {"Supplier", {"SID", "Name", "Address", "Contact", "Balance"}, {0, "General", "Local", "000", 0}});
    return rows;
}

void InsertSeedRows(Session& session) {
    for (const SeedRow& row : SeedRows()) {
        QStringList marks;
        // One placeholder per value, so the values bind in order; example: a UsrRight row gives 21
        // marks.
        for (qsizetype i = 0; i < row.values.size(); ++i)
            marks << "?";
        // An empty column list leaves out the parentheses as well, giving INSERT INTO UsrRight
        // VALUES (?, ...).
        const QString columns = row.columns.isEmpty() ? QString() : " (" + row.columns.join(", ") + ")";
        session.Execute(QString("INSERT INTO %1%2 VALUES (%3)").arg(row.table, columns, marks.join(", ")),
                        row.values);
    }
}

} // namespace medvale::schema
