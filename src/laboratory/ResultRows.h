#pragma once

#include <QString>
#include <QtGlobal>

namespace medvale::laboratory {

// The header of the lab invoice shown on the result entry screen, as its fields show it.
struct LabHeader {
    qint64 labNo = 0;
    qint64 pid = 0;
    QString mrNumber;
    QString contact;
    QString savingDate;
    QString patient;
    QString doctor;
    QString reportDate;
    QString testsRequired;
};

// A test booked on the invoice, one per code.
struct BookedTest {
    QString code;
    QString name;
    QString reportType;
    QString specimen;
};

// One result line of a booked test (a LabTest row with the catalogue's texts).
struct ResultLine {
    qint64 labNo = 0;
    // The serial of the booked test on the invoice.
    qint64 testSerial = 0;
    QString code;
    QString testName;
    qint64 hsno = 0;
    QString heading;
    qint64 dsno = 0;
    QString description;
    QString unit;
    QString result;
    QString headName;
    QString remarks;
    QString prt;
    qint64 rnsno = 0;
};

// Another lab invoice of the same patient: the visit's date as "dd MMM yyyy", its MR number.
struct PatientInvoice {
    QString date;
    QString mrNumber;
    qint64 labNo = 0;
};

// A booked test waiting for its first result.
struct NewTestAlert {
    qint64 labNo = 0;
    QString mrNumber;
    QString code;
    QString testName;
};

} // namespace medvale::laboratory
