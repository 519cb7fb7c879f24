#pragma once

#include "core/Settings.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace medvale::reception {

// A caption to set, or a control to hide, on a report layout.
struct SlipControl {
    QString section;
    QString name;
    QString text;
};

// Account lines whose print count goes up once a receipt of them was shown: the account rows of a
// group of the visit (and, for a lab invoice, of that invoice) and their lines in the desk's work
// table, all named by their line tokens.
struct PrintedLines {
    QString mrNumber;
    int group = 0;
    qint64 invoiceNo = 0;
    QString workTable;
    std::vector<QString> tokens;
};

// A receipt or slip of the reception filled from a visit: its layout, the captions its screen sets,
// the controls it hides, the query of its detail with the values bound in order, the heading flag,
// the picture that carries the MR number as a bar code, and the copies and print-directly options
// of receipts that may go straight to the printer.
struct Receipt {
    QString layout;
    std::vector<SlipControl> labels;
    std::vector<SlipControl> hidden;
    QString sql;
    QVariantList values;
    bool heading = false;
    // The section and picture control of the bar code, and the MR number it encodes.
    SlipControl barCode;
    std::optional<SettingCell> copies;
    std::optional<SettingCell> printDirectly;
    std::optional<PrintedLines> printed;
};

} // namespace medvale::reception
