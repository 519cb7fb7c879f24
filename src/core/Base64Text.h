#pragma once

#include <QString>

namespace medvale {

// Base64 (standard alphabet, "=" padding) of a text's UTF-16LE bytes, the form old databases keep
// the administrator password in.
QString EncodeBase64(const QString& text);
// The text whose UTF-16LE bytes a Base64 text holds; white space in the Base64 text is ignored.
QString DecodeBase64(const QString& base64);

} // namespace medvale
