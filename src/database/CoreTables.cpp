/*
 * Describes the core tables of the schema (departments, consultants, patients and their visits,
 * users and their rights, settings, printers and sessions) as Table values built from column
 * helpers, keys and indexes. Each private builder returns one table, and CoreTables collects them
 * in a fixed order in which Patients comes before PHistory and Users before UsrRight, the tables
 * their foreign keys name. The argument of required() is an SQL literal default, so numbers appear
 * bare ("0", "1"). The upgrade steps add PHistory's note columns to older databases by these same
 * names.
 */
#include "database/Tables.h"

namespace medvale::schema {

namespace {

// DepID is a required plain integer rather than an identity column, so the inserting code supplies
// its value.
Table Departments() {
    return {.name = "Departments",
            .columns = {IntegerColumn("DepID").required(), TextColumn("DepName")},
            .primaryKey = {"DepID"},
            .indexes = {{{"DepName"}}}};
}

Table Consultants() {
    // Act defaults to 1, and the (DepID, Act) index serves picking the active consultants of one
    // department. DepID here carries no foreign key to Departments.
    return {.name = "Consultants",
            .columns = {IntegerColumn("DID").required(), TextColumn("DName"), TextColumn("Degree"),
                        TextColumn("PMDC"), TextColumn("profTag"), TextColumn("DLoc"), MoneyColumn("Fee"),
                        IntegerColumn("DepID"), IntegerColumn("Act").required("1")},
            .primaryKey = {"DID"},
            .indexes = {{{"DepID", "Act"}}, {{"DName"}}}};
}

// The ids of deleted consultants: a doctor-user's "see patients of" text may still name one, so
// such an id is never proposed for a new consultant.
Table RetiredConsultants() {
    return {
        .name = "RetiredConsultants", .columns = {IntegerColumn("DID").required()}, .primaryKey = {"DID"}};
}

Table Patients() {
    // PID is the identity column that PHistory's foreign key refers to. The five single-column
    // indexes serve searches by name, phone, CNIC, registration date and address.
    return {.name = "Patients",
            .columns = {IdentityColumn("PID"), TextColumn("PName"), TextColumn("Gender"),
                        TextColumn("Address"), TextColumn("PContactNo"), TextColumn("BloodGroup"),
                        TextColumn("Remarks"), TextColumn("CNIC"), DateColumn("Rdate")},
            .indexes = {{{"PName"}}, {{"PContactNo"}}, {{"CNIC"}}, {{"Rdate"}}, {{"Address"}}}};
}

// One row per visit. The month counter (Mont, MSNO) and the doctor's token of a day (RgDate, DSNo)
// are drawn with indexed max() and gap queries.
Table PHistory() {
    // PRNo is a unique key because Lab and TestImages point at a visit by PRNo, not by SNO.
    // Admitted and OPDEmerg default to 0. UpgradeStepC adds the nine note columns from History to
    // CTScan to older databases.
    return {.name = "PHistory",
            .columns = {IdentityColumn("SNO"),
                        IntegerColumn("PID").required(),
                        TextColumn("PRNo").required(),
                        TextColumn("Mont"),
                        IntegerColumn("MSNO"),
                        DateColumn("RgDate"),
                        TextColumn("RTime"),
                        TextColumn("Refby"),
                        IntegerColumn("DID"),
                        IntegerColumn("DepID"),
                        IntegerColumn("DSNo"),
                        TextColumn("BP"),
                        TextColumn("PWeight"),
                        TextColumn("Age"),
                        TextColumn("Remarks"),
                        TextColumn("AttendantName"),
                        TextColumn("AttRelation"),
                        TextColumn("AttGender"),
                        TextColumn("AttAge"),
                        TextColumn("AttContactNo"),
                        IntegerColumn("Admitted").required("0"),
                        IntegerColumn("OPDEmerg").required("0"),
                        TextColumn("History"),
                        TextColumn("Medicine"),
                        TextColumn("Tests"),
                        TextColumn("Advice"),
                        TextColumn("Ultrasound"),
                        TextColumn("Xray"),
                        TextColumn("ECG"),
                        TextColumn("MRI"),
                        TextColumn("CTScan")},
            .uniqueKeys = {{"PRNo"}},
            .foreignKeys = {{.columns = {"PID"}, .table = "Patients", .referencedColumns = {"PID"}}},
            .indexes = {{{"Mont", "MSNO"}}, {{"RgDate", "DSNo"}}, {{"PID"}}, {{"DID", "RgDate"}}}};
}

// The last MR counter handed out in each visit month; it only rises, so no number is handed out twice.
Table MonthCounters() {
    // Keyed by Mont alone, so each month has exactly one counter row.
    return {.name = "MonthCounters",
            .columns = {TextColumn("Mont").required(), IntegerColumn("LastNo").required()},
            .primaryKey = {"Mont"}};
}

// A Doctor # claimed by a save that has not committed yet; the save removes it with its visit.
Table DoctorNoClaims() {
    // The key matches PHistory's (RgDate, DSNo) index, so a second claim of the same token on the
    // same date fails on the key.
    return {.name = "DoctorNoClaims",
            .columns = {DateColumn("RgDate").required(), IntegerColumn("DSNo").required()},
            .primaryKey = {"RgDate", "DSNo"}};
}

Table Users() {
    return {.name = "Users",
            .columns = {IdentityColumn("UID"), TextColumn("Name"), TextColumn("Address"),
                        TextColumn("Contact"), TextColumn("PW"), IntegerColumn("Act").required("1"),
                        TextColumn("SeePat")},
            .indexes = {{{"Name"}}}};
}

// Exactly these 21 columns in this order: rows are inserted positionally.
Table UsrRight() {
    // One row per user and section (Sect). Through deleteWithOwner, the rows go with their user.
    Table table{
        .name = "UsrRight",
        .columns = {IntegerColumn("UID").required(), IntegerColumn("Sect").required()},
        .primaryKey = {"UID", "Sect"},
        .foreignKeys = {
            {.columns = {"UID"}, .table = "Users", .referencedColumns = {"UID"}, .deleteWithOwner = true}}};
    // The 19 flags are appended after UID and Sect in the listed order, each defaulting to 0.
    // Adding, dropping or moving one changes the 21-column layout that positional inserts rely on.
    for (const char* flag : {"Rvw", "RSav", "REDT", "Rdlt", "RRPt", "rA", "RB", "RC", "RD", "RE", "RF", "Rg",
                             "Rh", "RI", "RJ", "RK", "RL", "RM", "RN"})
        table.columns.push_back(IntegerColumn(flag).required("0"));
    return table;
}

Table Info() {
    // One row per numbered setting. Row 26's Valu2 holds the schema version mark as text, which
    // ReadVersionMark trims and parses and the upgrade steps overwrite.
    return {.name = "Info",
            .columns = {IntegerColumn("SNO").required(), TextColumn("Valu"), TextColumn("Valu1"),
                        TextColumn("Valu2"), IntegerColumn("CHK"), TextColumn("DES"), BlobColumn("Picture"),
                        IntegerColumn("FileLength")},
            .primaryKey = {"SNO"}};
}

Table DefOptions() {
    return {.name = "DefOptions",
            .columns = {IntegerColumn("SNO").required(), IntegerColumn("Valu1"), IntegerColumn("Valu2"),
                        IntegerColumn("Valu3"), TextColumn("Rem2")},
            .primaryKey = {"SNO"}};
}

Table DefaultPrinter() {
    // Keyed by computer name first, so each computer keeps its own numbered printer entries. Def
    // defaults to 0.
    return {.name = "DefaultPrinter",
            .columns = {IntegerColumn("SNO").required(), TextColumn("PrinterName"),
                        TextColumn("CompN").required(), IntegerColumn("Def").required("0")},
            .primaryKey = {"CompN", "SNO"}};
}

Table AccSessions() {
    // The (SecID, Act) index serves finding a section's active sessions, and UID is indexed for
    // lookups by user.
    return {.name = "AccSessions",
            .columns = {IntegerColumn("SNID").required(), IntegerColumn("SecID"), IntegerColumn("Act"),
                        IntegerColumn("UID")},
            .primaryKey = {"SNID"},
            .indexes = {{{"SecID", "Act"}}, {{"UID"}}}};
}

// Kept only for the check before a user is deleted.
Table UserReference(const QString& name) {
    // Such a table gets only an indexed UID column, which is enough to ask whether a user id
    // appears in it.
    return {.name = name, .columns = {IntegerColumn("UID")}, .indexes = {{{"UID"}}}};
}

} // namespace

std::vector<Table> CoreTables() {
    // Advance and Payroll are declared only through UserReference, with their single UID column.
    return {Departments(),
            Consultants(),
            RetiredConsultants(),
            Patients(),
            PHistory(),
            MonthCounters(),
            DoctorNoClaims(),
            Users(),
            UsrRight(),
            Info(),
            DefOptions(),
            DefaultPrinter(),
            AccSessions(),
            UserReference("Advance"),
            UserReference("Payroll")};
}

} // namespace medvale::schema
