/*
 * Serves a laboratory screen for one patient visit. It loads the visit's diagnostic write-ups from
 * PHistory, saves the ones the user may edit, and reads, adds, deletes and prints pictures in
 * TestImages. controls works out what the screen may enable from the MR number, readOnly_ and the
 * session's current rights. Each changing method calls controls again before it writes, so the
 * same rules hold whatever the screen enabled. Writes go through RunSave. Pictures are keyed by
 * SNO, PID and PRNo, with SNO numbered within one patient and visit.
 */
#include "laboratory/LabExtra.h"

#include "core/QueryHelpers.h"
#include "core/Session.h"
#include "core/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace medvale::laboratory {

namespace {

// load accepts an MR number only at exactly this many characters, with no trimming.
constexpr int MrNumberLength = 12;
const Right PatientRegistration = S(5, Flag::RSav);
const Right DeleteRecord = S(5, Flag::Rdlt);
const Right GeneralReports = S(5, Flag::RRPt);

// Each write-up's column of PHistory and the right that lets it be edited, in tab order.
struct ReportColumn {
    const char* column;
    Right right;
};
// This order must match the reports arrays and the write-up columns that load selects from index 6
// on; a change must be made in all three places.
constexpr std::array<ReportColumn, DiagnosticReportCount> ReportColumns{{
    {"Ultrasound", S(5, Flag::RI)},
    {"Xray", S(5, Flag::RJ)},
    {"ECG", S(5, Flag::RM)},
    {"CTScan", S(5, Flag::RK)},
    {"MRI", S(5, Flag::RL)},
}};

// Whether the bytes begin as a JPEG, PNG, GIF or BMP picture does.
bool LooksLikePicture(const QByteArray& bytes) {
    for (const QByteArray& signature :
         {QByteArray("\xFF\xD8\xFF"), QByteArray("\x89PNG\r\n\x1A\n"), QByteArray("GIF8"), QByteArray("BM")})
        if (bytes.startsWith(signature))
            return true;
    return false;
}

// Shows whole megabytes, truncated: 5,242,880 bytes shows "5 MB", and 1,500,000 shows "1 MB".
QString MegabytesText(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024)) + " MB";
}

} // namespace

const QString LabExtra::DefaultDescription = "Test Sheet Iamge";

LabExtra::LabExtra(Session& session)
    : session_(session) {}

// Rights are read from the session on every call, so a change to the current rights shows at the
// next call.
bool LabExtra::granted(Right right) const {
    return session_.values().currentRights.has(right);
}

LabExtraControls LabExtra::controls(const QString& mrNumber) const {
    // A blank MR number means no visit. Search and clear depend only on readOnly_, while printing
    // and showing all need a visit and the report right but stay on when read-only.
    const bool visit = !mrNumber.trimmed().isEmpty();
    const bool changeable = visit && !readOnly_;
    LabExtraControls controls{.search = !readOnly_,
                              .save = changeable && granted(PatientRegistration),
                              .clear = !readOnly_,
                              .addPicture = changeable && granted(PatientRegistration),
                              .deletePicture = changeable && granted(DeleteRecord),
                              .printPicture = visit && granted(GeneralReports),
                              .showAll = visit && granted(GeneralReports)};
    for (int i = 0; i < DiagnosticReportCount; ++i)
        controls.reports[i] = changeable && granted(ReportColumns[i].right);
    return controls;
}

ListQuery LabExtra::PatientSearch(const QString& text) {
    // Only patient records whose SNO is within 200 of the largest PHistory SNO are listed, newest
    // first. Within a record, InvNo + 0 sorts invoice numbers as numbers.
    ListQuery query{"SELECT QPatientRecord.SNO, QPatientRecord.PRNo AS MRNO, QPatientRecord.PID,"
                    " QPatientRecord.PName, QPatientRecord.Gender, QPatientRecord.Address,"
                    " QPatientRecord.PContactNo, Lab.InvNo AS Invno"
                    " FROM QPatientRecord INNER JOIN Lab ON QPatientRecord.PRNo = Lab.PRNo"
                    " WHERE QPatientRecord.SNO + 200 > (SELECT max(SNO) FROM PHistory)",
                    {}};
    // The name is bound as a parameter under LIKE, with '!' as the escape character. A blank text
    // lists every record that passes the SNO filter.
    if (!text.isEmpty()) {
        query.sql += " AND QPatientRecord.PName LIKE ? ESCAPE '!'";
        query.values << StartsWithPattern(text);
    }
    query.sql += " ORDER BY QPatientRecord.SNO DESC, Lab.InvNo + 0 DESC";
    return query;
}

std::optional<LabExtraVisit> LabExtra::load(const QString& mrNumber) {
    // The length check comes before any query, so a partly typed number makes no lookup.
    if (mrNumber.size() != MrNumberLength)
        return std::nullopt;
    Rows row =
        session_.Run("SELECT Patients.PName, PHistory.PRNo, Patients.PID, PHistory.Age, PHistory.RgDate,"
                     " Departments.DepName, PHistory.Ultrasound, PHistory.Xray, PHistory.ECG,"
                     " PHistory.CTScan, PHistory.MRI FROM PHistory"
                     " INNER JOIN Patients ON PHistory.PID = Patients.PID"
                     " INNER JOIN Departments ON PHistory.DepID = Departments.DepID"
                     " WHERE PHistory.PRNo = ?",
                     {mrNumber});
    if (!row.next())
        return std::nullopt;
    LabExtraVisit visit;
    visit.pid = row.value(2).toLongLong();
    visit.mrNumber = row.value(1).toString();
    visit.header = "Name: " + row.value(0).toString() + ",  Age: " + row.value(3).toString() +
                   ", Dep: " + row.value(5).toString() +
                   ", Date: " + QLocale(QLocale::English).toString(row.value(4).toDate(), "dd-MMM-yyyy");
    for (int i = 0; i < DiagnosticReportCount; ++i) {
        const QVariant text = row.value(6 + i);
        // A null write-up shows as ".", the same placeholder that saveReports writes for a blank
        // one.
        visit.reports[i] = text.isNull() ? "." : text.toString();
    }
    return visit;
}

Outcome<LabExtraField> LabExtra::saveReports(const QString& mrNumber, const DiagnosticTexts& texts) {
    // An empty number is declined before any rights are consulted.
    if (mrNumber.isEmpty())
        return Outcome<LabExtraField>::Declined();
    // controls is recomputed here, so read-only mode and the current rights apply however this
    // call was reached.
    const LabExtraControls allowed = controls(mrNumber);
    if (!allowed.save)
        return Outcome<LabExtraField>::NotPermitted();
    if (!RecordExists(session_, "PHistory", "PRNo", "PRNo = ?", {mrNumber}))
        return Outcome<LabExtraField>::Stop("Search", "Record with PRNO: " + mrNumber + " does not exist.",
                                            LabExtraField::MrNumber);
    // A write-up the user may not edit keeps what is stored.
    QStringList columns;
    QVariantList values;
    // Column names in the SET list come only from ReportColumns.
    for (int i = 0; i < DiagnosticReportCount; ++i) {
        if (!allowed.reports[i])
            continue;
        const QString text = texts[i].trimmed();
        columns << QString(ReportColumns[i].column) + " = ?";
        values << (text.isEmpty() ? "." : text);
    }
    if (columns.isEmpty())
        return Outcome<LabExtraField>::NotPermitted();
    // The MR number is bound last, to fill the WHERE placeholder after all the SET ones.
    values << mrNumber;
    RunSave(session_,
            [&] { session_.Run("UPDATE PHistory SET " + columns.join(", ") + " WHERE PRNo = ?", values); });
    return Outcome<LabExtraField>::Done();
}

ListQuery LabExtra::Pictures(qint64 pid, const QString& mrNumber, bool showAll) {
    if (showAll)
        return {"SELECT SNO, PID, PRNo, Description FROM TestImages WHERE PID = ? AND PRNo = ? ORDER BY SNO",
                {pid, mrNumber}};
    return {"SELECT SNO, PID, PRNo, Description FROM TestImages WHERE PID = ? ORDER BY SNO, PRNo", {pid}};
}

qint64 LabExtra::nextPictureNumber(qint64 pid, const QString& mrNumber) {
    return NextNumberWhere(session_, "TestImages", "SNO", "PID = ? AND PRNo = ?", {pid, mrNumber});
}

QByteArray LabExtra::picture(const QString& mrNumber, const PictureKey& key) {
    // Only the pictures of the visit shown are shown.
    if (key.mrNumber != mrNumber)
        return {};
    Rows row = session_.Run("SELECT TImage FROM TestImages WHERE PID = ? AND PRNo = ? AND SNO = ?",
                            {key.pid, key.mrNumber, key.sno});
    // A missing row also gives empty bytes.
    return row.next() ? row.value(0).toByteArray() : QByteArray();
}

Outcome<LabExtraField, qint64> LabExtra::addPicture(qint64 pid, const QString& mrNumber,
                                                    const QString& details, const QString& path) {
    using Result = Outcome<LabExtraField, qint64>;
    if (!controls(mrNumber).addPicture)
        return Result::NotPermitted();
    // The visit must belong to this patient; a mismatch is declined without a message.
    if (!RecordExists(session_, "PHistory", "PRNo", "PRNo = ? AND PID = ?", {mrNumber, pid}))
        return Result::Declined();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Stop("Error", "Error selecting file.\n" + file.errorString(),
                            LabExtraField::PictureFile);
    // The size is checked before reading, so an oversized file is refused without being loaded.
    if (file.size() > MaxPictureBytes)
        return Result::Stop("Error",
                            QFileInfo(path).fileName() + " is larger than " + MegabytesText(MaxPictureBytes) +
                                " and cannot be added as a test image.",
                            LabExtraField::PictureFile);
    // Reading one byte past the limit catches a file that grew after the size check, because such
    // a read is longer than MaxPictureBytes and is refused below.
    const QByteArray bytes = file.read(MaxPictureBytes + 1);
    if (bytes.isEmpty() && file.error() == QFileDevice::NoError)
        return Result::Done(0);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxPictureBytes)
        return Result::Stop("Error", "Error selecting file.\n" + file.errorString(),
                            LabExtraField::PictureFile);
    // Only the leading bytes are tested; the whole file is then stored as read.
    if (!LooksLikePicture(bytes))
        return Result::Stop("Error", QFileInfo(path).fileName() + " is not a picture.",
                            LabExtraField::PictureFile);

    const QString description = details.trimmed().isEmpty() ? DefaultDescription : details.trimmed();
    qint64 sno = 0;
    RunSave(session_, [&] {
        // The number is drawn in the same RunSave call as the insert that uses it. FileLength
        // records the byte count actually read.
        sno = DrawNumber(session_, "TestImages", "SNO", "PID = ? AND PRNo = ?", {pid, mrNumber});
        session_.Run("INSERT INTO TestImages (SNO, PID, PRNo, Description, FileLength, TImage)"
                     " VALUES (?, ?, ?, ?, ?, ?)",
                     {sno, pid, mrNumber, description, qint64(bytes.size()), bytes});
    });
    return Result::Done(sno);
}

Outcome<> LabExtra::deletePicture(const PictureKey& key, const Ask& ask) {
    // The rights are judged against the key's own visit.
    if (!controls(key.mrNumber).deletePicture)
        return Outcome<>::NotPermitted();
    // A key with SNO 0 is declined before the user is asked.
    if (key.sno == 0)
        return Outcome<>::Declined();
    if (!ask("Delete", "Do you want to delete the selected test?"))
        return Outcome<>::Declined();
    RunSave(session_, [&] {
        session_.Run("DELETE FROM TestImages WHERE SNO = ? AND PID = ? AND PRNo = ?",
                     {key.sno, key.pid, key.mrNumber});
    });
    return Outcome<>::Done();
}

Outcome<NoField, QByteArray> LabExtra::printPicture(const QString& mrNumber, const PictureKey& key) {
    if (!controls(mrNumber).printPicture)
        return Outcome<NoField, QByteArray>::NotPermitted();
    // The bytes come from picture, so a key from another visit prints as an empty Done rather than
    // a refusal.
    return Outcome<NoField, QByteArray>::Done(picture(mrNumber, key));
}

} // namespace medvale::laboratory
