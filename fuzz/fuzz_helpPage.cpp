// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The help page loader with its bounds: any bytes as a help page. A page that passes the
// bounds is within them as Qt reads it (its tables, its stretches of text without a break),
// and is laid out as the help window would lay it out; it must neither crash nor hang
// (libFuzzer's -timeout).

#include "app/helpPage.h"
#include "fuzz/fuzzSupport.h"

#include <QImage>
#include <QTextDocument>

namespace
{
// Loads nothing, as the help window does for a picture it cannot read; there Qt's widgets
// draw a 16 x 16 stand-in. Without widgets Qt has no stand-in, and a picture with a width and
// no image at all puts its table layout into an endless loop, which no help page can reach
// in the program; so the stand-in is given here too.
class PageDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource) return {};
        QImage standIn(16, 16, QImage::Format_ARGB32_Premultiplied);
        standIn.fill(Qt::gray);
        return standIn;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFuzzApplication();
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = QStringLiteral("/lesson/help3.htm");
    const HelpPageRead page = readHelpPage(bytes, false, path);
    if (!page.problem.isEmpty()) return 0; // refused: a message page stands in its place
    PageDocument document;
    document.setHtml(page.html);
    const HelpPageShape read = measureHelpDocument(document);
    FUZZ_CHECK(read.tableDepth <= HelpPageMaxTableDepth);
    FUZZ_CHECK(read.tableCells <= HelpPageMaxTableCells);
    // No text longer than the bound without a place to break it: it would be laid out in a
    // time that grows with the square of its length.
    FUZZ_CHECK(longestUnbrokenText(document) <= HelpPageMaxUnbrokenText);
    document.setTextWidth(670);
    document.size(); // the whole layout
    return 0;
}
