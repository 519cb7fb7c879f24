#pragma once

#include <QString>
#include <QStringList>

namespace medvale::test {

// The text of a PDF file as pdftotext reads it, keeping the layout of each line; each line trimmed
// and runs of blanks squeezed to one, empty lines dropped. Fails the test when pdftotext fails.
QStringList PdfTextLines(const QString& pdfPath);

} // namespace medvale::test
