#pragma once

#include "reception/LabLine.h"

#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The lab invoice as its save hands it to the laboratory.
struct LabInvoiceHeader {
    qint64 number = 0;
    QString mrNumber;
    QVariant consultant;
    QString patientName;
};

// Writes a reception's lab invoice for the laboratory, inside the invoice's save transaction: the
// header Lab with the invoice's totals, one LabTest row per result line of every booked test
// (numbered by RnSNO 1, 2, 3 ... across the invoice), one TestSpecimen row per test code and one
// TestAlert row per booked test awaiting its first save, which the laboratory's new-test alert counts.
//
// A test is found in the catalogue by its code when the invoice is saved, and its catalogue serial
// (TSNO) is copied then. A test that was on the invoice before keeps the lines the laboratory has,
// with their results, remarks, print marks and entered marks, and the header keeps its entered mark.
class LabInvoiceWriter {
public:
    explicit LabInvoiceWriter(Session& session);

    // `previousSerials` maps the token of each line saved on the invoice before to its serial then.
    void write(const LabInvoiceHeader& header, const std::vector<LabLine>& lines,
               const std::map<QString, qint64>& previousSerials);
    // An invoice emptied of its tests goes with its lines, specimens and alerts.
    void remove(qint64 number, const QString& mrNumber);
    // Whether the laboratory entered a result of the invoice.
    bool hasResults(qint64 number);

private:
    // One LabTest row's own values.
    struct ResultLine {
        QVariant hsno;
        QVariant dsno;
        QVariant result;
        QVariant remarks;
        QVariant prints;
        QVariant prt;
        QVariant entered;
    };

    void writeHeader(const LabInvoiceHeader& header, const std::vector<LabLine>& lines);
    std::map<qint64, std::vector<std::pair<QString, ResultLine>>> savedLines(qint64 number);
    std::vector<ResultLine> catalogueLines(const LabLine& line);
    void writeAlerts(const LabInvoiceHeader& header, const std::vector<LabLine>& lines,
                     const std::map<QString, qint64>& previousSerials);

    Session& session_;
};

} // namespace medvale::reception
