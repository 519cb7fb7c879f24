/*
 * Runs pdftotext in layout mode with its output sent to stdout. The output is split into lines,
 * each line squeezed, and blank lines dropped.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace medvale::test {

QStringList PdfTextLines(const QString& pdfPath) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdfPath, "-"});
    // Waits up to 30 seconds; a timeout fails the check below the same way a nonzero exit code
    // does.
    const bool finished = pdftotext.waitForFinished(30000);
    EXPECT_TRUE(finished && pdftotext.exitCode() == 0)
        << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
        // simplified() trims the line and collapses each run of whitespace to one space.
        const QString squeezed = line.simplified();
        if (!squeezed.isEmpty())
            lines << squeezed;
    }
    return lines;
}

} // namespace medvale::test
