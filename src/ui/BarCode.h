#pragma once

#include <QImage>
#include <QString>

namespace medvale::ui {

// A Code 128 bar code of `data` as a black and white picture with quiet zones and without the
// text under it, sharp enough to be scanned from a receipt. A null image when the data cannot be
// encoded (empty, or characters Code 128 lacks).
QImage BarCodeImage(const QString& data);

} // namespace medvale::ui
