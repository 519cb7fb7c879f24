#pragma once

#include "core/Outcome.h"
#include "core/Rights.h"
#include "laboratory/ListQuery.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::laboratory {

// The write-ups of the special diagnostics, in the order of the screen's tabs; the pictures' tab
// comes after them.
enum class DiagnosticReport { Ultrasound, Xray, Ecg, CtScan, Mri };
inline constexpr int DiagnosticReportCount = 5;
inline constexpr int TestImagesTab = DiagnosticReportCount;
using DiagnosticTexts = std::array<QString, DiagnosticReportCount>;

// A visit as "Laboratory Extra" shows it: its header line and its five write-ups.
struct LabExtraVisit {
    qint64 pid = 0;
    QString mrNumber;
    // "Name: " + PName + ",  Age: " + Age + ", Dep: " + DepName + ", Date: " + RgDate as dd-MMM-yyyy.
    QString header;
    DiagnosticTexts reports;
};

// What the screen may enable for the user and the visit chosen. Every action needs a visit; the
// doctor's page opens the screen read-only, where only printing and the list's choice remain.
struct LabExtraControls {
    bool search = false;
    bool save = false;
    bool clear = false;
    bool addPicture = false;
    bool deletePicture = false;
    bool printPicture = false;
    bool showAll = false;
    // Whether each write-up box may be typed into.
    std::array<bool, DiagnosticReportCount> reports{};
};

// One picture, by its key: the patient, the visit and its number within them.
struct PictureKey {
    qint64 pid = 0;
    QString mrNumber;
    qint64 sno = 0;
};

enum class LabExtraField { MrNumber, PictureFile };

// The rules of "Laboratory Extra": the special diagnostics write-ups of a visit (columns of
// PHistory) and the pictures of its test sheets (TestImages, kept whole in the database and never
// written to a file).
class LabExtra {
public:
    // Larger files are refused rather than read into memory.
    static constexpr qint64 MaxPictureBytes = 20 * 1024 * 1024;
    // The description of a picture added without one.
    static const QString DefaultDescription;

    explicit LabExtra(Session& session);

    // From the doctor's page: nothing may be changed, whatever the user's rights.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    LabExtraControls controls(const QString& mrNumber) const;

    // The "Search" grid: SNO, MRNO, PID, PName, Gender, Address, PContactNo, Invno of the lab invoices
    // of the last 200 visits, newest first; with a text, of the patients whose name starts with it.
    static ListQuery PatientSearch(const QString& text);
    // The visit of an MR number of exactly 12 characters; nothing for any other text or an unknown
    // visit.
    std::optional<LabExtraVisit> load(const QString& mrNumber);
    // The save button: every write-up the user may edit, trimmed, an empty one as ".", in one
    // statement. Nothing happens without an MR number; refused (title "Search") when no visit has it.
    Outcome<LabExtraField> saveReports(const QString& mrNumber, const DiagnosticTexts& texts);

    // The pictures list (SNO, PID, PRNo, Description in number order): with "Show all" ticked the
    // visit's pictures, unticked every picture of the patient.
    static ListQuery Pictures(qint64 pid, const QString& mrNumber, bool showAll);
    // The number the visit's next picture gets.
    qint64 nextPictureNumber(qint64 pid, const QString& mrNumber);
    // The bytes of a picture of the visit shown; empty for a picture of another visit or none.
    QByteArray picture(const QString& mrNumber, const PictureKey& key);
    // Adds the file's bytes as the visit's next picture, numbered in the same transaction; done with
    // its number, or 0 when the file is empty (nothing is added). Refused when the file cannot be
    // read, is larger than MaxPictureBytes or holds no picture.
    Outcome<LabExtraField, qint64> addPicture(qint64 pid, const QString& mrNumber, const QString& details,
                                              const QString& path);
    // Deletes the picture after the user's Yes.
    Outcome<> deletePicture(const PictureKey& key, const Ask& ask);
    // The picture to print; empty when the visit shown has none of that key.
    Outcome<NoField, QByteArray> printPicture(const QString& mrNumber, const PictureKey& key);

private:
    bool granted(Right right) const;

    Session& session_;
    bool readOnly_ = false;
};

} // namespace medvale::laboratory
