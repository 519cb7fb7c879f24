#pragma once

#include "UiDatabaseTest.h"
#include "support/RecordingPrinters.h"
#include "ui/report/ReportLayout.h"

#include <QFile>
#include <QImage>
#include <string>
#include <vector>

namespace medvale::test {

// Texts as standard strings, which test failures print readably.
using Lines = std::vector<std::string>;
inline Lines LinesOf(const QStringList& texts) {
    Lines lines;
    for (const QString& text : texts)
        lines.push_back(text.toStdString());
    return lines;
}

// A control of a test layout as JSON: a text box or a label in a 5 mm high band, at `x` mm.
inline QString TextBox(const QString& name, int x, const QString& format = {}) {
    return QString(
               R"({"type": "textbox", "name": "%1", "x": %2, "y": 0, "width": 40, "height": 5, "format": "%3"})")
        .arg(name)
        .arg(x)
        .arg(format);
}
inline QString Label(const QString& name, const QString& text, int x) {
    return QString(
               R"({"type": "label", "name": "%1", "text": "%2", "x": %3, "y": 0, "width": 40, "height": 5})")
        .arg(name, text)
        .arg(x);
}
inline QString Section(const QString& name, const QString& kind, const QStringList& controls, int level = 0,
                       int height = 6) {
    return QString(R"({"name": "%1", "kind": "%2", "level": %3, "height": %4, "controls": [%5]})")
        .arg(name, kind)
        .arg(level)
        .arg(height)
        .arg(controls.join(", "));
}

// The report header of the clinic's reports: logo and the three heading labels, empty by design.
inline const QString ReportHeader =
    Section("Section4", "reportHeader",
            {R"({"type": "picture", "name": "image1", "x": 0, "y": 0, "width": 20, "height": 20})",
             R"({"type": "label", "name": "Lbsc", "x": 25, "y": 0, "width": 120, "height": 8})",
             R"({"type": "label", "name": "Lbadr", "x": 25, "y": 8, "width": 120, "height": 6})",
             R"({"type": "label", "name": "Lbph", "x": 25, "y": 14, "width": 120, "height": 6})"},
            0, 24);

// A layout named rptTest of the given sections, on A4 with 10 mm margins.
inline ui::report::ReportLayout Layout(const QStringList& sections) {
    return ui::report::ReportLayout::fromJson(
        QString(R"({"name": "rptTest", "page": {"margins": [10, 10, 10, 10]}, "sections": [%1]})")
            .arg(sections.join(", "))
            .toUtf8());
}

// A database test with a clinic heading, suppliers, companies, items and batches to report on, and
// recording printers.
class ReportTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SessionValues& values = session().values();
        values.clinicName = "Riverside Clinic";
        values.clinicAddress = "12 Mill Road";
        values.clinicPhone = "555-0100";
    }

    void addSupplier(int sid, const QString& name, const QString& contact, const QString& balance) {
        session().Execute(
            "INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, ?)",
            {sid, name, "Street " + QString::number(sid), contact, balance});
    }
    void addCompany(int id, const QString& name) {
        session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?)", {id, name});
    }
    void addItem(const QString& code, const QString& name, int company) {
        session().Execute("INSERT INTO Stock (Code, Name, CMP) VALUES (?, ?, ?)", {code, name, company});
    }
    void addBatch(const QString& code, const QString& batch, const QDate& expiry, int qty, int units = 0) {
        session().Execute("INSERT INTO BatchExpiry (Code, Batch, ExpDate, Qty, Units) VALUES (?, ?, ?, ?, ?)",
                          {code, batch, expiry, qty, units});
    }
    // Writes a logo file where the reports look for it: a picture, or bytes that are none.
    void saveLogo(bool readable = true) {
        baseFolder().ensureFolder("Kestra");
        const QString path = baseFolder().file("Kestra/Vantora.jpg");
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        if (readable) {
            ASSERT_TRUE(logo.save(path, "JPG"));
            return;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    RecordingPrinters printers_;
};

} // namespace medvale::test
