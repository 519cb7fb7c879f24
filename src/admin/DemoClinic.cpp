/*
 * Fills a new, empty database with a demo clinic inside one transaction. The clinic is held as
 * constant tables in this file. FillDemoClinic first refuses a database holding more than its seed
 * rows. It then writes the logins with their rights, the clinic's details, the reception lists,
 * the laboratory catalogue, the pharmacy stock and the supplier ledger, in that order. Dates are
 * stored as day offsets and become real dates from the session clock's today when written. Stock
 * quantities and supplier balances are worked out from the opening batches and the purchases
 * rather than stored.
 */
#include "admin/DemoClinic.h"

#include "core/Money.h"
#include "core/Passwords.h"
#include "core/RecordTokens.h"
#include "core/Transaction.h"
#include "database/SeedRows.h"
#include "database/Tables.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace medvale::admin {

namespace {

// ------------------------------------------------------------------------------------------------
// The demo clinic as data. Dates are days before or after the day the demo is filled in.

struct ClinicDetail {
    int row; // Info row: 1 name, 2 address, 3 phone
    const char* value;
};
// Each value is written only into an Info row that is null or empty, so details the clinic has
// already set are kept.
const ClinicDetail ClinicDetails[] = {
    {1, "Medvale Demo Clinic"}, {2, "12 Canal View Road, Lahore"}, {3, "042-35871234"}};

struct Department {
    int id;
    const char* name;
};
// These ids are what Consultant::department refers to and are stored as DepID.
const Department Departments[] = {
    {1, "General Medicine"}, {2, "Paediatrics"}, {3, "Gynaecology & Obstetrics"}, {4, "Dental"}, {5, "ENT"},
};

// id is stored as DID and is what a StaffMember's doctor field matches. fee is in whole units and
// becomes Money when written. An inactive consultant is stored with Act = 0.
struct Consultant {
    int id;
    const char* name;
    int department;
    const char* tag;
    const char* degree;
    const char* registration;
    const char* room;
    int fee;
    bool active;
};
const Consultant Consultants[] = {
    {1, "DR. AYESHA SIDDIQUI", 1, "Consultant Physician", "MBBS, FCPS (Medicine)", "18423-P", "Room 1", 1000,
     true},
    {2, "DR. KAMRAN AKHTAR", 2, "Consultant Paediatrician", "MBBS, DCH, FCPS (Paeds)", "20971-P", "Room 2",
     800, true},
    {3, "DR. SHEHLA QURESHI", 3, "Consultant Gynaecologist", "MBBS, MCPS, FCPS (Gyn & Obs)", "15530-P",
     "Room 4", 1200, true},
    {4, "DR. IMRAN D'MELLO", 4, "Dental Surgeon", "BDS, RDS", "3318-D", "Dental Unit", 600, true},
    {5, "DR. HINA RAUF", 5, "ENT Specialist", "MBBS, DLO", "24410-P", "Room 5", 900, true},
    // Left the clinic: kept for old visits, no longer offered at reception.
    {6, "DR. FARHAN ALI", 1, "Medical Officer", "MBBS", "30117-P", "Emergency", 500, false},
};

// The reception's price list. Titles: 1 X-ray list, 2 special diagnostics, 3 general charges;
// `everyVisit` general charges are put on every new visit.
struct SubAccount {
    // title is stored as ACCTID. Items get an SNO numbered from 1 within each title, in list
    // order.
    int title;
    const char* name;
    int amount;
    bool everyVisit;
};
const SubAccount SubAccounts[] = {
    {1, "Chest X-Ray PA View", 800, false},
    {1, "X-Ray Knee AP/Lateral", 900, false},
    {1, "X-Ray Lumbar Spine AP/Lateral", 1100, false},
    {1, "X-Ray Paranasal Sinuses (Water's View)", 700, false},
    {2, "Ultrasound Abdomen & Pelvis", 1800, false},
    {2, "Obstetric Ultrasound", 1500, false},
    {2, "ECG (12 Lead)", 500, false},
    {2, "Echocardiography", 3500, false},
    {3, "Registration Fee", 100, true},
    {3, "File Charges", 50, true},
    {3, "Injection Charges", 150, false},
    {3, "Dressing (Small)", 200, false},
    {3, "Nebulization", 250, false},
};

struct ExpenseHead {
    int id;
    const char* name;
};
const ExpenseHead ExpenseHeads[] = {
    {1, "Rent"},       {2, "Electricity & Gas"},     {3, "Staff Salaries"},
    {4, "Stationery"}, {5, "Cleaning & Sanitation"}, {6, "Repairs & Maintenance"},
};

// Laboratory: the sections of the printed report, then the tests.
struct ReportHeading {
    int id;
    const char* name;
};
const ReportHeading ReportHeadings[] = {
    {1, "Haematology"}, {2, "Clinical Chemistry"}, {3, "Serology & Immunology"}, {4, "Urine Examination"}};

// Each line becomes one TDes row under its heading. An empty result leaves the default result
// blank.
struct ResultLine {
    const char* description;
    const char* unit;
    const char* result; // the default result
    const char* range;  // free text, may hold several lines
};
struct Heading {
    const char* name;
    std::vector<ResultLine> lines;
};
// code keys the test's THeading and TDes rows. price is in whole units. The position in LabTests
// gives the test's SNO, counting from 1.
struct LabTest {
    const char* code;
    const char* name;
    int price;
    const char* type; // A, B: headings with lines; C, D: one line named as the test
    int reportHeading;
    std::vector<Heading> headings;
};

// A C or D test: one heading and one line, both carrying the test's own name.
LabTest SingleLine(const char* code, const char* name, int price, const char* type, int reportHeading,
                   const char* unit, const char* result, const char* range) {
    // For example, FBS gives one heading and one line, both named "Blood Sugar (Fasting)", with
    // unit mg/dL and range 70 - 110.
    return {code, name, price, type, reportHeading, {{name, {{name, unit, result, range}}}}};
}

const std::vector<LabTest> LabTests = {
    {"CBC",
     "Complete Blood Count (CBC)",
     900,
     "A",
     1,
     {{"Blood Counts",
       {{"Haemoglobin", "g/dL", "", "M: 13.0 - 17.0\nF: 12.0 - 15.5"},
        {"Total RBC Count", "x10^12/L", "", "4.5 - 5.5"},
        {"Total WBC Count", "x10^9/L", "", "4.0 - 11.0"},
        {"Platelet Count", "x10^9/L", "", "150 - 400"},
        {"Haematocrit (HCT)", "%", "", "M: 40 - 50\nF: 36 - 46"}}},
      {"Differential Leucocyte Count",
       {{"Neutrophils", "%", "", "40 - 75"},
        {"Lymphocytes", "%", "", "20 - 45"},
        {"Monocytes", "%", "", "2 - 10"},
        {"Eosinophils", "%", "", "1 - 6"}}}}},
    {"LFT",
     "Liver Function Tests (LFT)",
     1200,
     "A",
     2,
     {{"Liver Function",
       {{"Total Bilirubin", "mg/dL", "", "0.1 - 1.2"},
        {"ALT (SGPT)", "U/L", "", "up to 40"},
        {"AST (SGOT)", "U/L", "", "up to 40"},
        {"Alkaline Phosphatase", "U/L", "", "40 - 129"}}}}},
    {"LIPID",
     "Lipid Profile",
     1500,
     "B",
     2,
     {{"Lipid Profile",
       {{"Total Cholesterol", "mg/dL", "", "below 200"},
        {"Triglycerides", "mg/dL", "", "below 150"},
        {"HDL Cholesterol", "mg/dL", "", "above 40"},
        {"LDL Cholesterol", "mg/dL", "", "below 130"}}}}},
    {"URINE",
     "Urine Routine Examination",
     400,
     "B",
     4,
     {{"Physical Examination",
       {{"Colour", "", "Pale Yellow", "Pale Yellow"},
        {"Appearance", "", "Clear", "Clear"},
        {"Specific Gravity", "", "", "1.005 - 1.030"}}},
      {"Chemical Examination",
       {{"pH", "", "", "4.6 - 8.0"}, {"Protein", "", "Nil", "Nil"}, {"Glucose", "", "Nil", "Nil"}}},
      {"Microscopic Examination",
       {{"Pus Cells", "/HPF", "", "0 - 5"},
        {"Red Blood Cells", "/HPF", "", "0 - 2"},
        {"Epithelial Cells", "/HPF", "Few", "Few"}}}}},
    SingleLine("FBS", "Blood Sugar (Fasting)", 200, "C", 2, "mg/dL", "", "70 - 110"),
    SingleLine("RBS", "Blood Sugar (Random)", 200, "C", 2, "mg/dL", "", "below 160"),
    SingleLine("HBA1C", "HbA1c (Glycated Haemoglobin)", 1800, "C", 2, "%", "",
               "Non-diabetic: below 5.7\nPre-diabetic: 5.7 - 6.4\nDiabetic: 6.5 and above"),
    SingleLine("UREA", "Blood Urea", 300, "C", 2, "mg/dL", "", "15 - 45"),
    SingleLine("CREAT", "Serum Creatinine", 300, "C", 2, "mg/dL", "", "0.6 - 1.2"),
    SingleLine("ESR", "ESR (Westergren)", 200, "C", 1, "mm/1st hr", "", "M: 0 - 15\nF: 0 - 20"),
    SingleLine("HBSAG", "HBsAg (Hepatitis B Surface Antigen)", 600, "C", 3, "", "Non-Reactive",
               "Non-Reactive"),
    SingleLine("HCV", "Anti-HCV Antibodies", 700, "C", 3, "", "Non-Reactive", "Non-Reactive"),
    SingleLine("WIDAL", "Widal Test", 500, "D", 3, "", "",
               "S. typhi O: up to 1/80\nS. typhi H: up to 1/160\nS. paratyphi AH: up to 1/80\n"
               "S. paratyphi BH: up to 1/80"),
    SingleLine("MP", "Malaria Parasite (Thick & Thin Smear)", 300, "D", 1, "", "No malarial parasite seen.",
               "."),
    SingleLine("BG", "Blood Group & Rh Factor", 250, "D", 1, "", "", "."),
    SingleLine("DCT", "Direct Coombs' Test", 600, "D", 3, "", "Negative", "Negative"),
};
// Every catalogue test is booked to lab income.
constexpr int LabIncomeTitle = 120;

// Pharmacy: makers, items and the batches in stock before the demo's purchases.
struct Company {
    // id is what Item::company refers to. Items also get a CmpSNO numbered within their company.
    int id;
    const char* name;
    const char* shortName;
    const char* address;
    const char* contact;
};
const Company Companies[] = {
    {1, "Indus Pharmaceuticals", "IND", "Plot 21, Korangi Industrial Area, Karachi", "021-35061122"},
    {2, "Crescent Laboratories", "CRL", "14-B Industrial Estate, Kot Lakhpat, Lahore", "042-35761290"},
    {3, "O'Brien Healthcare", "OBH", "3 Mall Road, Rawalpindi", "051-5562318"},
    {4, "Northfield Generics", "NFG", "Sector I-9/2, Islamabad", "051-4440917"},
};

struct Item {
    const char* code;
    const char* name;
    const char* packing;
    int pack; // pieces in one pack
    Money retail;
    int companyDiscount; // percent
    int extraDiscount;   // percent
    int company;
    int minimumPacks;

    // For item 1001, a retail price of 150 less the 15% company discount gives a trade price of
    // 127.50. Taking the 2% extra discount off that gives a cost of 124.95.
    Money tradePrice() const { return retail.times(1.0 - companyDiscount / 100.0); }
    Money cost() const { return tradePrice().times(1.0 - extraDiscount / 100.0); }
};
const Item Items[] = {
    {"1001", "Paracetamol 500mg Tablets", "10x10", 100, Money::fromWhole(150), 15, 2, 1, 10},
    {"1002", "Amoxicillin 500mg Capsules", "1x12", 12, Money::fromWhole(300), 15, 0, 2, 20},
    {"1003", "Omeprazole 20mg Capsules", "2x7", 14, Money::fromWhole(280), 15, 3, 3, 15},
    {"1004", "Children's Paracetamol Syrup 120ml", "1x1", 1, Money::fromCents(9550), 12, 0, 1, 30},
    {"1005", "Oral Rehydration Salts Sachets", "1x20", 20, Money::fromWhole(180), 10, 0, 4, 10},
    {"1006", "Metformin 500mg Tablets", "5x10", 50, Money::fromWhole(220), 15, 0, 2, 10},
    {"1007", "Salbutamol Inhaler 100mcg", "1x1", 1, Money::fromWhole(480), 10, 0, 3, 5},
    {"1008", "Cetirizine 10mg Tablets", "1x10", 10, Money::fromWhole(60), 15, 0, 4, 20},
};

// packs is the batch's opening stock, and expiresInDays is counted from the day the demo is filled
// in.
struct OpeningBatch {
    const char* code;
    const char* batch;
    int expiresInDays;
    int packs;
};
const OpeningBatch OpeningBatches[] = {
    {"1001", "PC-1174", 420, 40}, {"1001", "PC-0981", 18, 6}, // the older batch runs out this month
    {"1002", "AX-0452", 240, 25}, {"1003", "OM-0309", 25, 8},   {"1003", "OM-0655", 510, 20},
    {"1004", "PS-2210", 300, 36}, {"1005", "OR-0873", 11, 12},  {"1006", "MF-0934", 600, 30},
    {"1007", "SB-0411", 365, 10}, {"1008", "CZ-2906", 700, 50},
};

// Suppliers and their ledger: opening balances and payments made on the supplier ledger, purchases
// on credit or in cash.
struct Supplier {
    int id;
    const char* name;
    const char* address;
    const char* contact;
};
const Supplier Suppliers[] = {
    {1, "Al-Noor Medical Distributors", "Shop 7, Medicine Market, Lahore", "0300-4412345"},
    {2, "Mehran Pharma Traders", "22 Jail Road, Lahore", "0321-7788210"},
    {3, "D'Souza & Sons Distributors", "Saddar Bazaar, Rawalpindi", "0333-5120044"},
};

// A line whose code and batch name match a batch already listed adds to that batch. Any other line
// becomes a new batch with no opening stock.
struct PurchaseLine {
    const char* code;
    const char* batch;
    int expiresInDays;
    int packs;
};
enum class Movement { OpeningBalance, Payment, PurchaseOnCredit, PurchaseInCash };
// daysAgo dates the movement before today. WriteSuppliers sorts the movements by it, so list order
// matters only among movements on the same day.
struct SupplierMovement {
    int supplier;
    int daysAgo;
    Movement kind;
    int amount = 0;               // opening balance or payment
    const char* billNo = nullptr; // the supplier's bill of a purchase
    std::vector<PurchaseLine> lines = {};
};
const std::vector<SupplierMovement> SupplierMovements = {
    {.supplier = 1, .daysAgo = 90, .kind = Movement::OpeningBalance, .amount = 45000},
    {.supplier = 2, .daysAgo = 90, .kind = Movement::OpeningBalance, .amount = 12500},
    {.supplier = 3, .daysAgo = 90, .kind = Movement::OpeningBalance, .amount = 8000},
    {.supplier = 1,
     .daysAgo = 60,
     .kind = Movement::PurchaseOnCredit,
     .billNo = "ANM-2291",
     .lines = {{"1001", "PC-2291", 540, 20}, {"1002", "AX-0917", 450, 30}}},
    {.supplier = 1, .daysAgo = 45, .kind = Movement::Payment, .amount = 30000},
    {.supplier = 2,
     .daysAgo = 30,
     .kind = Movement::PurchaseInCash,
     .billNo = "MPT-0712",
     .lines = {{"1006", "MF-1187", 700, 15}, {"1008", "CZ-3321", 480, 40}}},
    {.supplier = 3,
     .daysAgo = 21,
     .kind = Movement::PurchaseOnCredit,
     .billNo = "DSD-4410",
     .lines = {{"1007", "SB-5502", 400, 12}, {"1005", "OR-1290", 330, 25}}},
    {.supplier = 2, .daysAgo = 7, .kind = Movement::Payment, .amount = 5000},
    {.supplier = 3, .daysAgo = 3, .kind = Movement::Payment, .amount = 4000},
};

// Staff who log in. `doctor` links a doctor's login to the consultant whose patients it sees.
struct StaffMember {
    DemoUser user;
    const char* address;
    const char* contact;
    int doctor = 0;
};

// For example, InSection(7, {RL}) gives a list holding the one right S(7, RL).
std::vector<Right> InSection(int section, std::initializer_list<Flag> flags) {
    std::vector<Right> rights;
    for (Flag flag : flags)
        rights.push_back(S(section, flag));
    return rights;
}

// first is taken by value so the second list can be appended to it and returned without touching
// the caller's list.
std::vector<Right> Joined(std::vector<Right> first, const std::vector<Right>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<StaffMember>& Staff() {
    using enum Flag;
    // The list is built on first use and kept for the life of the program. DemoUsers copies the
    // user part of each entry.
    static const std::vector<StaffMember> staff = {
        {{1, "Sana Tariq", "demo-reception", "Receptionist", InSection(2, {Rvw, RSav, REDT, RRPt, RB, RC})},
         "Model Town, Lahore",
         "0301-2233445"},
        {{2, "Bilal Ahmed", "demo-lab", "Laboratory technician",
          InSection(5, {Rvw, REDT, RRPt, RB, RC, Rg, Rh})},
         "Johar Town, Lahore",
         "0302-3344556"},
        {{3, "Usman Qadir", "demo-pharmacy", "Pharmacist",
          InSection(7, {Rvw, RSav, REDT, RRPt, rA, RB, RC, RD, RE, RF, RL})},
         "Garden Town, Lahore",
         "0303-4455667"},
        {{4, "Dr. Ayesha Siddiqui", "demo-doctor", "Doctor", InSection(4, {Rvw, RSav, RRPt, rA, RB, RC, RD})},
         "Gulberg III, Lahore",
         "0304-5566778",
         1},
        {{5, "Mariam D'Costa", "demo-accounts", "Accountant",
          Joined(InSection(1, {Rvw, RSav, REDT, RRPt}), InSection(7, {RL}))},
         "Cantt, Lahore",
         "0305-6677889"},
    };
    return staff;
}

// Who made the demo's purchases and supplier ledger entries.
constexpr int Pharmacist = 3;
// These are the user numbers of the pharmacist and accountant logins. WriteUsers stops unless the
// users get exactly their listed numbers, so these numbers match the UID written on the purchases
// and ledger rows.
constexpr int Accountant = 5;

// ------------------------------------------------------------------------------------------------
// Writing

QVariant Amount(Money money) {
    return money.toSql();
}
// An int is taken as whole units before the Money conversion, as are the percentages passed to it.
QVariant Amount(int whole) {
    return Money::fromWhole(whole).toSql();
}

// For example, 3 gives "?, ?, ?" and 0 gives an empty string.
QString Placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << "?";
    return marks.join(", ");
}

// Table and column names are pasted into the SQL text and only the values are bound, so the names
// here all come from this file's own constants.
void Insert(Session& session, const QString& table, const QStringList& columns, const QVariantList& values) {
    session.Execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(", "), Placeholders(columns.size())),
                    values);
}

// Inserts a row whose key the database assigns, and returns that key.
qint64 InsertReturning(Session& session, const QString& table, const QStringList& columns,
                       const QVariantList& values, const QString& key) {
    QSqlQuery query = session.Execute(QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                          .arg(table, columns.join(", "), Placeholders(columns.size()), key),
                                      values);
    // The key is read from the first returned row, which holds the single column named by key.
    query.next();
    return query.value(0).toLongLong();
}

// Tables that hold settings rather than the clinic's records: a clinic may set its name or a
// workstation its printer before it fills in the demo.
bool IsSettingsTable(const QString& table) {
    // Matching ignores case, so a table is skipped whatever case the schema gives its name.
    static const QStringList settings{"Info", "DefOptions", "DefaultPrinter", schema::SchemaVersionTable};
    return settings.contains(table, Qt::CaseInsensitive);
}

// Any row beyond those a new database starts with means the database is in use.
void RefuseUnlessNew(Session& session) {
    struct SeedKeys {
        QString column;
        QVariantList keys;
    };
    // A seed row is known by its first value, the key of its table (for UsrRight, the user).
    std::map<QString, SeedKeys> seeds; // by table name in lower case
    for (const schema::SeedRow& row : schema::SeedRows()) {
        SeedKeys& seed = seeds[row.table.toLower()];
        // When a seed row names no columns, its first value belongs to the first column of that
        // table's schema.
        seed.column =
            row.columns.isEmpty() ? schema::SchemaTable(row.table).columns.front().name : row.columns.front();
        // Each key is listed once, even when several seed rows share it, as a user's several
        // UsrRight rows do.
        if (!seed.keys.contains(row.values.front()))
            seed.keys << row.values.front();
    }
    for (const schema::Table& table : schema::SchemaTables()) {
        if (IsSettingsTable(table.name))
            continue;
        QString sql = "SELECT 1 FROM " + table.name;
        QVariantList values;
        if (auto seed = seeds.find(table.name.toLower()); seed != seeds.end()) {
            // For example, a table seeded with keys 1 and 2 is probed with "WHERE col NOT IN (?,
            // ?)". A table with no seed rows is probed unfiltered, so any row in it refuses the
            // demo.
            sql += QString(" WHERE %1 NOT IN (%2)")
                       .arg(seed->second.column, Placeholders(seed->second.keys.size()));
            values = seed->second.keys;
        }
        // LIMIT 1 makes each probe stop at the first row it finds, and the first table found in
        // use is named in the error.
        if (session.Execute(sql + " LIMIT 1", values).next())
            throw DatabaseError(DatabaseError::Kind::Statement,
                                QString("The database already holds data (table %1). The demo clinic is only "
                                        "filled into a new, empty database.")
                                    .arg(table.name));
    }
}

void WriteUsers(Session& session) {
    for (const StaffMember& member : Staff()) {
        const DemoUser& user = member.user;
        // Every login except the doctor's has doctor 0, which matches no consultant, so it keeps
        // "-1     None". The doctor login gets its consultant's id and name, for example "1"
        // followed by six spaces and the name.
        QString seesPatientsOf = "-1     None";
        for (const Consultant& doctor : Consultants)
            if (doctor.id == member.doctor)
                seesPatientsOf = QString("%1      %2").arg(doctor.id).arg(doctor.name);
        // Only the hash of the password is stored. The database assigns UID, which is then checked
        // against the listed number.
        const qint64 id = InsertReturning(
            session, "Users", {"Name", "Address", "Contact", "PW", "Act", "SeePat"},
            {user.name, member.address, member.contact, HashPassword(user.password), 1, seesPatientsOf},
            "UID");
        // The published logins name these numbers; a database whose counter has moved on (an
        // earlier attempt that was rolled back) would give the users others.
        if (id != user.id)
            throw DatabaseError(
                DatabaseError::Kind::Statement,
                QString("The demo user %1 would get the user number %2 instead of %3. Fill the "
                        "demo clinic into a newly created database.")
                    .arg(user.name)
                    .arg(id)
                    .arg(user.id));
        // Every section gets one UsrRight row holding every flag: 1 where the user's list grants
        // it and 0 otherwise. A section in which the user has no right still gets a row of zeros.
        // The insert names no columns, so the values follow the table's column order: user,
        // section, then flags.
        RightsMatrix rights;
        for (const Right& right : user.rights)
            rights.set(right, true);
        for (int section = 1; section <= SectionCount; ++section) {
            QVariantList values{id, section};
            for (int flag = 0; flag < FlagCount; ++flag)
                values << (rights.has(S(section, static_cast<Flag>(flag))) ? 1 : 0);
            session.Execute("INSERT INTO UsrRight VALUES (" + Placeholders(values.size()) + ")", values);
        }
    }
}

void WriteClinicDetails(Session& session) {
    for (const ClinicDetail& detail : ClinicDetails)
        session.Execute("UPDATE Info SET Valu = ? WHERE SNO = ? AND (Valu IS NULL OR Valu = '')",
                        {detail.value, detail.row});
}

void WriteReception(Session& session) {
    for (const Department& department : Departments)
        Insert(session, "Departments", {"DepID", "DepName"}, {department.id, department.name});
    for (const Consultant& doctor : Consultants)
        Insert(session, "Consultants",
               {"DID", "DName", "Degree", "PMDC", "profTag", "DLoc", "Fee", "DepID", "Act"},
               {doctor.id, doctor.name, doctor.degree, doctor.registration, doctor.tag, doctor.room,
                Amount(doctor.fee), doctor.department, doctor.active ? 1 : 0});
    // Items are numbered within their title, as the catalogue numbers them.
    std::map<int, int> lastOfTitle;
    // For example, the title 1 items get SNO 1 to 4, the title 2 items 1 to 4, and the title 3
    // items 1 to 5.
    for (const SubAccount& charge : SubAccounts)
        Insert(session, "SubAccounts", {"SNO", "ACCTID", "ExpName", "Amount", "LDef"},
               {++lastOfTitle[charge.title], charge.title, charge.name, Amount(charge.amount),
                charge.everyVisit ? 1 : 0});
    for (const ExpenseHead& head : ExpenseHeads)
        Insert(session, "ExpHead", {"EHd", "HName"}, {head.id, head.name});
}

void WriteLaboratory(Session& session) {
    for (const ReportHeading& heading : ReportHeadings)
        Insert(session, "TestRepHeading", {"HID", "HeadName"}, {heading.id, heading.name});
    // The print order follows the order of LabTests, counting from 1.
    int printOrder = 0;
    for (const LabTest& test : LabTests) {
        Insert(session, "TMain", {"SNO", "Code", "Name", "Price", "POP", "HID", "AccTID"},
               {++printOrder, test.code, test.name, Amount(test.price), test.type, test.reportHeading,
                LabIncomeTitle});
        // Headings are numbered from 1 within their test, and lines from 1 within their heading.
        // The same number is used as both the stored number and the print position.
        int headingNo = 0;
        for (const Heading& heading : test.headings) {
            ++headingNo;
            Insert(session, "THeading", {"Code", "HSNO", "Heading", "HPNO"},
                   {test.code, headingNo, heading.name, headingNo});
            int lineNo = 0;
            for (const ResultLine& line : heading.lines) {
                ++lineNo;
                Insert(session, "TDes", {"CODE", "HSNO", "DSNO", "DES", "UNIT", "RESULT", "Range", "DPNO"},
                       {test.code, headingNo, lineNo, line.description, line.unit, line.result, line.range,
                        lineNo});
            }
        }
    }
}

const Item& FindItem(const QString& code) {
    for (const Item& item : Items)
        if (code == item.code)
            return item;
    // An unknown code throws std::out_of_range, which is not a DatabaseError.
    throw std::out_of_range(("The demo has no item " + code).toStdString());
}

// One batch of an item: its opening stock and what the demo's purchases add to it.
struct Batch {
    QString code;
    QString batch;
    QDate expiry;
    int openingPacks = 0;
    int purchasedPacks = 0;
};

// Opening batches come first, in list order. Each purchase line then either adds its packs to a
// batch with the same code and batch name or is appended as a new batch. A merged batch keeps the
// expiry it was given first.
std::vector<Batch> BatchesInStock(const QDate& today) {
    std::vector<Batch> batches;
    for (const OpeningBatch& opening : OpeningBatches)
        batches.push_back(
            {opening.code, opening.batch, today.addDays(opening.expiresInDays), opening.packs, 0});
    for (const SupplierMovement& movement : SupplierMovements)
        for (const PurchaseLine& line : movement.lines) {
            auto known = std::find_if(batches.begin(), batches.end(), [&](const Batch& batch) {
                return batch.code == line.code && batch.batch == line.batch;
            });
            if (known == batches.end())
                batches.push_back({line.code, line.batch, today.addDays(line.expiresInDays), 0, line.packs});
            else
                known->purchasedPacks += line.packs;
        }
    return batches;
}

// Items and batches with their stock as the recount derives it: opening stock plus purchases, whole
// packs only.
void WriteStock(Session& session) {
    for (const Company& company : Companies)
        Insert(session, "Company", {"ID", "Name", "SHTName", "Address", "Contact"},
               {company.id, company.name, company.shortName, company.address, company.contact});

    // The same today is used for the batch expiries here and for the purchase lines in
    // WritePurchaseCard, so the Purchase and BatchExpiry rows agree on expiry.
    const std::vector<Batch> batches = BatchesInStock(session.clock().today());
    std::map<int, int> itemsOfCompany;
    for (const Item& item : Items) {
        int openingPacks = 0;
        int packs = 0;
        // For example, item 1001 has opening batches of 40 and 6 packs and buys 20 more. That
        // gives OpQty 46 and Qty 66.
        for (const Batch& batch : batches)
            if (batch.code == item.code) {
                openingPacks += batch.openingPacks;
                packs += batch.openingPacks + batch.purchasedPacks;
            }
        // Units and OpUnits are 0 because the demo holds whole packs only. PackPrice is the retail
        // price.
        Insert(session, "Stock",
               {"Code", "Name", "Packing", "Pack", "Retail", "CDisc", "TP", "Disc", "Cost", "Stax",
                "PackPrice", "CMP", "CmpSNO", "OpQty", "OpUnits", "Qty", "Units", "MinQty", "Bonus"},
               {item.code, item.name, item.packing, item.pack, Amount(item.retail),
                Amount(item.companyDiscount), Amount(item.tradePrice()), Amount(item.extraDiscount),
                Amount(item.cost()), Amount(0), Amount(item.retail), item.company,
                ++itemsOfCompany[item.company], openingPacks, 0, packs, 0, item.minimumPacks, 0});
    }

    // BatchExpiry SNO numbers the batches of each item from 1, in the order BatchesInStock lists
    // them.
    std::map<QString, int> batchesOfItem;
    for (const Batch& batch : batches) {
        const Item& item = FindItem(batch.code);
        Insert(session, "BatchExpiry",
               {"SNO", "Code", "Batch", "ExpDate", "Retail", "TP", "Qty", "Units", "OpQty", "OpUnits"},
               {++batchesOfItem[batch.code], batch.code, batch.batch, batch.expiry, Amount(item.retail),
                Amount(item.tradePrice()), batch.openingPacks + batch.purchasedPacks, 0, batch.openingPacks,
                0});
    }
}

// The supplier ledger, written in date order. Each row's balance follows the ledger's rule: a
// purchase adds its bill less what was paid for it in cash; other rows add what was received from
// the supplier and take off what was paid to it. (The demo has no purchase returns.)
class SupplierLedger {
public:
    explicit SupplierLedger(Session& session)
        : session_(session) {}

    struct Row {
        int supplier;
        QDate date;
        QString refNo;
        int loc;
        QString details;
        Money billTotal;
        Money paid;     // Credit
        Money received; // debit
        QString token;
        qint64 userId;
    };

    // Balances run per supplier in the order rows are posted, so the rows must arrive oldest
    // first. For example, supplier 1 opens at +45000 in the received column, its credit purchase
    // adds the bill, and the payment of 30000 takes that amount off.
    void post(const Row& row) {
        Money& balance = balances_[row.supplier];
        // A row with a positive bill counts as a purchase. A cash purchase pays the bill's
        // whole-unit amount, so only the difference between bill and whole amount stays on the
        // balance.
        if (row.billTotal > Money())
            balance += row.billTotal - row.paid;
        else
            balance += row.received - row.paid;
        // SNO counts each supplier's rows from 1, while Entry counts across every row the ledger
        // posts.
        Insert(session_, "SuppAcc",
               {"SNO", "SID", "RNDT", "Dat", "RefNo", "Entry", "LOC", "Details", "BillTot", "Credit", "debit",
                "Ret", "Balance", "CompN", "UID"},
               {++serials_[row.supplier], row.supplier, row.token, row.date, row.refNo, ++entry_, row.loc,
                row.details, Amount(row.billTotal), Amount(row.paid), Amount(row.received), Amount(0),
                Amount(balance), session_.workstation(), row.userId});
    }

    // Called once after all rows are posted, so each supplier's Balance ends as its last ledger
    // balance. A supplier with no rows keeps the 0 it was inserted with.
    void saveBalances() {
        for (const auto& [supplier, balance] : balances_)
            session_.Execute("UPDATE Supplier SET Balance = ? WHERE SID = ?", {Amount(balance), supplier});
    }

private:
    Session& session_;
    std::map<int, Money> balances_;
    std::map<int, qint64> serials_;
    qint64 entry_ = 0;
};

// A purchase card with its lines; returns the bill total.
Money WritePurchaseCard(Session& session, const SupplierMovement& purchase, const QDate& date,
                        const QString& token, qint64& card) {
    // The card number comes from the database and is handed back through card, and each purchase
    // line is stored against it.
    card = InsertReturning(
        session, "PurchM", {"RNDT", "Dat", "SID", "RefNO", "CompN", "UID"},
        {token, date, purchase.supplier, purchase.billNo, session.workstation(), Pharmacist}, "Crd");
    Money total;
    int lineNo = 0;
    for (const PurchaseLine& line : purchase.lines) {
        const Item& item = FindItem(line.code);
        // A line's net amount is the item's cost times its packs; bonus and sales tax are 0.
        const Money net = item.cost() * line.packs;
        Insert(session, "Purchase",
               {"SNO", "RNDT", "Code", "Name", "Batch", "Expiry", "Retail", "Cdisc", "TP", "Disc", "Stax",
                "Cost", "Qty", "Bon", "Net", "Crd"},
               {++lineNo, token, item.code, item.name, line.batch,
                session.clock().today().addDays(line.expiresInDays), Amount(item.retail),
                Amount(item.companyDiscount), Amount(item.tradePrice()), Amount(item.extraDiscount),
                Amount(0), Amount(item.cost()), line.packs, 0, Amount(net), card});
        total += net;
    }
    return total;
}

void WriteSuppliers(Session& session) {
    for (const Supplier& supplier : Suppliers)
        Insert(session, "Supplier", {"SID", "Name", "Address", "Contact", "Balance"},
               {supplier.id, supplier.name, supplier.address, supplier.contact, Amount(0)});

    // The movements are copied and sorted oldest first, since the ledger must be posted in date
    // order. stable_sort keeps the listed order among movements on the same day.
    std::vector<SupplierMovement> movements = SupplierMovements;
    std::stable_sort(
        movements.begin(), movements.end(),
        [](const SupplierMovement& a, const SupplierMovement& b) { return a.daysAgo > b.daysAgo; });
    const QDate today = session.clock().today();
    SupplierLedger ledger(session);
    for (const SupplierMovement& movement : movements) {
        const QDate date = today.addDays(-movement.daysAgo);
        switch (movement.kind) {
        case Movement::OpeningBalance:
        case Movement::Payment: {
            const bool opening = movement.kind == Movement::OpeningBalance;
            const Money amount = Money::fromWhole(movement.amount);
            // An opening balance goes in the received column and a payment in the paid column.
            // Both rows have reference "0" and location -1.
            ledger.post({movement.supplier, date, "0", -1, opening ? "Opening Bal Adjustment" : "Cash Paid",
                         Money(), opening ? Money() : amount, opening ? amount : Money(),
                         NewRecordToken(session, 20, "SuppAcc", "PurchM"), Accountant});
            break;
        }
        case Movement::PurchaseOnCredit:
        case Movement::PurchaseInCash: {
            const QString token = NewRecordToken(session, 20, "PurchM", "PAccount");
            qint64 card = 0;
            const Money total = WritePurchaseCard(session, movement, date, token, card);
            // The amount paid or owed is the bill's whole-unit string read back as Money. If it
            // does not parse, the full total is used.
            const Money whole = Money::parse(total.toWholeString()).value_or(total);
            const bool cash = movement.kind == Movement::PurchaseInCash;
            QString supplierName;
            for (const Supplier& supplier : Suppliers)
                if (supplier.id == movement.supplier)
                    supplierName = supplier.name;
            // A purchase row's reference is its card number and its location is 1. Its bill is the
            // full total, and the whole amount goes to paid for cash or to received for credit.
            ledger.post(
                {movement.supplier, date, QString::number(card), 1,
                 QString("%1: Purchase from %2 (%3)").arg(card).arg(supplierName).arg(movement.supplier),
                 total, cash ? whole : Money(), cash ? Money() : whole, token, Pharmacist});
            break;
        }
        }
    }
    ledger.saveBalances();
}

} // namespace

const std::vector<DemoUser>& DemoUsers() {
    // The list is built once from Staff() on first use, so DemoUsers and the written logins hold
    // the same users.
    static const std::vector<DemoUser> users = [] {
        std::vector<DemoUser> list;
        for (const StaffMember& member : Staff())
            list.push_back(member.user);
        return list;
    }();
    return users;
}

void FillDemoClinic(Session& session) {
    RunSave(session, [&] {
        // The refusal runs first, so a database in use fails before anything is written. The users
        // are written next, so that a wrong user number stops the fill before any row names the
        // pharmacist or accountant.
        RefuseUnlessNew(session);
        WriteUsers(session);
        WriteClinicDetails(session);
        WriteReception(session);
        WriteLaboratory(session);
        WriteStock(session);
        WriteSuppliers(session);
    });
}

} // namespace medvale::admin
