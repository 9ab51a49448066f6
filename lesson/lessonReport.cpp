// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/lessonReport.h"

#include "files/atomicFile.h"
#include "files/cleanedText.h"
#include "pattern/patternPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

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

ReportTotals reportTotals(const LessonReport &report)
{
    ReportTotals totals;
    for (const QString &line : report.resultLines) {
        // "Вопрос 3 : 4": the attempt with which the step was passed; "Пройден" has none.
        const QString result = line.section(QLatin1Char(':'), -1).trimmed();
        bool isNumber = false;
        const int attempt = result.toInt(&isNumber);
        if (isNumber && attempt > 1) totals.wrongAnswers += attempt - 1;
    }
    for (const bool help : report.helpUsed)
        totals.stepsWithHelp += help;
    return totals;
}

QStringList reportTotalLines(const LessonReport &report)
{
    const ReportTotals totals = reportTotals(report);
    return {QStringLiteral("Неверных ответов всего: %1").arg(totals.wrongAnswers),
            QStringLiteral("Шагов с подсказкой: %1").arg(totals.stepsWithHelp)};
}

QString fileNameSafeName(const QString &name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe = cleanedText(name);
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

QString reportDateLine(const LessonReport &report)
{
    const QString date = QStringLiteral("Дата: %1, время: %2")
                             .arg(report.madeAt.toString(QStringLiteral("dd.MM.yyyy")),
                                  report.madeAt.toString(QStringLiteral("HH:mm")));
    return report.tray.isEmpty() ? date : date + QStringLiteral("; ") + report.tray;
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

// The drawing with the check laid over it. Returns the size of one cell in millimetres:
// CellMillimetres, or less when lines beyond the grid make the picture wider.
double drawDrawing(QPainter &painter, const pattern::PatternCheck &check)
{
    const QRect nodes = pattern::shownNodes(check, GridCells);
    const int cells = std::max(nodes.width(), nodes.height()) - 1;
    const double cell = std::min(CellMillimetres, ReportDrawingSide / cells);
    pattern::PatternPictureStyle style;
    style.cell = units(cell);
    style.thick = units(ThickMillimetres);
    style.thin = units(ThinMillimetres);
    style.gridLine = units(GridMillimetres);
    style.gridColour = GridColour;
    pattern::paintCheckedPattern(painter, at(ReportGridOrigin.x(), ReportGridOrigin.y()), nodes,
                                 check, style, GridCells);
    return cell;
}

// Writes at most up to `bottom`; returns the height taken, 0 when it did not fit.
double writeTextAbove(QPainter &painter, const QFont &font, double x, double y, double width,
                      double bottom, const QString &text)
{
    painter.setFont(font);
    const QRectF box(at(x, y), QSizeF(units(width), units(A4Height)));
    const double height =
        painter.boundingRect(box, Qt::TextWordWrap, text).height() * 25.4 / Resolution;
    if (y + height > bottom) return 0;
    painter.drawText(box, Qt::TextWordWrap, text);
    return height;
}

// The check beside the drawing: verdict, score, checks made, the named errors and the
// colours of the overlay.
void writeCheck(QPainter &painter, const LessonReport &report, const pattern::PatternCheck &check)
{
    const double x = ReportCheckLeft;
    const double width = A4Width - ReportMargin - x;
    const double legendTop = ReportGridOrigin.y() + ReportDrawingSide - 4 * 5.0;
    double y = ReportGridOrigin.y();
    painter.setPen(Qt::black);
    y += writeText(painter, face("Liberation Sans", 12, true), x, y, width, check.verdict);
    y += 1.0;
    const QFont plain = face("Liberation Sans", 10, false);
    if (!check.empty)
        y += writeText(painter, plain, x, y, width,
                       QStringLiteral("Оценка: %1 из 100").arg(check.score));
    y += writeText(painter, plain, x, y, width,
                   QStringLiteral("Проверок на шаге 12: %1").arg(report.patternChecks));
    y += 2.0;
    const QFont small = face("Liberation Sans", 9, false);
    for (qsizetype i = 0; i < check.errors.size(); ++i) {
        const QString rest = QStringLiteral("… и ещё ошибок: %1").arg(check.errors.size() - i);
        const double restHeight = 5.0;
        const double used =
            writeTextAbove(painter, small, x, y, width,
                           i + 1 < check.errors.size() ? legendTop - restHeight : legendTop,
                           QStringLiteral("%1. %2").arg(i + 1).arg(check.errors[i].text));
        if (used == 0) {
            writeText(painter, small, x, y, width, rest);
            break;
        }
        y += used + 0.8;
    }
    // The colours of the check.
    double row = legendTop;
    for (pattern::StepMark mark : {pattern::StepMark::Right, pattern::StepMark::Missing,
                                   pattern::StepMark::Extra, pattern::StepMark::WrongKind}) {
        // Drawn as the drawing draws it: colour, band, strokes and rails.
        painter.save();
        pattern::paintMarkSample(painter, QRectF(at(x, row + 0.4), at(x + 15.0, row + 4.0)), mark,
                                 pattern::LineKind::Contour, units(ThickMillimetres),
                                 units(ThinMillimetres));
        painter.restore();
        painter.setPen(Qt::black);
        writeText(painter, small, x + 18.0, row, width - 18.0, pattern::markName(mark));
        row += 5.0;
    }
}

// The fold of the pattern, when the fold view gave it: a small picture and its line.
void drawFold(QPainter &painter, const LessonReport &report)
{
    if (report.foldPicture.isNull() && report.foldResult.isEmpty()) return;
    const double side = A4Height - ReportMargin - ReportFoldTop;
    double textLeft = ReportMargin;
    if (!report.foldPicture.isNull()) {
        const QSizeF size =
            QSizeF(report.foldPicture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(at(ReportMargin, ReportFoldTop),
                                 QSizeF(units(size.width()), units(size.height()))),
                          report.foldPicture);
        textLeft += size.width() + 5.0;
    }
    painter.setPen(Qt::black);
    writeText(painter, face("Liberation Sans", 10, false), textLeft, ReportFoldTop,
              A4Width - ReportMargin - textLeft, report.foldResult);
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
    y += 2.5;
    const QFont plain = face("Liberation Sans", 12, false);
    const QString printed = cleanedText(report.pupilName);
    const QString name = printed.isEmpty() ? QStringLiteral("—") : printed;
    y += writeText(painter, plain, ReportMargin, y, TextWidth,
                   QStringLiteral("Ученик: %1").arg(name));
    y += 1.0;
    y += writeText(painter, plain, ReportMargin, y, TextWidth, reportDateLine(report));

    y += 3.5;
    y += writeText(painter, face("Liberation Sans", 12, true), ReportMargin, y, TextWidth,
                   QStringLiteral("Попытки по шагам"));
    y += 1.5;
    // The lines as the results page shows them: bold monospaced, colons in one column.
    const QFont mono = face("Liberation Mono", 11, true);
    for (const QString &line : reportResultLines(report))
        y += writeText(painter, mono, ReportMargin + 5.0, y, TextWidth - 5.0, line);
    // The totals right below, and the key to the lines under them, all above the drawing.
    y += 0.8;
    const QFont totalsFont = face("Liberation Sans", 10.5, true);
    for (const QString &line : reportTotalLines(report))
        y += writeText(painter, totalsFont, ReportMargin + 5.0, y, TextWidth - 5.0, line);
    y += 0.6;
    writeText(painter, face("Liberation Sans", 9, false), ReportMargin + 5.0, y, TextWidth - 5.0,
              QStringLiteral("Число — попытка, с которой шаг пройден; «%1» — на шаге открыта "
                             "подсказка.")
                  .arg(HelpMark));

    // The drawing's heading and legend sit in the space above the grid, whatever the text
    // above took.
    const double headingTop = ReportGridOrigin.y() - 14.0;
    const pattern::PatternCheck &check = report.patternCheck;
    const bool trueSize =
        pattern::shownNodes(check, GridCells) == QRect(QPoint(0, 0), QPoint(GridCells, GridCells));
    writeText(painter, face("Liberation Sans", 12, true), ReportMargin, headingTop, TextWidth,
              trueSize
                  ? QStringLiteral("Развёртка, начерченная учеником (шаг 12): масштаб 1:1, "
                                   "клетка 5 мм")
                  : QStringLiteral("Развёртка ученика (шаг 12): уменьшена, есть линии за сеткой"));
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

    drawDrawing(painter, check);
    writeCheck(painter, report, check);
    drawFold(painter, report);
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
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    // Never written in place: a new file replaces the old one only when complete.
    const FileWrite written =
        writeFileAtomically(target.absolutePath(), target.fileName(), pdf, WriteTarget::ChosenPath);
    if (written.ok()) return {};
    QString why;
    switch (written.problem) {
    case WriteProblem::NoSpace:
    case WriteProblem::Failed:
        why = QStringLiteral("Файл не удалось записать до конца: возможно, диск заполнен. "
                             "Прежний файл с этим именем не тронут.");
        break;
    case WriteProblem::TargetRefused:
        why = QStringLiteral("Это имя занято папкой, каналом или устройством, а не файлом: "
                             "оно не тронуто.");
        break;
    default:
        why = QStringLiteral("Файл нельзя создать: папка недоступна для записи, её нет или "
                             "имя файла недопустимо.");
        break;
    }
    return QStringLiteral("Отчёт не сохранён в файл\n«%1».\n\n%2\n\nУрок не изменился: "
                          "можно сохранить отчёт ещё раз, например в другую папку.\n\n"
                          "Сообщение системы: %3")
        .arg(shown, why, written.reason());
}
