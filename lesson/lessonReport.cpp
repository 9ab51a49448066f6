// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/lessonReport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <sys/stat.h>

const QString LessonTopic = QStringLiteral("Чтение чертежей прямоугольных деталей из "
                                           "тонколистового металла. Изготовление развертки");
const QString HelpMark = QStringLiteral("(подсказка)");

QStringList reportResultLines(const LessonReport &report)
{
    QStringList lines;
    for (qsizetype i = 0; i < report.resultLines.size(); ++i) {
        const bool help = i < report.helpUsed.size() && report.helpUsed[i];
        lines << (help ? report.resultLines[i] + QLatin1Char(' ') + HelpMark
                       : report.resultLines[i]);
    }
    return lines;
}

QString printableName(const QString &name)
{
    // Read by whole characters, so that one beyond the first plane is kept or dropped whole.
    QList<char32_t> kept;
    for (const char32_t c : name.toUcs4()) {
        if (QChar::isSpace(c)) { // tab and new line too
            kept << U' ';
            continue;
        }
        // A lone surrogate arrives here as the replacement character.
        if (c == QChar::ReplacementCharacter) continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control: // escape, bell …
        case QChar::Other_Format:  // direction overrides that could disguise the name
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
            continue;
        default:
            break;
        }
        kept << c;
    }
    return QString::fromUcs4(kept.constData(), kept.size()).simplified();
}

QString fileNameSafeName(const QString &name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe = printableName(name);
    for (QChar &c : safe)
        if (refused.contains(c)) c = QLatin1Char('_');
    // Cut after MaxNameInFileName characters; a pair of surrogates is one character.
    qsizetype units = 0;
    for (qsizetype n = 0; n < MaxNameInFileName && units < safe.size(); ++n)
        units += safe[units].isHighSurrogate() ? 2 : 1;
    safe = safe.left(units).trimmed();
    // A name of dots alone is no name ("." and ".." name folders).
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size()) safe.clear();
    return safe;
}

QString proposedReportFileName(const QString &pupilName, const QDateTime &at)
{
    const QString name = fileNameSafeName(pupilName);
    const QString when = at.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    return name.isEmpty() ? QStringLiteral("Отчёт %1.pdf").arg(when)
                          : QStringLiteral("Отчёт %1 %2.pdf").arg(name, when);
}

namespace
{
// The page is laid out in millimetres; the writer's resolution turns them into its units.
constexpr int Resolution = 1200;
constexpr double A4Width = 210.0;
constexpr double A4Height = 297.0;
constexpr double TextWidth = A4Width - 2 * ReportMargin;

double units(double millimetres)
{
    return millimetres * Resolution / 25.4;
}

QPointF at(double x, double y)
{
    return {units(x), units(y)};
}

// Faces of the fonts-liberation package: Cyrillic, and free to embed.
QFont face(const char *family, double points, bool bold)
{
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(qstrcmp(family, "Liberation Mono") == 0 ? QFont::TypeWriter
                                                              : QFont::SansSerif);
    return font;
}

// Line widths on paper, after the usual drawing practice: the contour thick, fold lines
// and the grid thin.
constexpr double ThickMillimetres = 0.6;
constexpr double ThinMillimetres = 0.35;
constexpr double GridMillimetres = 0.1;
const QColor GridColour(140, 200, 140); // the board's green, light enough to print

QPen thickPen()
{
    QPen pen(Qt::black, units(ThickMillimetres), Qt::SolidLine, Qt::SquareCap);
    return pen;
}

// Dash-dot-dot: a long dash and two dots. The pattern counts in pen widths.
QPen thinDashPen()
{
    QPen pen(Qt::black, units(ThinMillimetres), Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({18, 4, 1.5, 4, 1.5, 4});
    return pen;
}

// Writes text from the top-left corner (x, y) in millimetres, wrapped to `width`; returns
// the height it took, in millimetres.
double writeText(QPainter &painter, const QFont &font, double x, double y, double width,
                 const QString &text)
{
    painter.setFont(font);
    const QRectF box(at(x, y), QSizeF(units(width), units(A4Height)));
    const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, text);
    painter.drawText(box, Qt::TextWordWrap, text);
    return used.height() * 25.4 / Resolution;
}

void drawLegendSample(QPainter &painter, const QPen &pen, double x, double y)
{
    painter.setPen(pen);
    painter.drawLine(at(x, y), at(x + 15.0, y));
}

void drawDrawing(QPainter &painter, const QList<TSegment> &drawing)
{
    const double left = ReportGridOrigin.x();
    const double top = ReportGridOrigin.y();
    const double gridSide = TFrame2::GridCells * CellMillimetres;

    painter.setPen(QPen(GridColour, units(GridMillimetres)));
    for (int k = 0; k <= TFrame2::GridCells; ++k) {
        const double offset = k * CellMillimetres;
        painter.drawLine(at(left, top + offset), at(left + gridSide, top + offset));
        painter.drawLine(at(left + offset, top), at(left + offset, top + gridSide));
    }

    // As on the board, lines may run right of and below the grid but not left of or above
    // it; the page's margins end them.
    painter.save();
    painter.setClipRect(QRectF(at(left, top), at(A4Width - ReportMargin, A4Height - ReportMargin)));
    for (const TSegment &s : drawing) {
        // A line of no length shows nothing on the board either.
        if (s.Col1 == s.Col2 && s.Row1 == s.Row2) continue;
        const QPointF from = at(left + s.Col1 * CellMillimetres, top + s.Row1 * CellMillimetres);
        const QPointF to = at(left + s.Col2 * CellMillimetres, top + s.Row2 * CellMillimetres);
        // As on the board, the gaps of a dash-dot-dot line show the paper, also over the
        // grid and over lines drawn before it.
        if (s.DashDotDot) {
            painter.setPen(QPen(Qt::white, units(ThinMillimetres), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(from, to);
        }
        painter.setPen(s.DashDotDot ? thinDashPen() : thickPen());
        painter.drawLine(from, to);
    }
    painter.restore();
}

void paintReport(QPainter &painter, const LessonReport &report)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);

    double y = 15.0;
    y += writeText(painter, face("Liberation Sans", 16, true), ReportMargin, y, TextWidth,
                   QStringLiteral("Отчёт об уроке черчения"));
    y += 1.0;
    y += writeText(painter, face("Liberation Sans", 11, false), ReportMargin, y, TextWidth,
                   QStringLiteral("Тема: «%1»").arg(LessonTopic));
    y += 4.0;
    const QFont plain = face("Liberation Sans", 12, false);
    const QString printed = printableName(report.pupilName);
    const QString name = printed.isEmpty() ? QStringLiteral("—") : printed;
    y += writeText(painter, plain, ReportMargin, y, TextWidth,
                   QStringLiteral("Ученик: %1").arg(name));
    y += 1.0;
    y += writeText(painter, plain, ReportMargin, y, TextWidth,
                   QStringLiteral("Дата: %1, время: %2")
                       .arg(report.madeAt.toString(QStringLiteral("dd.MM.yyyy")),
                            report.madeAt.toString(QStringLiteral("HH:mm"))));

    y += 5.0;
    y += writeText(painter, face("Liberation Sans", 12, true), ReportMargin, y, TextWidth,
                   QStringLiteral("Попытки по шагам"));
    y += 1.5;
    // The lines as the results page shows them: bold monospaced, colons in one column.
    const QFont mono = face("Liberation Mono", 11, true);
    for (const QString &line : reportResultLines(report))
        y += writeText(painter, mono, ReportMargin + 5.0, y, TextWidth - 5.0, line);
    y += 1.0;
    writeText(painter, face("Liberation Sans", 9, false), ReportMargin + 5.0, y, TextWidth - 5.0,
              QStringLiteral("Число — попытка, с которой шаг пройден; «%1» — на шаге открыта "
                             "подсказка.")
                  .arg(HelpMark));

    // The drawing's heading and legend sit in the space above the grid, whatever the text
    // above took.
    const double headingTop = ReportGridOrigin.y() - 14.0;
    writeText(painter, face("Liberation Sans", 12, true), ReportMargin, headingTop, TextWidth,
              QStringLiteral("Развёртка, начерченная учеником (шаг 12): масштаб 1:1, "
                             "клетка 5 мм"));
    const double legendTop = ReportGridOrigin.y() - 7.0;
    const QFont small = face("Liberation Sans", 10, false);
    drawLegendSample(painter, thickPen(), ReportMargin, legendTop + 2.2);
    painter.setPen(Qt::black);
    writeText(painter, small, ReportMargin + 18.0, legendTop, 50.0,
              QStringLiteral("контур (толстая)"));
    drawLegendSample(painter, thinDashPen(), ReportMargin + 65.0, legendTop + 2.2);
    painter.setPen(Qt::black);
    writeText(painter, small, ReportMargin + 83.0, legendTop, 80.0,
              QStringLiteral("линия сгиба (штрихпунктирная)"));

    drawDrawing(painter, report.drawing);
}
} // namespace

QByteArray lessonReportPdf(const LessonReport &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Отчёт об уроке черчения"));
        writer.setCreator(QStringLiteral("Tarvelo"));
        QPainter painter(&writer);
        paintReport(painter, report);
    }
    return bytes;
}

QString saveReportFile(const QByteArray &pdf, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const auto failure = [&shown](const QString &why, const QString &system) {
        return QStringLiteral("Отчёт не сохранён в файл\n«%1».\n\n%2\n\nУрок не изменился: "
                              "можно сохранить отчёт ещё раз, например в другую папку.\n\n"
                              "Сообщение системы: %3")
            .arg(shown, why, system);
    };

    // Never written in place: the temporary file replaces the old one only when complete.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("Файл нельзя создать: папка недоступна для записи, "
                                      "её нет или имя файла недопустимо."),
                       file.errorString());
    // A full disk shows when the data reach the disk, at the write or at the commit.
    const QString notWritten =
        QStringLiteral("Файл не удалось записать до конца: возможно, "
                       "диск заполнен. Прежний файл с этим именем не тронут.");
    // A report written over an older one keeps the older one's permissions (read-only
    // stays read-only); the owner stays who saves.
    struct stat previous;
    if (::stat(QFile::encodeName(path).constData(), &previous) == 0 && S_ISREG(previous.st_mode))
        ::fchmod(file.handle(), previous.st_mode & 0777);
    if (file.write(pdf) != pdf.size()) {
        const QString system = file.errorString();
        file.cancelWriting();
        return failure(notWritten, system);
    }
    if (!file.commit())
        return failure(file.error() == QFileDevice::RenameError
                           ? QStringLiteral("Готовый файл не удалось поставить на место: "
                                            "возможно, это имя занято папкой. Прежний файл с "
                                            "этим именем не тронут.")
                           : notWritten,
                       file.errorString());
    return {};
}
