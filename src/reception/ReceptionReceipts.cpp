/*
 * Builds each reception receipt as a Receipt description instead of printing it. Each method
 * checks the user's right, reads the visit from QPatientRecord through VisitRow, and fills in the
 * layout, captions, hidden controls, the detail query with its bound values, and a footer total.
 * The total is summed over the same FROM/WHERE clause with the same values. Settings cells choose
 * the OPD receipt size and the heading and doctor blocks. The lab and special diagnostics receipts
 * also record PrintedLines, which countPrints later uses to raise the Prints columns in one
 * transaction.
 */
#include "reception/ReceptionReceipts.h"

#include "core/Money.h"
#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"
#include "reception/PatientSlip.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace medvale::reception {

namespace {

// Every receipt and slip needs this right; the account statement needs the account reports right
// below instead.
const Right PrintRight = S(2, Flag::RRPt);
const Right AccountReportsRight = S(2, Flag::RB);
// Layout sections: patient particulars go to the page header, and the doctor and heading blocks go
// to the report header.
const QString PageHeader = "Section2";
const QString ReportHeader = "Section4";
// Title and text of the stop message given whenever nothing can be printed.
const QString NoRecordTitle = "No Record";
const QString NoRecordText = "No test record to print.";

// Day, three-letter English month and four-digit year joined by hyphens, whatever the system
// locale is.
QString DayText(const QVariant& date) {
    return QLocale(QLocale::English).toString(date.toDate(), "dd-MMM-yyyy");
}

// One placeholder per value, for an IN list.
QString Placeholders(qsizetype count) {
    // A count of 3 gives "?, ?, ?" and zero gives an empty string, so callers refuse empty
    // selections before building an IN list.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << "?";
    return marks.join(", ");
}

// Keeps the order of the texts so the values line up with the placeholders that Placeholders made.
QVariantList Values(const std::vector<QString>& texts) {
    QVariantList values;
    for (const QString& text : texts)
        values << text;
    return values;
}

// The visit's row of QPatientRecord with the columns the receipts print; empty when there is none.
QVariantMap VisitRow(Session& session, const QString& condition, const QVariant& value) {
    // With ORDER BY SNO DESC the newest matching row comes first, and only that row is read, so
    // several visits under one MR number give the latest.
    Rows row =
        session.Run("SELECT SNO, PID, PRNo, PName, Age, Refby, Address, Gender, DName, DepName, PWeight, BP,"
                    " BloodGroup, RgDate, RTime, DSNo, DID, PContactNo FROM QPatientRecord WHERE " +
                        condition + " ORDER BY SNO DESC",
                    {value});
    QVariantMap visit;
    if (row.next()) {
        const QSqlRecord columns = row.record();
        // Keys are the lower-cased column names, so Text() and look-ups such as value("rgdate")
        // work whatever case the driver reports.
        for (int i = 0; i < columns.count(); ++i)
            visit.insert(columns.fieldName(i).toLower(), row.value(i));
    }
    return visit;
}

// Matches the column name in any case; a missing column gives an empty string.
QString Text(const QVariantMap& visit, const char* column) {
    return visit.value(QString(column).toLower()).toString();
}

// The particulars of rptParchi1 that rptParchi2 and rptPAccounts share.
std::vector<SlipControl> Particulars(const QVariantMap& visit, const QString& dateText) {
    // LbBlood joins the blood pressure and blood group through BloodText; LbDate takes the
    // caller's text, so each screen chooses its own date form.
    return {{PageHeader, "LbName", Text(visit, "PName")},
            {PageHeader, "LbAge", Text(visit, "Age")},
            {PageHeader, "LbRef", Text(visit, "Refby")},
            {PageHeader, "LbAddress", Text(visit, "Address")},
            {PageHeader, "LbDate", dateText},
            {PageHeader, "LbGender", Text(visit, "Gender")},
            {PageHeader, "LbConsult", Text(visit, "DName")},
            {PageHeader, "LbPhNo", Text(visit, "PRNo")},
            {PageHeader, "LbWt", Text(visit, "PWeight")},
            {PageHeader, "LbBlood", BloodText(Text(visit, "BP"), Text(visit, "BloodGroup"))}};
}

// The total of the printed lines, for the receipt's footer.
SlipControl Total(Session& session, const QString& sql, const QVariantList& values) {
    // Binds the detail's own values to the sum query, so the footer adds up exactly the lines the
    // detail prints.
    return {"Section5", "LbTotal", SumOfQueryValue(session, sql, values).toWholeString()};
}

// With separator " " this gives "<day> (<time>)", and with "" it gives "<day>(<time>)".
QString DayAndTime(const QVariantMap& visit, const QString& separator) {
    return DayText(visit.value("rgdate")) + separator + "(" + Text(visit, "RTime") + ")";
}

} // namespace

// The session is held by reference, so it must outlive this object.
ReceptionReceipts::ReceptionReceipts(Session& session)
    : session_(session) {}

// Every receipt method except the statement checks this before reading anything.
bool ReceptionReceipts::mayPrint() const {
    return session_.values().currentRights.has(PrintRight);
}

ReceiptControls ReceptionReceipts::controls() const {
    return {.print = mayPrint(), .statement = session_.values().currentRights.has(AccountReportsRight)};
}

// Only a stored 2 selects the small sheet; any other number gives the normal one.
ReceiptSize ReceptionReceipts::receiptSize() const {
    return Settings(session_).number(cells::OpdReceiptSize) == 2 ? ReceiptSize::Small : ReceiptSize::Normal;
}

// Stores the enum's number (1 or 2), which receiptSize() compares against 2.
void ReceptionReceipts::setReceiptSize(ReceiptSize size) {
    Settings(session_).write(cells::OpdReceiptSize, static_cast<int>(size));
}

// Finds the newest visit under the MR number, then builds the slip through PatientSlipOf with that
// visit's doctor id.
Outcome<NoField, std::optional<Receipt>> ReceptionReceipts::prescription(const QString& mrNumber) {
    if (!mayPrint())
        return Outcome<NoField, std::optional<Receipt>>::NotPermitted();
    const QVariantMap visit = VisitRow(session_, "PRNo = ?", mrNumber);
    if (visit.isEmpty())
        return Outcome<NoField, std::optional<Receipt>>::Done(std::nullopt);
    // Puts two blanks between day and time here, where DayAndTime uses brackets.
    const QString dateText = DayText(visit.value("rgdate")) + "  " + Text(visit, "RTime");
    return Outcome<NoField, std::optional<Receipt>>::Done(
        PatientSlipOf(session_, mrNumber, visit.value("did"), dateText));
}

// Finds the visit by its serial rather than its MR number. Both sizes print this workstation's and
// user's section 4 lines in TempAcc for the visit's MR number.
Outcome<NoField, std::optional<Receipt>> ReceptionReceipts::opdReceipt(qint64 visitSno) {
    if (!mayPrint())
        return Outcome<NoField, std::optional<Receipt>>::NotPermitted();
    const QVariantMap visit = VisitRow(session_, "SNO = ?", visitSno);
    if (visit.isEmpty())
        return Outcome<NoField, std::optional<Receipt>>::Done(std::nullopt);
    const Settings settings(session_);
    Receipt receipt;
    // For example, DSNo 14 gives "No : 14".
    const QString doctorNo = "No : " + Text(visit, "DSNo");
    // Account 113 sorts first, then the rest by SNO2. This clause is shared by the detail and the
    // total, and both bind CompN, UID and PRNO in that order.
    const QString lines = " FROM TempAcc WHERE CompN = ? AND UID = ? AND SecID = 4 AND PRNO = ?"
                          " ORDER BY CASE WHEN ActNO = 113 THEN 0 ELSE 1 END, SNO2";
    if (receiptSize() == ReceiptSize::Small) {
        receipt.layout = "rptParchi3";
        receipt.hidden = {{PageHeader, "Label3", {}}, {"Section1", "Text2", {}}};
        receipt.labels = {{ReportHeader, "Label2", doctorNo},
                          {PageHeader, "LbName", Text(visit, "PName")},
                          {PageHeader, "LbPrNo", Text(visit, "PRNo")},
                          {PageHeader, "LbDate", DayAndTime(visit, "")},
                          {PageHeader, "LbConsult", Text(visit, "DName")},
                          {PageHeader, "LbDep", Text(visit, "DepName")}};
        // Qty comes out as 0 here because rptParchi3 also serves generalReceipt, which selects
        // real quantities.
        receipt.sql = "SELECT Details, Net, 0 AS Qty" + lines;
        // The small sheet draws the bar code into imgBarCode; the normal sheet uses Label12.
        receipt.barCode = {PageHeader, "imgBarCode", Text(visit, "PRNo")};
    } else {
        receipt.layout = "rptParchi2";
        receipt.labels = Particulars(visit, DayAndTime(visit, ""));
        receipt.labels.push_back({PageHeader, "LbDep", Text(visit, "DepName")});
        receipt.labels.push_back({PageHeader, "Label23", doctorNo});
        // With the doctor in the heading, the consultant's four columns fill Label4, Label2,
        // Label3 and Label10 in select order. An unknown consultant leaves all four blank.
        // Otherwise Shape6 is hidden.
        if (settings.number(cells::PrintDoctorInHeading) == 1) {
            Rows doctor = session_.Run("SELECT DName, profTag, Degree, PMDC FROM Consultants WHERE DID = ?",
                                       {visit.value("did")});
            const bool found = doctor.next();
            int column = 0;
            for (const char* label : {"Label4", "Label2", "Label3", "Label10"})
                receipt.labels.push_back(
                    {ReportHeader, label, found ? doctor.value(column++).toString() : QString()});
        } else {
            receipt.hidden = {{ReportHeader, "Shape6", {}}};
        }
        receipt.sql = "SELECT Details, Net" + lines;
        receipt.barCode = {PageHeader, "Label12", Text(visit, "PRNo")};
    }
    // Bound in the order of the CompN, UID and PRNO placeholders in lines.
    receipt.values = {session_.workstation(), session_.values().currentUserId, Text(visit, "PRNo")};
    receipt.labels.push_back(Total(session_, "SELECT Net" + lines, receipt.values));
    // OPD, general and statement receipts follow the prescription heading flag; lab and
    // diagnostics receipts follow the report heading flag.
    receipt.heading = settings.flag(cells::PrintPrescriptionHeading);
    // These hold setting cells rather than values; ShowReceipt reads them when deciding whether to
    // print directly.
    receipt.copies = cells::OpdReceiptCopies;
    receipt.printDirectly = cells::PrintOpdReceiptDirectly;
    return Outcome<NoField, std::optional<Receipt>>::Done(std::move(receipt));
}

// Checks run in order: the right, then the saved state, then a token that is present but empty. A
// missing token prints every LOC 17 charge of the MR number.
Outcome<NoField, std::optional<Receipt>>
ReceptionReceipts::generalReceipt(const QString& mrNumber, bool saved,
                                  const std::optional<QString>& selectedToken) {
    if (!mayPrint())
        return Outcome<NoField, std::optional<Receipt>>::NotPermitted();
    if (!saved)
        return Outcome<NoField, std::optional<Receipt>>::Stop("Save??",
                                                              "Save the record and then try to print.");
    if (selectedToken && selectedToken->isEmpty())
        return Outcome<NoField, std::optional<Receipt>>::Stop(NoRecordTitle, NoRecordText);
    const QVariantMap visit = VisitRow(session_, "PRNo = ?", mrNumber);
    if (visit.isEmpty())
        return Outcome<NoField, std::optional<Receipt>>::Done(std::nullopt);
    Receipt receipt;
    receipt.layout = "rptParchi3";
    receipt.labels = {{ReportHeader, "Label2", "No :" + Text(visit, "DSNo")},
                      {PageHeader, "LbName", Text(visit, "PName")},
                      {PageHeader, "LbPrNo", mrNumber},
                      {PageHeader, "LbDate", DayText(visit.value("rgdate"))},
                      {PageHeader, "LbConsult", Text(visit, "DName")},
                      {PageHeader, "LbDep", Text(visit, "DepName")}};
    // AmtRec is aliased to Net so the column name matches what opdReceipt selects for the same
    // rptParchi3 layout.
    QString rows = " FROM PAccount WHERE PRNo = ? AND LOC = 17";
    receipt.values = {mrNumber};
    // The extra value is appended after the MR number, so the values keep the clause's placeholder
    // order.
    if (selectedToken) {
        rows += " AND TmpRNDT = ?";
        receipt.values << *selectedToken;
    }
    receipt.sql = "SELECT Details, AmtRec AS Net, Qty" + rows + " ORDER BY SNO";
    receipt.labels.push_back(Total(session_, "SELECT AmtRec" + rows, receipt.values));
    receipt.heading = Settings(session_).flag(cells::PrintPrescriptionHeading);
    receipt.barCode = {PageHeader, "imgBarCode", mrNumber};
    receipt.copies = cells::GenChargesReceiptCopies;
    receipt.printDirectly = cells::PrintGenChargesDirectly;
    return Outcome<NoField, std::optional<Receipt>>::Done(std::move(receipt));
}

// Reads this desk's TempLabAcc lines (all of them or the selected tokens) to collect their serials
// and tokens. Those serials must match QInvTestPrice rows of the invoice and MR number, and the
// first match supplies the patient captions. An empty selection, no desk lines or no invoice row
// each stop with the no-record message.
Outcome<NoField, Receipt>
ReceptionReceipts::labReceipt(const QString& mrNumber, qint64 invoiceNo, bool saved,
                              const std::optional<std::vector<QString>>& selectedTokens) {
    if (!mayPrint())
        return Outcome<NoField, Receipt>::NotPermitted();
    if (!saved)
        return Outcome<NoField, Receipt>::Stop("Print", "Save the test record and then try to print.");
    QString deskLines = " FROM TempLabAcc WHERE CompN = ? AND UID = ? AND PRNO = ?";
    QVariantList values{session_.workstation(), session_.values().currentUserId, mrNumber};
    if (selectedTokens) {
        if (selectedTokens->empty())
            return Outcome<NoField, Receipt>::Stop(NoRecordTitle, NoRecordText);
        // For example, two tokens add " AND TmpRNDT IN (?, ?)" and two values after the three desk
        // values.
        deskLines += " AND TmpRNDT IN (" + Placeholders(selectedTokens->size()) + ")";
        values += Values(*selectedTokens);
    }
    std::vector<QString> tokens;
    QVariantList serials;
    Rows lines = session_.Run("SELECT SNO, TmpRNDT" + deskLines, values);
    while (lines.next()) {
        serials << lines.value(0);
        tokens.push_back(lines.value(1).toString());
    }
    // Ends this result before the next query runs on the session.
    lines.finish();
    if (serials.isEmpty())
        return Outcome<NoField, Receipt>::Stop(NoRecordTitle, NoRecordText);
    Rows invoice = session_.Run("SELECT PRNo, Dat, PName, Age, Gender, PContactNo FROM QInvTestPrice"
                                " WHERE Invno = ? AND PRNo = ? AND sno IN (" +
                                    Placeholders(serials.size()) + ")",
                                QVariantList{invoiceNo, mrNumber} + serials);
    if (!invoice.next())
        return Outcome<NoField, Receipt>::Stop(NoRecordTitle, NoRecordText);
    // Label14 shows when the receipt was made, from the session clock, while Label13 shows the
    // invoice date.
    const QDateTime now = session_.clock().now();
    const QString section = "section2";
    Receipt receipt;
    receipt.layout = "rptRecTherm";
    receipt.labels = {{section, "Label12", invoice.value(0).toString()},
                      {section, "Label13", DayText(invoice.value(1))},
                      {section, "Label14", DayText(now.date()) + " / " + now.time().toString("hh:mm:ss")},
                      {section, "Label16", invoice.value(2).toString()},
                      {section, "Label17", invoice.value(3).toString()},
                      {section, "Label18", invoice.value(4).toString()},
                      {section, "Label19", invoice.value(5).toString()},
                      {section, "Label20", "Lab # : " + QString::number(invoiceNo)}};
    invoice.finish();
    // The PID comes from a separate visit look-up; with no visit, the caption is the prefix alone.
    receipt.labels.push_back(
        {section, "Label21", "PID # : " + Text(VisitRow(session_, "PRNo = ?", mrNumber), "PID")});
    receipt.sql = "SELECT AccTitle, Net" + deskLines + " ORDER BY AccTitle";
    receipt.values = values;
    receipt.labels.push_back(Total(session_, "SELECT Net" + deskLines, values));
    receipt.heading = Settings(session_).flag(cells::PrintReportHeading);
    receipt.barCode = {section, "imgBarCode", mrNumber};
    receipt.copies = cells::LabReceiptCopies;
    receipt.printDirectly = cells::PrintLabReceiptDirectly;
    // Group 3 with the invoice number makes countPrints also match LabNo and update the TempLabAcc
    // lines.
    receipt.printed = PrintedLines{mrNumber, 3, invoiceNo, "TempLabAcc", tokens};
    return Outcome<NoField, Receipt>::Done(std::move(receipt));
}

// With wholeGroup, takes every LOC 7 row of the MR number whose ActNo equals type; otherwise takes
// the one row with the token. The tokens collected here feed countPrints, and no rows or no visit
// stops with the no-record message.
Outcome<NoField, Receipt> ReceptionReceipts::diagnosticsReceipt(const QString& mrNumber, int type,
                                                                const QString& token, bool wholeGroup) {
    if (!mayPrint())
        return Outcome<NoField, Receipt>::NotPermitted();
    // Only the special diagnostics rows: OPD charges share the kind numbers of X-ray and diagnostics.
    const QString rows = " FROM PAccount WHERE PRNo = ? AND LOC = 7" +
                         QString(wholeGroup ? " AND ActNo = ?" : " AND TmpRNDT = ?");
    const QVariantList values{mrNumber, wholeGroup ? QVariant(type) : QVariant(token)};
    std::vector<QString> tokens;
    Rows lines = session_.Run("SELECT TmpRNDT" + rows, values);
    while (lines.next())
        tokens.push_back(lines.value(0).toString());
    lines.finish();
    const QVariantMap visit = VisitRow(session_, "PRNo = ?", mrNumber);
    if (tokens.empty() || visit.isEmpty())
        return Outcome<NoField, Receipt>::Stop(NoRecordTitle, NoRecordText);
    const QString section = "section2";
    // Both date captions show the visit's registration day.
    const QString day = DayText(visit.value("rgdate"));
    Receipt receipt;
    receipt.layout = "rptSplDg";
    receipt.labels = {{section, "Label12", mrNumber},
                      {section, "Label13", day},
                      {section, "Label14", day},
                      {section, "Label16", Text(visit, "PName")},
                      {section, "Label17", Text(visit, "Age")},
                      {section, "Label18", Text(visit, "Gender")},
                      {section, "Label19", Text(visit, "PContactNo")}};
    receipt.sql = "SELECT Details, Amountin" + rows + " ORDER BY SNO";
    receipt.values = values;
    receipt.labels.push_back(Total(session_, "SELECT Amountin" + rows, values));
    receipt.heading = Settings(session_).flag(cells::PrintReportHeading);
    receipt.barCode = {section, "imgBarCode", mrNumber};
    receipt.copies = cells::SplDiagnosticsReceiptCopies;
    receipt.printDirectly = cells::PrintSplDiagnosticsReceiptDirectly;
    // Group 7 with no invoice: countPrints matches the LOC 7 rows and this desk's TempExtraLabAcc
    // lines.
    receipt.printed = PrintedLines{mrNumber, 7, 0, "TempExtraLabAcc", tokens};
    return Outcome<NoField, Receipt>::Done(std::move(receipt));
}

// Guarded by the statement right from controls(), not by the print right.
Outcome<NoField, std::optional<Receipt>> ReceptionReceipts::accountStatement(const QString& mrNumber) {
    if (!controls().statement)
        return Outcome<NoField, std::optional<Receipt>>::NotPermitted();
    return Outcome<NoField, std::optional<Receipt>>::Done(statementOf(mrNumber, StatementForm::Reception));
}

// The trimmed MR number is used for the visit look-up and for every bound value.
std::optional<Receipt> ReceptionReceipts::statementOf(const QString& mrNumber, StatementForm form) {
    const QString mr = mrNumber.trimmed();
    const QVariantMap visit = VisitRow(session_, "PRNo = ?", mr);
    if (visit.isEmpty())
        return std::nullopt;
    Receipt receipt;
    receipt.layout = "rptPAccounts";
    const QVariant department = visit.value("depname");
    // The reception form brackets the time, shows ".." for a null department and a blank for no
    // bed. The other form shows the department as stored and leaves the bed caption empty.
    if (form == StatementForm::Reception) {
        receipt.labels = Particulars(visit, DayAndTime(visit, " "));
        receipt.labels.push_back({PageHeader, "LbDep", department.isNull() ? ".." : department.toString()});
        // Looks the bed up by the visit's PID; only the first row is used.
        Rows bed = session_.Run("SELECT BedLoc FROM QPatBedInfo WHERE PID = ?", {visit.value("pid")});
        receipt.labels.push_back({PageHeader, "Label29", bed.next() ? bed.value(0).toString() : " "});
    } else {
        receipt.labels = Particulars(visit, DayText(visit.value("rgdate")) + "  " + Text(visit, "RTime"));
        receipt.labels.push_back({PageHeader, "LbDep", department.toString()});
        receipt.labels.push_back({PageHeader, "Label29", QString()});
    }

    const Settings settings(session_);
    const bool doctorBlock = settings.number(cells::PrintDoctorInHeading) == 1;
    const bool secondBlock = settings.number(cells::PrintSecondHeadingBlock) == 1;
    QStringList texts;
    // Info texts from SNO 5 up fill the enabled blocks in turn. With both blocks on, the doctor
    // block takes the first three texts and the second block the next three; with only the second
    // on, it takes the first three. When the texts run out, the captions are left blank.
    Rows info = session_.Run("SELECT Valu FROM Info WHERE SNO >= 5 ORDER BY SNO");
    while (info.next())
        texts << info.value(0).toString();
    info.finish();
    qsizetype next = 0;
    const auto block = [&](std::initializer_list<const char*> labels) {
        for (const char* label : labels)
            receipt.labels.push_back({ReportHeader, label, next < texts.size() ? texts[next++] : QString()});
    };
    if (doctorBlock)
        block({"Label4", "Label2", "Label3"});
    if (secondBlock)
        block({"Label9", "Label10", "Label11"});
    // With neither block on, the heading's frame and line are hidden too.
    if (!doctorBlock && !secondBlock)
        receipt.hidden = {{ReportHeader, "Shape2", {}}, {ReportHeader, "line32", {}}};
    // Sums Amountin minus AmtRec over the MR number's rows, counting nulls as 0. For example, rows
    // (500, 300) and (200, null) give 400.
    const Money due = SumOfQueryValue(
        session_, "SELECT COALESCE(Amountin, 0) - COALESCE(AmtRec, 0) FROM PAccount WHERE PRNo = ?", {mr});
    receipt.labels.push_back({"Section5", "Label27", due.toString()});
    receipt.sql =
        "SELECT Dat, Details, Amount, Disc, Amountin, AmtRec FROM PAccount WHERE PRNo = ? ORDER BY SNO";
    receipt.values = {mr};
    receipt.heading = settings.flag(cells::PrintPrescriptionHeading);
    receipt.barCode = {PageHeader, "imgBarCode", mr};
    return receipt;
}

// Does nothing for receipts without printed lines. For each token it adds one to Prints of the
// matching PAccount rows (the group as LOC, plus LabNo for group 3) and of this workstation's and
// user's work-table lines. COALESCE makes a null count become 1. All updates commit together.
void ReceptionReceipts::countPrints(const Receipt& receipt) {
    if (!receipt.printed)
        return;
    const PrintedLines& printed = *receipt.printed;
    QString accountRows = "PRNo = ? AND LOC = ? AND TmpRNDT = ?";
    if (printed.group == 3)
        accountRows += " AND LabNo = ?";
    Transaction work(session_);
    for (const QString& token : printed.tokens) {
        QVariantList key{printed.mrNumber, printed.group, token};
        if (printed.group == 3)
            key << printed.invoiceNo;
        session_.Run("UPDATE PAccount SET Prints = COALESCE(Prints, 0) + 1 WHERE " + accountRows, key);
        session_.Run("UPDATE " + printed.workTable +
                         " SET Prints = COALESCE(Prints, 0) + 1 WHERE CompN = ? AND UID = ? AND PRNO = ?"
                         " AND TmpRNDT = ?",
                     {session_.workstation(), session_.values().currentUserId, printed.mrNumber, token});
    }
    work.commit();
}

} // namespace medvale::reception
