#pragma once

#include "core/Outcome.h"
#include "reception/Receipt.h"

#include <QString>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// Which print buttons of the reception screen may be used.
struct ReceiptControls {
    // Every receipt and slip of the visit.
    bool print = false;
    // The patient account statement.
    bool statement = false;
};

// Which screen prints the patient account statement: the reception's "Patient Accounts" tab, or the
// "Patient Accounts" screen, whose statement dates the visit with its time after two blanks, prints
// the department as stored and no bed location.
enum class StatementForm { Reception, PatientAccounts };

// The size of the OPD receipt: the normal sheet (rptParchi2) or the small one (rptParchi3).
enum class ReceiptSize { Normal = 1, Small = 2 };

// The receipts and slips the reception screen prints for a visit, filled from what is saved: the
// prescription form, the OPD receipt in two sizes, the general charges, lab and special diagnostics
// receipts and the patient account statement. Each is refused without the user's right; a visit
// that is not on record gives no receipt and no message. The lab and special diagnostics receipts
// count the lines they print, in one transaction, through countPrints().
class ReceptionReceipts {
public:
    explicit ReceptionReceipts(Session& session);

    ReceiptControls controls() const;
    ReceiptSize receiptSize() const;
    // The user picked "Normal Size" or "Small Size"; kept for the workstation's next receipts.
    void setReceiptSize(ReceiptSize size);

    // "Print" of the upper half: rptParchi1 of the visit with the MR number.
    Outcome<NoField, std::optional<Receipt>> prescription(const QString& mrNumber);
    // "Print Receipt" of "OPD": the visit saved under that serial with the OPD lines of this desk.
    Outcome<NoField, std::optional<Receipt>> opdReceipt(qint64 visitSno);
    // "Print Receipt" of "OPD General Exp.": every general charge of the visit, or the one line of
    // `selectedToken`. Refused while the charges are not saved.
    Outcome<NoField, std::optional<Receipt>> generalReceipt(const QString& mrNumber, bool saved,
                                                            const std::optional<QString>& selectedToken);
    // "Print" of "Lab Test": the tests of the saved invoice on this desk, all of them or the lines
    // of `selectedTokens`. Refused while the invoice is not saved or when no test is chosen.
    Outcome<NoField, Receipt> labReceipt(const QString& mrNumber, qint64 invoiceNo, bool saved,
                                         const std::optional<std::vector<QString>>& selectedTokens);
    // "Print" of "Special Diagnosting": every line of the visit of the current line's kind (X-ray or
    // special diagnostics), or the current line alone.
    Outcome<NoField, Receipt> diagnosticsReceipt(const QString& mrNumber, int type, const QString& token,
                                                 bool wholeGroup);
    // "Print" of "Patient Accounts": every account row of the visit with the balance still due.
    Outcome<NoField, std::optional<Receipt>> accountStatement(const QString& mrNumber);
    // The statement of the visit with that MR number (trimmed) in the screen's form; nothing when
    // no visit has it. The caller checks its own right.
    std::optional<Receipt> statementOf(const QString& mrNumber, StatementForm form);

    // After a receipt was shown: its printed lines count one print more, all in one transaction.
    void countPrints(const Receipt& receipt);

private:
    bool mayPrint() const;

    Session& session_;
};

} // namespace medvale::reception
