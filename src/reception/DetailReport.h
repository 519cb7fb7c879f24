#pragma once

#include "core/Outcome.h"
#include "reception/PatientSlip.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// "Patient Information" of the detail report: the visit and the described charge.
struct DetailHeader {
    QString patientId;
    QString name;
    QString mrNumber;
    QString contact;
    QString consultant;
    QVariant consultantId;
    QDate visitDate;
    QString processName;
    QString token;
};

// The rules of frmDetailRep: a free-text description of one charge of a visit (its account row's
// token), kept in SPlDetails as one row per charge, and its printout on the patient slip rptParchi1.
class DetailReport {
public:
    // The field a refusal puts the focus on.
    enum class Field { Details };

    explicit DetailReport(Session& session);

    // Shows the charge of the visit with that token, its saved text and the date it was first saved
    // (today for a charge not yet described). `processName` is the charge's description as the
    // caller shows it; the account row's is read when it is blank.
    void load(const QString& mrNumber, const QString& token, const QString& processName);
    const DetailHeader& header() const { return header_; }
    const QString& text() const { return text_; }
    const QDate& dated() const { return dated_; }

    // "Save": the text as plain text; the first save of a charge keeps its date, later ones replace
    // the text. An empty text, or a charge no longer on the account, is refused.
    Outcome<Field> save(const QString& text);
    // "Report": the slip of the visit with the charge and `text`; nothing for a visit not on record.
    std::optional<Receipt> printout(const QString& text);

private:
    Session& session_;
    DetailHeader header_;
    QString text_;
    QDate dated_;
};

} // namespace medvale::reception
