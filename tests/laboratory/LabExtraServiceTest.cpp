/*
 * Tests the LabExtra service directly against the database LabExtraTest seeds. The tests cover
 * loading a visit by MR number, saving its five diagnostic write-ups, and which controls the
 * rights, the visit and read-only mode enable. They also cover adding, listing, reading, printing
 * and deleting pictures kept in TestImages. Each test gets a fresh LabExtra on the session and a
 * temporary folder for the files it adds. Picture builds byte strings that start with the JPEG
 * signature, and the rows helper reads tables back as strings joined with ' | '.
 */
#include "LabExtraTest.h"
#include "laboratory/LabExtra.h"
#include "support/FileBytes.h"
#include "support/ScriptedAsk.h"

#include <QDir>
#include <QTemporaryDir>

namespace medvale::test {
namespace {

using laboratory::DiagnosticTexts;
using laboratory::LabExtra;
using laboratory::PictureKey;
using Rows = std::vector<std::string>;

// A JPEG's first bytes followed by a pattern, `size` bytes in all.
QByteArray Picture(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) % 256);
    // Only the first min(size, 3) bytes are overwritten, so a short request keeps its length. For
    // size 4 the result is FF D8 FF 15.
    bytes.replace(0, std::min<qsizetype>(size, 3), QByteArray("\xFF\xD8\xFF").left(size));
    return bytes;
}

class LabExtraServiceTest : public LabExtraTest {
protected:
    void SetUp() override {
        LabExtraTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // LabExtra needs the live session, so it is built only after the base SetUp succeeded; in
        // a skipped run the optional stays empty.
        extra.emplace(session());
    }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        WriteAll(path, bytes);
        return path;
    }
    // Each call overwrites the same sheet.jpg and returns the serial the picture got. As the
    // round-trip test shows, that serial is 0 for an empty file.
    qint64 add(const QString& mr, const QByteArray& bytes, const QString& details = {}) {
        const auto added = extra->addPicture(zara, mr, details, file("sheet.jpg", bytes));
        EXPECT_TRUE(added.done()) << added.notice.text.toStdString();
        return added.value;
    }
    // Runs the service's own list query for Zara's second visit and joins its rows with ', ', so a
    // whole listing compares as one string.
    QString listed(bool showAll) {
        const laboratory::ListQuery list = LabExtra::Pictures(zara, ZaraSecond, showAll);
        QStringList texts;
        for (const std::string& row : rows(list.sql, list.values))
            texts << QString::fromStdString(row);
        return texts.join(", ");
    }

    QTemporaryDir folder;
    std::optional<LabExtra> extra;
};

TEST_P(LabExtraServiceTest, OnlyAnMrNumberOfTwelveCharactersLoadsTheVisit) {
    session().Execute("UPDATE PHistory SET Xray = 'Clear lungs' WHERE PRNo = ?", {ZaraSecond});
    // Rejected inputs: 11 and 13 characters, 12 characters with a leading space, a well-formed
    // number with no visit, and an empty string.
    for (const QString& text : {QString("202612-0000"), QString("202612-000011"), " " + ZaraSecond.left(11),
                                QString("202612-99999"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(extra->load(text));
    }
    const auto visit = extra->load(ZaraSecond);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->pid, zara);
    // Age and department come from addVisit, and the date comes from RgDate.
    EXPECT_EQ(visit->header, "Name: ZARA O'BRIEN,  Age: 34, Dep: GENERAL, Date: 01-Dec-2026");
    // Write-ups come back in Ultrasound, Xray, ECG, CTScan, MRI order, with each empty one as '.'.
    EXPECT_EQ(QStringList(visit->reports.begin(), visit->reports.end()),
              QStringList({".", "Clear lungs", ".", ".", "."}));
}

TEST_P(LabExtraServiceTest, SavingStoresEachWriteUpTrimmedAndEmptyOnesAsADot) {
    // Empty texts still count as done and write '.' into all five columns.
    EXPECT_TRUE(extra->saveReports(ZaraSecond, {}).done());
    EXPECT_EQ(rows("SELECT Ultrasound, Xray, ECG, CTScan, MRI FROM PHistory WHERE PRNo = ?", {ZaraSecond}),
              Rows{". | . | . | . | ."});

    const DiagnosticTexts texts{" Liver's size normal\nNo stones ", "Clear", "", "  ", "Disc bulge"};
    EXPECT_TRUE(extra->saveReports(ZaraSecond, texts).done());
    EXPECT_EQ(rows("SELECT Ultrasound, Xray, ECG, CTScan, MRI FROM PHistory WHERE PRNo = ?", {ZaraSecond}),
              Rows{"Liver's size normal\nNo stones | Clear | . | . | Disc bulge"});
    // Only this visit's row changes; the other two visits keep a NULL X-ray.
    EXPECT_EQ(rows("SELECT count(*) FROM PHistory WHERE Xray IS NOT NULL"), Rows{"1"}) << "other visits kept";

    // An MR number with no visit is refused with a Search message that sends focus to the MR
    // field; an empty one is only declined.
    const auto unknown = extra->saveReports("209912-99999", texts);
    EXPECT_EQ(unknown.notice.title + ": " + unknown.notice.text,
              "Search: Record with PRNO: 209912-99999 does not exist.");
    EXPECT_EQ(unknown.focus, laboratory::LabExtraField::MrNumber);
    EXPECT_EQ(extra->saveReports("", texts).result, OutcomeResult::Declined);

    // Without the X-RAY right its write-up keeps what is stored; read-only nothing is written.
    session().values().currentRights.set(S(5, Flag::RJ), false);
    // The other four columns take the new texts.
    EXPECT_TRUE(extra->saveReports(ZaraSecond, {"U", "X", "E", "C", "M"}).done());
    EXPECT_EQ(rows("SELECT Ultrasound, Xray, ECG, CTScan, MRI FROM PHistory WHERE PRNo = ?", {ZaraSecond}),
              Rows{"U | Clear | E | C | M"});
    // In read-only mode the save is not done, and the ultrasound text stays 'U'.
    extra->setReadOnly(true);
    EXPECT_FALSE(extra->saveReports(ZaraSecond, {"1", "2", "3", "4", "5"}).done());
    EXPECT_EQ(rows("SELECT Ultrasound FROM PHistory WHERE PRNo = ?", {ZaraSecond}), Rows{"U"});
}

TEST_P(LabExtraServiceTest, ControlsFollowTheRightsTheVisitAndReadOnly) {
    struct Case {
        const char* name;
        std::vector<Right> rights;
        QString mr;
        bool readOnly;
        // search, save, clear, add, delete, print, show all, the five write-ups
        std::string expected;
    };
    // Each string has one digit per control, in the order listed in Case. For example, "no visit"
    // is 101000000000: without an MR number only search and clear remain, and "read-only" leaves
    // just print and show all.
    const std::vector<Case> cases{
        {"every right", {}, ZaraSecond, false, "111111111111"},
        {"no visit", {}, "", false, "101000000000"},
        {"read-only", {}, ZaraSecond, true, "000001100000"},
        {"registration and ECG only", {S(5, Flag::RSav), S(5, Flag::RM)}, ZaraSecond, false, "111100000100"},
        {"delete and reports only", {S(5, Flag::Rdlt), S(5, Flag::RRPt)}, ZaraSecond, false, "101011100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty rights list means every right; otherwise the user holds only the listed ones.
        RightsMatrix rights = RightsMatrix::all();
        if (!c.rights.empty()) {
            rights = RightsMatrix();
            for (const Right& right : c.rights)
                rights.set(right, true);
        }
        session().values().currentRights = rights;
        // Read-only is set for every case, including false.
        extra->setReadOnly(c.readOnly);
        const laboratory::LabExtraControls controls = extra->controls(c.mr);
        std::string shown;
        for (bool on : {controls.search, controls.save, controls.clear, controls.addPicture,
                        controls.deletePicture, controls.printPicture, controls.showAll})
            shown += on ? '1' : '0';
        for (bool on : controls.reports)
            shown += on ? '1' : '0';
        EXPECT_EQ(shown, c.expected);
    }
}

// Pictures are numbered within their visit; "Show all" ticked lists the visit's, unticked every
// picture of the patient; a picture of another visit is not shown for this one.
TEST_P(LabExtraServiceTest, PicturesAreNumberedPerVisitListedAndDeletedByTheirOwnKey) {
    // Numbering starts at 1 for a visit with no pictures.
    EXPECT_EQ(extra->nextPictureNumber(zara, ZaraSecond), 1);
    // Zara's first visit gets 1 and her second visit starts again at 1, so serials are counted per
    // visit.
    EXPECT_EQ(add(ZaraFirst, Picture(100), "Old sheet"), 1);
    EXPECT_EQ(add(ZaraSecond, Picture(200)), 1);
    EXPECT_EQ(add(ZaraSecond, Picture(300), " CBC sheet "), 2);
    EXPECT_EQ(extra->nextPictureNumber(zara, ZaraSecond), 3);
    const QString pid = QString::number(zara);
    // Ticked, the list holds only the second visit's two pictures. The one added without details
    // shows a default description, and ' CBC sheet ' is stored trimmed.
    EXPECT_EQ(
        listed(true),
        QString("1 | %1 | 202612-00001 | Test Sheet Iamge, 2 | %1 | 202612-00001 | CBC sheet").arg(pid));
    // Unticked, it lists every picture of the patient, including the first visit's.
    EXPECT_EQ(listed(false),
              QString("1 | %1 | 202611-00001 | Old sheet, 1 | %1 | 202612-00001 | Test Sheet Iamge,"
                      " 2 | %1 | 202612-00001 | CBC sheet")
                  .arg(pid));

    const PictureKey older{zara, ZaraFirst, 1};
    // The key names the first visit, so asking for it under the second visit gives no bytes, and
    // printing it gives none either.
    EXPECT_TRUE(extra->picture(ZaraSecond, older).isEmpty()) << "another visit's picture is not shown";
    EXPECT_EQ(extra->picture(ZaraFirst, older), Picture(100));
    EXPECT_TRUE(extra->printPicture(ZaraSecond, older).value.isEmpty());

    ScriptedAsk no({false});
    // Declining keeps the picture and asks the question exactly once.
    EXPECT_EQ(extra->deletePicture(older, no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList{"Delete: Do you want to delete the selected test?"});
    ScriptedAsk yes({true});
    EXPECT_TRUE(extra->deletePicture(older, yes.ask()).done());
    // Only the first visit's picture is gone. The second visit's serial 1 has the same SNO but a
    // different PRNo, so it stays.
    EXPECT_EQ(rows("SELECT PRNo, SNO FROM TestImages ORDER BY PRNo, SNO"),
              (Rows{"202612-00001 | 1", "202612-00001 | 2"}));
}

// The bytes come back exactly, whole multiples of 10000 included; an empty file adds nothing and
// nothing is written to the temporary folder.
TEST_P(LabExtraServiceTest, PicturesRoundTripByteForByteWithoutTemporaryFiles) {
    // TMPDIR points into this folder for the whole test, so any temporary file the service made
    // there would fail the emptiness check below.
    QTemporaryDir temporary;
    const QByteArray keptTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toUtf8());
    // Sizes run from a few bytes, through just below, at and above multiples of 10000, to one well
    // past them.
    for (const qsizetype size :
         {qsizetype(4), qsizetype(9999), qsizetype(10000), qsizetype(20000), qsizetype(123457)}) {
        SCOPED_TRACE(size);
        const qint64 sno = add(ZaraSecond, Picture(size));
        const PictureKey key{zara, ZaraSecond, sno};
        EXPECT_EQ(extra->picture(ZaraSecond, key), Picture(size));
        EXPECT_EQ(extra->printPicture(ZaraSecond, key).value, Picture(size));
        // FileLength records the exact byte count.
        EXPECT_EQ(rows("SELECT FileLength FROM TestImages WHERE PRNo = ? AND SNO = ?", {ZaraSecond, sno}),
                  Rows{std::to_string(size)});
    }
    // An empty file yields serial 0 and adds no row, so the table holds exactly the five pictures
    // above.
    EXPECT_EQ(add(ZaraSecond, {}), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM TestImages"), Rows{"5"});
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
    // Every check above is an EXPECT, so TMPDIR is always restored here.
    qputenv("TMPDIR", keptTemp);
}

TEST_P(LabExtraServiceTest, FilesThatAreNoPictureOrTooLargeAreRefusedWithAMessage) {
    const QString huge = file("huge.jpg", Picture(10));
    // Resizing extends the file to one byte over the limit without building those bytes in memory.
    QFile(huge).resize(LabExtra::MaxPictureBytes + 1);
    struct Case {
        QString path;
        QString text;
    };
    // A plain-text file named .jpg, a path that does not exist, and a file over the limit are each
    // refused with a message titled Error.
    for (const Case& c : std::vector<Case>{{file("notes.jpg", "plain text"), "notes.jpg is not a picture."},
                                           {folder.filePath("missing.jpg"), "Error selecting file."},
                                           {huge, "huge.jpg is larger than 20 MB"}}) {
        SCOPED_TRACE(c.text.toStdString());
        const auto refused = extra->addPicture(zara, ZaraSecond, "", c.path);
        EXPECT_TRUE(refused.refused());
        EXPECT_EQ(refused.notice.title, "Error");
        EXPECT_TRUE(refused.notice.text.startsWith(c.text)) << refused.notice.text.toStdString();
    }
    // None of the refused files left a row.
    EXPECT_EQ(rows("SELECT count(*) FROM TestImages"), Rows{"0"});
}

// Instantiates the parameterized tests above.
MEDVALE_ON_BOTH_BACKENDS(LabExtraServiceTest);

} // namespace
} // namespace medvale::test
