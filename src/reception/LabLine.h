#pragma once

#include "core/Money.h"

#include <QString>

namespace medvale::reception {

// One test booked on the lab invoice at this desk.
struct LabLine {
    // The line's serial on the invoice, 1, 2, 3 ...
    qint64 sno = 0;
    QString code;
    QString title;
    QString specimen;
    Money price;
    Money discount;
    Money net;
    // The accounts session the line was entered in.
    qint64 session = 0;
    int prints = 0;
    QString token;
};

} // namespace medvale::reception
