// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classPdf.h"

#include "classroom/classAnswers.h"
#include "pattern/trayVariant.h"
#include "pattern/variantCheck.h"

#include "classroom/classPictures.h"
#include "classroom/classSummary.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

// Builds the class's table rows as plain texts and lays the whole class out as a landscape A4 PDF
// in memory. classPdf takes the figures of its first page from the summary functions, then prints
// one row per run on the pages after it, asking classTableHeadings and classTableCells for the
// texts. Headings, cells and the column shares in classPdf are parallel lists: a column added to
// one needs its counterpart at the same place in the others. hasVariants settles whether the
// variant column is there, and that one answer must go to all three.
QStringList classTableHeadings(bool variants)
{
    QStringList headings{QStringLiteral("Ученик"),
                         QStringLiteral("Шаг"),
                         QStringLiteral("Попытки (шаги 1–6, 8–10)"),
                         QStringLiteral("Подсказка на шагах"),
                         QStringLiteral("Развёртка"),
                         QStringLiteral("Время"),
                         QStringLiteral("Оценка"),
                         QStringLiteral("Состояние")};
    if (variants) headings.insert(VariantColumn, QStringLiteral("Вариант"));
    return headings;
}

QStringList classTableCells(const ClassRun &run, const QDateTime &now, bool variants)
{
    const RunRow row = runRow(run, now);
    // Without a login the name stands alone, with no empty brackets. Both texts go into one arg()
    // call, so a "%2" typed in a name stays as it is instead of being filled with the login.
    const QString pupil =
        row.login.isEmpty() ? row.pupil : QStringLiteral("%1 (%2)").arg(row.pupil, row.login);
    QStringList cells{pupil,
                      row.stepText,
                      row.attemptsText,
                      row.helpText,
                      row.patternText,
                      durationText(row.seconds),
                      QString::number(row.mark),
                      row.stateText};
    // Inserted at the same index as the heading: 5, between the pattern's score at 4 and the time,
    // which moves to 6.
    if (variants) cells.insert(VariantColumn, row.variantText);
    return cells;
}

// The title owns up to what the figures leave out: variant 2 with 3 drawings of other variants
// gives "(вариант 2; развёрток других вариантов: 3)", with none of them "(вариант 2)". The bare
// title is kept for DrawingVariant with nothing left out.
QString patternPictureTitle(const PatternStats &stats)
{
    const QString title = QStringLiteral("Развёртка: где ошибались");
    if (stats.variant == pattern::DrawingVariant && stats.otherVariantRuns == 0) return title;
    if (stats.otherVariantRuns == 0)
        return QStringLiteral("%1 (вариант %2)").arg(title).arg(stats.variant);
    return QStringLiteral("%1 (вариант %2; развёрток других вариантов: %3)")
        .arg(title)
        .arg(stats.variant)
        .arg(stats.otherVariantRuns);
}

bool hasVariants(const QList<ClassRun> &runs)
{
    return std::any_of(runs.begin(), runs.end(), [](const ClassRun &run) {
        // A run of the tray's own drawing counts too when its verdict begins with
        // VerdictOtherVariant. With no runs the answer is false and the table keeps its eight
        // columns.
        return run.record.variant != pattern::DrawingVariant ||
               (run.record.pattern &&
                run.record.pattern->verdict.startsWith(pattern::VerdictOtherVariant));
    });
}

QByteArray classPdf(const ClassSnapshot &snapshot, const QString &folderShown, const QDateTime &now)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Set before the sizes are read, because width() and height() count pixels at this resolution
    // inside the margins: 273 by 186 mm at 150 dpi is about 1612 by 1098.
    writer.setResolution(150);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Сводка по классу"));
    writer.setCreator(QStringLiteral("Tarvelo"));
    QPainter painter(&writer);
    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));

    QFont plain(QStringLiteral("Liberation Sans"));
    plain.setPointSizeF(9);
    QFont bold = plain;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(15);

    painter.setFont(title);
    // drawText at a point puts the baseline there, so with y at 0 the title would stand above the
    // printable area.
    double y = QFontMetricsF(title).height();
    painter.drawText(QPointF(0, y), QStringLiteral("Сводка по классу"));
    painter.setFont(plain);
    const double line = QFontMetricsF(plain).height() * 1.35;
    y += line;
    painter.drawText(QPointF(0, y),
                     QStringLiteral("Папка: %1    На %2    Уроков: %3")
                         .arg(folderShown, now.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                         .arg(snapshot.runs.size()));
    y += line * 1.5;

    // First what the class got wrong: the chart and the hardest steps with their commonest
    // wrong answers on the left, the pattern with its numbers and the lines most missed on
    // the right.
    const double half = page.width() / 2;
    painter.setFont(bold);
    painter.drawText(QRectF(0, y, half, line), Qt::AlignLeft, QStringLiteral("Трудные шаги"));
    // Computed once for the title, the picture and the list of missed lines, so that the three
    // speak of the same drawings.
    const PatternStats patternFigures = patternStats(snapshot.runs);
    painter.drawText(QRectF(half, y, half, line), Qt::AlignLeft,
                     patternPictureTitle(patternFigures));
    y += line * 1.2;
    painter.setFont(plain);
    const double chartHeight = page.height() * 0.42;
    paintStepChart(painter, QRectF(0, y, half - line, chartHeight), stepStats(snapshot.runs));
    const QStringList missed = mostMissedLines(patternFigures, 6);
    double missedHeight = 0;
    if (!missed.isEmpty()) {
        painter.setFont(plain);
        // Measured before the picture is painted, since the picture gets the height that is left.
        // The width and the 0.15 gap must match those drawLines uses, or the last lines would run
        // past the foot and be dropped.
        for (const QString &text : QStringList{QStringLiteral("Чаще всего ошибались:")} + missed)
            missedHeight += painter
                                .boundingRect(QRectF(0, 0, half - line, page.height()),
                                              Qt::AlignLeft | Qt::TextWordWrap, text)
                                .height() +
                            line * 0.15;
    }
    paintPatternPicture(painter,
                        QRectF(half + line, y, half - line, page.height() - y - missedHeight),
                        patternFigures);
    // Texts in a column, each wrapped to its width; nothing past the page's foot.
    const auto drawLines = [&](const QStringList &lines, double left, double width, double top,
                               const QFont &font) {
        painter.setFont(font);
        for (const QString &text : lines) {
            const QRectF room(left, top, width, page.height() - top);
            const QRectF needed =
                painter.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
            // A text that does not fit whole ends the column, so nothing is cut in half and no
            // later, shorter text of the list slips into its place.
            if (needed.bottom() > page.height()) break;
            painter.drawText(room, Qt::AlignLeft | Qt::TextWordWrap, text);
            top = needed.bottom() + line * 0.15;
        }
        // Where the next text goes, which lets the caller stack several calls in different fonts.
        return top;
    };
    if (!missed.isEmpty())
        drawLines(QStringList{QStringLiteral("Чаще всего ошибались:")} + missed, half + line,
                  half - line, page.height() - missedHeight, plain);
    double textTop = y + chartHeight + line * 0.5;
    const QList<int> hardest = hardestSteps(snapshot.runs, 3);
    if (hardest.isEmpty())
        textTop = drawLines({QStringLiteral("Неверных ответов пока нет.")}, 0, half - line, textTop,
                            plain);
    for (const int step : hardest) {
        const StepAnswers answers = stepAnswers(snapshot.runs, step);
        textTop = drawLines({QStringLiteral("Шаг %1: дошли %2, ошибались %3")
                                 .arg(step)
                                 .arg(answers.reached)
                                 .arg(answers.wrongPupils)},
                            0, half - line, textTop, bold);
        QStringList lines = stepAnswerLines(answers, 3, 5);
        // parseRecord leaves the answer texts of schema 1 records empty, so a step can have wrong
        // pupils and nothing to quote.
        if (lines.isEmpty()) lines << QStringLiteral("тексты ответов не записаны");
        // Indented by one line and narrowed by two, so the right edge stays at half - line, as for
        // the step's heading.
        textTop = drawLines(lines, line, half - line * 2, textTop, plain);
    }

    writer.newPage();
    y = 0;
    // Column widths in shares of the page.
    const bool variants = hasVariants(snapshot.runs);
    // Either set of shares adds up to 1, so the last column ends at the page's right edge.
    QList<double> shares = {0.2, 0.05, 0.19, 0.12, 0.07, 0.06, 0.06, 0.25};
    if (variants) {
        shares = {0.18, 0.05, 0.17, 0.1, 0.06, 0.12, 0.06, 0.05, 0.21};
        Q_ASSERT(shares.size() == classTableHeadings(true).size());
    }
    // Draws at the shared y and moves it down a row. Takes at most as many cells as there are
    // shares, since shares are looked up by the cell's index.
    const auto drawRow = [&](const QStringList &cells, const QFont &font, bool shaded) {
        painter.setFont(font);
        if (shaded) painter.fillRect(QRectF(0, y, page.width(), line), QColor(235, 240, 250));
        double x = 0;
        for (int c = 0; c < cells.size(); ++c) {
            const double w = page.width() * shares[c];
            const QString text =
                QFontMetricsF(font).elidedText(cells[c], Qt::ElideRight, w - line * 0.3);
            painter.drawText(QRectF(x + line * 0.15, y, w - line * 0.3, line),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            x += w;
        }
        y += line;
    };
    drawRow(classTableHeadings(variants), bold, false);
    int n = 0;
    for (const ClassRun &run : snapshot.runs) {
        // Checked before the row is drawn; a row that ends exactly at the foot still fits. The
        // headings are repeated on each new page.
        if (y + line > page.height()) {
            writer.newPage();
            y = 0;
            drawRow(classTableHeadings(variants), bold, false);
        }
        // n counts runs and not rows of the page, so the shading of every second run carries on
        // across a page break.
        drawRow(classTableCells(run, now, variants), plain, n++ % 2 == 1);
    }
    if (!snapshot.notes.isEmpty() && y + line * 2 <= page.height()) {
        y += line * 0.5;
        painter.setFont(plain);
        painter.drawText(QPointF(0, y + line * 0.7),
                         QStringLiteral("Пропущено файлов: %1 (подробно — в окне сводки).")
                             .arg(snapshot.notes.size()));
    }

    // Ending the painter completes the PDF. The locals are destroyed only after the return value
    // is made, so without this call the returned bytes could lack the document's end.
    painter.end();
    return bytes;
}
