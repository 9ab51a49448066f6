// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Where the bounds on help pages come from: the time to lay out a page of each shape the
// help window refuses beyond a bound, at the help window's width, and the time to turn a
// picture of a given size into an image.
//   bench_helpLimits SHAPE N   one page or picture, prints "SHAPE N milliseconds"
//   bench_helpLimits           every shape at a few sizes around its bound, each in a
//                              child process (a shape that crashes is reported as such)
// Shapes: tables (tables nested N deep), divs (N nested blocks), lists (N nested lists),
// cells (one table of N cells, 10 columns), flat (N paragraphs), svg (a picture of N
// shapes), pixels (an SVG declaring N x N pixels).
// Run offscreen (QT_QPA_PLATFORM=offscreen) or under a display.

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTextDocument>

#include <cstdio>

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
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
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
        {QStringLiteral("pixels"), {1000, 4096, 8000}}};
    for (const auto &[shape, ns] : sizes) {
        for (int n : ns) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(app.applicationFilePath(), {shape, QString::number(n)});
            if (!child.waitForFinished(30000)) {
                child.kill();
                child.waitForFinished();
                std::printf("%s %d over 30 s\n", qPrintable(shape), n);
                break;
            }
            if (child.exitStatus() != QProcess::NormalExit)
                std::printf("%s %d crashed\n", qPrintable(shape), n);
            else
                std::printf("%s", child.readAllStandardOutput().constData());
            std::fflush(stdout);
        }
    }
    return 0;
}
