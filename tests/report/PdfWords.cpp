/*
 * Runs `pdftotext -bbox` on a PDF and reads its HTML output into a list of words with page numbers
 * and boxes. A single regular expression walks the output, counting page tags and capturing each
 * word's four coordinates and text.
 */
#include "report/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>

QList<PdfWord> pdfWords(const QString &pdfPath)
{
    QList<PdfWord> words;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        // qFail records the failure, and the function then hands back an empty list rather than
        // stopping the caller.
        QTest::qFail("pdftotext is missing: install poppler-utils (scripts/install-deps.sh)", __FILE__,
                     __LINE__);
        return words;
    }
    QProcess p;
    // The "-" argument sends the HTML to stdout so it can be read from the process.
    p.start(tool, {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A run that does not finish within 30 seconds, or one that exits non-zero, fails the test
    // with pdftotext's stderr attached.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError())),
            __FILE__, __LINE__);
        return words;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The alternation matches either the start of a page tag or a whole word element with four
    // signed decimal coordinates. The static keeps the pattern compiled across calls.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                       "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    // Each page tag raises the counter before that page's words, so the first page's words get 1.
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // The captured text is still HTML, so fromHtml turns entities back into plain characters.
        words << PdfWord{page, QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                         QRectF(topLeft, bottomRight)};
    }
    return words;
}
