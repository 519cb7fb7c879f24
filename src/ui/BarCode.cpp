/*
 * Turns a string into a Code 128 bar code picture through the zint library. A zint symbol is
 * created and configured, then encoded into zint's RGB bitmap. That bitmap is copied row by row
 * into a QImage and reduced to one bit per pixel. Any failure along the way gives a null QImage.
 */
#include "ui/BarCode.h"

#include <memory>
#include <zint.h>

namespace medvale::ui {

namespace {

// Lets unique_ptr free the symbol with zint's own call on every return path.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Bars this many modules high, so the picture is about four times as wide as high for an MR number.
constexpr float BarHeight = 40;
constexpr int QuietZone = 10;

} // namespace

QImage BarCodeImage(const QString& data) {
    const QByteArray bytes = data.toLatin1();
    // A character outside Latin-1 changes in the round trip through toLatin1, so such text is
    // refused rather than encoded as something else.
    if (data.isEmpty() || QString::fromLatin1(bytes) != data)
        return {};
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->height = BarHeight;
    symbol->whitespace_width = QuietZone;
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const int status =
        ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<int>(bytes.size()), 0);
    // A status below ZINT_ERROR is only a warning; the bitmap is still used.
    if (status >= ZINT_ERROR || symbol->bitmap == nullptr)
        return {};
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB888);
    // zint packs three bytes per pixel with rows back to back, so row r starts at r × width × 3:
    // with width 200, row 2 starts at byte 1200.
    for (int row = 0; row < symbol->bitmap_height; ++row)
        std::copy_n(symbol->bitmap + static_cast<qsizetype>(row) * symbol->bitmap_width * 3,
                    symbol->bitmap_width * 3, image.scanLine(row));
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace medvale::ui
