// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Where the bounds on help pages come from: the time to lay out a page of each shape the
// help window refuses beyond a bound, at the help window's width, and the time to turn a
// picture of a given size into an image; then pages that add up what each stays within
// (text without a break, style rules, linked sheets, pictures), in Qt's own browser and in
// the help window's, with the peak memory of the process.
//   bench_helpLimits SHAPE N [qt|help]   one page or picture, prints one line of figures
//   bench_helpLimits --page FILE         how near the help page FILE comes to the bounds
//   bench_helpLimits                     every shape at a few sizes around its bound, each
//                                        in a child process (a crash is reported as such;
//                                        the child may take at most 4 GB)
// Shapes: tables (tables nested N deep), divs (N nested blocks), lists (N nested lists),
// cells (one table of N cells, 10 columns), flat (N paragraphs), svg (a picture of N
// shapes), pixels (an SVG declaring N x N pixels); unbroken (a paragraph of N letters, no
// space), rules (N style rules on a page of 10 000 elements), sheets (a chain of N linked
// sheets of 60 KB, each importing the next), pictures (N pictures of 2048 x 2048 points).
// Run offscreen (QT_QPA_PLATFORM=offscreen) or under a display.

#include "app/HelpFormUnit.h"
#include "bench/benchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdio>

#include <sys/resource.h>

namespace
{
QString page(const QString &shape, int n)
{
    QString body;
    const QString cell = QStringLiteral("Линия сгиба");
    if (shape == QLatin1String("tables")) {
        body = QStringLiteral("<table border=1><tr><td>%1").arg(cell).repeated(n) +
               QStringLiteral("</td></tr></table>").repeated(n);
    } else if (shape == QLatin1String("divs")) {
        body = QStringLiteral("<div style=\"margin-left:1px\">%1").arg(cell).repeated(n) +
               QStringLiteral("</div>").repeated(n);
    } else if (shape == QLatin1String("lists")) {
        body = QStringLiteral("<ul><li>%1").arg(cell).repeated(n) +
               QStringLiteral("</li></ul>").repeated(n);
    } else if (shape == QLatin1String("cells")) {
        body = QStringLiteral("<table border=1>");
        for (int i = 0; i < n; ++i) {
            if (i % 10 == 0) body += QStringLiteral("<tr>");
            body += QStringLiteral("<td>%1</td>").arg(cell);
        }
        body += QStringLiteral("</table>");
    } else if (shape == QLatin1String("flat")) {
        body = QStringLiteral("<p>%1 %1 %1 %1 %1 %1 %1.</p>").arg(cell).repeated(n);
    }
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

QByteArray svg(const QString &shape, int n)
{
    if (shape == QLatin1String("pixels"))
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                              "height=\"%1\"><rect width=\"10\" height=\"10\"/></svg>")
            .arg(n)
            .toUtf8();
    QByteArray shapes;
    for (int i = 0; i < n; ++i)
        shapes += QStringLiteral("<path d=\"M%1 %2 L%3 %4 Q 50 50 %2 %1 Z\" stroke=\"#000\" "
                                 "fill=\"none\" stroke-dasharray=\"3 1\"/>")
                      .arg(i % 397)
                      .arg(i % 211)
                      .arg((i * 7) % 400)
                      .arg((i * 13) % 300)
                      .toUtf8();
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">" + shapes +
           "</svg>";
}

bool isTotalShape(const QString &shape)
{
    return shape == QLatin1String("unbroken") || shape == QLatin1String("rules") ||
           shape == QLatin1String("sheets") || shape == QLatin1String("pictures");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The page of a shape that adds up, with its sheets and pictures, in `folder`; its path.
QString writeTotalPage(const QString &shape, int n, const QDir &folder)
{
    QString head, body = QStringLiteral("<p>Развертка коробочки.</p>");
    if (shape == QLatin1String("unbroken")) {
        body = QStringLiteral("<p>%1</p>").arg(QString(n, QLatin1Char('x')));
    } else if (shape == QLatin1String("rules")) {
        QString css;
        for (int i = 0; i < n; ++i)
            css += QStringLiteral("p.c%1 b { color: #123456; margin: 1px }\n").arg(i);
        head = QStringLiteral("<style>%1</style>").arg(css);
        body = QStringLiteral("<p><b>x</b> y</p>").repeated(5000);
    } else if (shape == QLatin1String("sheets")) {
        const QByteArray rules =
            QByteArray("p.c1 b { color: #123456; margin: 1px }\n").repeated(1500);
        for (int i = 0; i < n; ++i) {
            const QByteArray next =
                i + 1 < n ? "@import \"s" + QByteArray::number(i + 1) + ".css\";\n" : QByteArray();
            write(folder.filePath(QStringLiteral("s%1.css").arg(i)), next + rules);
        }
        head = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"s0.css\">");
        body = QStringLiteral("<p><b>x</b> y</p>").repeated(100);
    } else if (shape == QLatin1String("pictures")) {
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2048\" "
                               "height=\"2048\"><rect width=\"10\" height=\"10\"/></svg>";
        for (int i = 0; i < n; ++i) {
            write(folder.filePath(QStringLiteral("p%1.svg").arg(i)), svg);
            body += QStringLiteral("<img src=\"p%1.svg\" width=\"64\" height=\"64\">").arg(i);
        }
    }
    const QString path = folder.filePath(QStringLiteral("help3.htm"));
    write(path,
          QStringLiteral("<html><head><meta charset=\"utf-8\">%1</head><body>%2</body></html>")
              .arg(head, body)
              .toUtf8());
    return path;
}

// A page that adds up, opened in a browser as the help window opens it, laid out, and laid
// out again at another width; prints "SHAPE N BROWSER open ms, resize ms, peak MiB, shown".
void measureTotal(const QString &shape, int n, const QString &browserKind)
{
    QTemporaryDir dir;
    const QString path = writeTotalPage(shape, n, QDir(dir.path()));
    // Qt's own browser reads the files itself; the help window's with the program's bounds.
    std::unique_ptr<QTextBrowser> browser(browserKind == QLatin1String("qt") ? new QTextBrowser
                                                                             : new HelpBrowser);
    browser->resize(688, 453);
    browser->show();
    QElapsedTimer clock;
    clock.start();
    browser->setSource(QUrl::fromLocalFile(path));
    browser->document()->size();
    QApplication::processEvents();
    const double openMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    browser->resize(500, 453);
    QApplication::processEvents();
    browser->document()->size();
    const double resizeMs = clock.nsecsElapsed() / 1e6;
    // The message page's reason, or that the page is shown.
    const QString text = browser->toPlainText();
    const QString file = QStringLiteral("Файл help3.htm ");
    const qsizetype reason = text.indexOf(file);
    const QString shown =
        reason < 0 ? QStringLiteral("shown")
                   : QStringLiteral("refused: ") +
                         text.mid(reason + file.size()).section(QLatin1Char('('), 0, 0).trimmed();
    std::printf("%s %d %s: open %.0f ms, resize %.0f ms, peak %.0f MiB, %s\n", qPrintable(shape), n,
                qPrintable(browserKind), openMs, resizeMs, peakMemoryKiB() / 1024.0,
                qPrintable(shown));
}

double measure(const QString &shape, int n)
{
    QElapsedTimer clock;
    if (shape == QLatin1String("svg") || shape == QLatin1String("pixels")) {
        const QByteArray bytes = svg(shape, n);
        clock.start();
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        std::fprintf(stderr, "%d bytes, %dx%d\n", int(bytes.size()), image.width(), image.height());
        return clock.nsecsElapsed() / 1e6;
    }
    const QString html = page(shape, n);
    clock.start();
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(670);
    const QSizeF size = document.size();
    std::fprintf(stderr, "%d characters, %.0f px high\n", int(html.size()), size.height());
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--page")) {
        // How near a page comes to the bounds.
        const HelpPageRead read = readHelpPageFile(QFileInfo(args.at(2)).absoluteFilePath());
        std::printf("%s: depth %d, tables %d deep, %lld cells, %lld elements, %lld element "
                    "depths, %lld style rules: style work %.1f million; %lld pictures%s%s\n",
                    qPrintable(args.at(2)), read.shape.depth, read.shape.tableDepth,
                    qlonglong(read.shape.tableCells), qlonglong(read.shape.elements),
                    qlonglong(read.shape.elementDepths), qlonglong(read.shape.styleRules),
                    read.shape.elementDepths * read.shape.styleRules / 1e6,
                    qlonglong(read.pictures.size()), read.problem.isEmpty() ? "" : ": ",
                    qPrintable(read.problem));
        return 0;
    }
    if (args.size() == 4 && isTotalShape(args.at(1))) {
        // As a 4 GB address-space limit would: a shape that takes more fails here.
        const rlimit limit{4ull << 30, 4ull << 30};
        setrlimit(RLIMIT_AS, &limit);
        measureTotal(args.at(1), args.at(2).toInt(), args.at(3));
        return 0;
    }
    if (args.size() == 3) {
        const double ms = measure(args.at(1), args.at(2).toInt());
        std::printf("%s %s %.0f ms\n", qPrintable(args.at(1)), qPrintable(args.at(2)), ms);
        return 0;
    }
    const QList<std::pair<QString, QList<int>>> sizes{
        {QStringLiteral("tables"), {4, 8, 10, 12, 14, 16}},
        {QStringLiteral("divs"), {50, 100, 200, 500, 1000, 3000}},
        {QStringLiteral("lists"), {50, 100, 200, 500, 1000}},
        {QStringLiteral("cells"), {1000, 5000, 10000, 20000, 40000}},
        {QStringLiteral("flat"), {1000, 5000, 10000}},
        {QStringLiteral("svg"), {1000, 5000, 10000, 20000}},
        {QStringLiteral("pixels"), {1000, 4096, 8000}},
        {QStringLiteral("unbroken"), {1000, 10000, 100000, 500000}},
        {QStringLiteral("rules"), {10, 100, 300, 1000, 3000}},
        {QStringLiteral("sheets"), {1, 16, 17, 100, 1000}},
        {QStringLiteral("pictures"), {4, 5, 50, 300}}};
    for (const auto &[shape, ns] : sizes) {
        for (int n : ns) {
            for (const QString &browser :
                 isTotalShape(shape) ? QStringList{QStringLiteral("qt"), QStringLiteral("help")}
                                     : QStringList{QString()}) {
                QStringList childArgs{shape, QString::number(n)};
                if (!browser.isEmpty()) childArgs << browser;
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(app.applicationFilePath(), childArgs);
                if (!child.waitForFinished(30000)) {
                    child.kill();
                    child.waitForFinished();
                    std::printf("%s %d %s over 30 s\n", qPrintable(shape), n, qPrintable(browser));
                    continue;
                }
                if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                    std::printf("%s %d %s crashed\n", qPrintable(shape), n, qPrintable(browser));
                else
                    std::printf("%s", child.readAllStandardOutput().constData());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
