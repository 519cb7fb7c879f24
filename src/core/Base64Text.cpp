/*
 * Converts text to and from Base64 of its UTF-16LE bytes, two bytes per UTF-16 unit.
 */
#include "core/Base64Text.h"

#include <QByteArray>
#include <QtEndian>

namespace medvale {

QString EncodeBase64(const QString& text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    // Little-endian on any host; "A" becomes bytes 41 00 and encodes as "QQA=".
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return QString::fromLatin1(bytes.toBase64());
}

QString DecodeBase64(const QString& base64) {
    QByteArray compact = base64.toLatin1();
    // Spaces, tabs and line breaks are removed before decoding.
    compact.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
    const QByteArray bytes = QByteArray::fromBase64(compact);
    // Half the byte count, so an odd last byte is dropped.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
    return text;
}

} // namespace medvale
