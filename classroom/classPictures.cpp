// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classPictures.h"

#include "classroom/classAnswers.h"

#include <QPainter>

#include <cmath>

// Paints the chart of the steps and the picture of the pattern's key, with all spacing taken from
// the height of the font already set on the painter, so the caller sets the font first.
// stepChartPlot fixes the plot's rectangle for both the painting and stepChartStepAt, which is how
// a point is matched to the step drawn there. troubleColour colours the key's lines and the
// legend's scale alike, so the two agree. Both painting functions give the painter back in the
// state they found it.
QColor troubleColour(double share)
{
    share = qBound(0.0, share, 1.0);
    // Darker as more missed it, each step of the share a step of lightness, so that the scale
    // reads in order without telling hues apart; the lightest still 3:1 on the white paper.
    // Green-grey, through orange, to dark red: the hue chosen, then brought to the lightness
    // of its share.
    static const QColor stops[] = {QColor(80, 160, 120), QColor(190, 90, 0), QColor(120, 0, 25)};
    const double at = share * 2;
    // at runs from 0 to 2 over two segments: share 0.75 gives 1.5, segment 1, halfway from orange
    // to dark red. At share 1 the limit keeps i at 1 with t at 1; otherwise stops would be read
    // past its end.
    const int i = qMin(1, int(at));
    const double t = at - i;
    // The sRGB curve to linear light and, in gamma, back again. Luminance is a weighted sum of
    // linear values only, so it cannot be taken from the blended colour directly.
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto gamma = [](double v) {
        v = qBound(0.0, v, 1.0);
        return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    };
    double rgb[3];
    const double from[3] = {stops[i].redF(), stops[i].greenF(), stops[i].blueF()};
    const double to[3] = {stops[i + 1].redF(), stops[i + 1].greenF(), stops[i + 1].blueF()};
    for (int k = 0; k < 3; ++k)
        rgb[k] = linear(from[k] + (to[k] - from[k]) * t);
    const double luminance = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    // From 0.28 (3.2:1 on white) down to 0.04.
    const double wanted = 0.28 - 0.24 * share;
    // One factor for all three linear channels changes the lightness and keeps their proportions,
    // hence the hue. The orange stop has luminance of about 0.18 where 0.16 is wanted, so it is
    // multiplied by about 0.88. Black would divide by zero and is left as it is.
    const double k = luminance > 0 ? wanted / luminance : 1;
    return QColor::fromRgbF(float(gamma(rgb[0] * k)), float(gamma(rgb[1] * k)),
                            float(gamma(rgb[2] * k)));
}

QRectF stepChartPlot(const QRectF &area, double line)
{
    // Room around the plot in text lines: the left scale and the row names, the legend in up to
    // two rows above, the per cent scale on the right, and below three rows of numbers, the last
    // of which ends 3.0 lines under the plot.
    return area.adjusted(line * 3.6, line * 3.1, -line * 2.2, -line * 3.2);
}

// `line` must be the font height the chart was painted with, or the slots will not match. The
// height is tested against the whole area, so the numbers under a bar and the legend above it
// belong to its step too.
int stepChartStepAt(const QRectF &area, double line, QPointF at)
{
    const QRectF plot = stepChartPlot(area, line);
    // The right edge is excluded, as it would count as a step after the last. A plot without width
    // ends here as well, before the division below.
    if (at.x() < plot.left() || at.x() >= plot.right() || at.y() < area.top() ||
        at.y() > area.bottom())
        return 0;
    // With 12 steps on a plot 240 wide a slot is 20, so a point 45 in gives int(2.25) + 1, step 3.
    // The bounds catch rounding at the edges.
    return qBound(1, int((at.x() - plot.left()) / (plot.width() / StepCount)) + 1, StepCount);
}

void paintStepChart(QPainter &painter, const QRectF &area,
                    const std::array<StepStats, StepCount> &stats)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const QRectF plot = stepChartPlot(area, line);

    // The left scale reaches at least 3, so it is never zero and small averages do not fill the
    // plot; a highest average of 3.4 makes it 4. Being whole, it also serves as the number of grid
    // intervals.
    double maxAttempts = 3;
    for (const StepStats &s : stats)
        maxAttempts = qMax(maxAttempts, std::ceil(s.averageAttempts));

    // Legend.
    painter.setPen(Qt::NoPen);
    painter.setBrush(AttemptsColour);
    painter.drawRect(
        QRectF(area.left() + line * 2.2, area.top() + line * 0.3, line * 0.8, line * 0.8));
    // This brush stays set for the second box, which is drawn once its place is known.
    painter.setBrush(HelpColour);
    // The two entries side by side where they fit, else one under the other.
    const QString attemptsEntry = QStringLiteral("средние попытки (левая шкала)");
    const bool sideBySide =
        metrics.horizontalAdvance(attemptsEntry) + line * 4.5 < area.width() / 2;
    const double second = sideBySide ? area.left() + area.width() / 2 : area.left() + line * 2.2;
    const double secondTop = sideBySide ? 0 : line * 1.1;
    painter.drawRect(QRectF(second, area.top() + secondTop + line * 0.3, line * 0.8, line * 0.8));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(area.left() + line * 3.2, area.top() + line), attemptsEntry);
    painter.drawText(QPointF(second + line, area.top() + secondTop + line),
                     QStringLiteral("открыли подсказку, % (правая шкала)"));

    // Axes and grid: attempts on the left, per cent on the right.
    painter.setPen(QPen(QColor(200, 200, 200), 0));
    const int ticks = int(maxAttempts);
    for (int t = 0; t <= ticks; ++t) {
        const double y = plot.bottom() - plot.height() * t / ticks;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(Qt::black);
    for (int t = 0; t <= ticks; ++t) {
        const double y = plot.bottom() - plot.height() * t / ticks;
        painter.drawText(QRectF(area.left(), y - line / 2, line * 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
    }
    // Placed by per cent and not on the grid, which follows the attempts: with a scale of 3 the 50
    // stands between two grid lines.
    for (int p = 0; p <= 100; p += 50) {
        const double y = plot.bottom() - plot.height() * p / 100;
        painter.drawText(QRectF(plot.right() + line * 0.2, y - line / 2, line * 2, line),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(p));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    const double slot = plot.width() / StepCount;
    const double bar = slot * 0.36;
    for (int i = 0; i < StepCount; ++i) {
        const StepStats &s = stats[size_t(i)];
        // A tenth of the slot is left free before the pair; two bars of 0.36 then end at 0.82,
        // which keeps neighbouring steps apart.
        const double x = plot.left() + slot * i + slot * 0.1;
        const double attemptsHeight = plot.height() * s.averageAttempts / maxAttempts;
        const double helpHeight = plot.height() * s.helpShare;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AttemptsColour);
        painter.drawRect(QRectF(x, plot.bottom() - attemptsHeight, bar, attemptsHeight));
        painter.setBrush(HelpColour);
        painter.drawRect(QRectF(x + bar, plot.bottom() - helpHeight, bar, helpHeight));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + line * 0.2, slot, line),
                         Qt::AlignCenter, QString::number(i + 1));
    }
    // Under each step: the runs that reached it and those on it now, in a smaller face where
    // the numbers are wider than their slots.
    const QColor soft(90, 90, 90);
    // A second save, so that the smaller face holds for the numbers alone and the row names below
    // get the full size back.
    painter.save();
    int widest = 0;
    for (const StepStats &s : stats)
        widest = qMax(widest, s.pupils);
    // The widest count decides for all steps, so the row keeps one size.
    const double needed = metrics.horizontalAdvance(QString::number(widest)) + line * 0.25;
    if (needed > slot) {
        QFont smaller = painter.font();
        // Shrunk in proportion: 10 pt with 30 needed and a slot of 24 becomes 8 pt, but never
        // below 4.
        smaller.setPointSizeF(qMax(4.0, smaller.pointSizeF() * slot / needed));
        painter.setFont(smaller);
    }
    for (int i = 0; i < StepCount; ++i) {
        const StepStats &s = stats[size_t(i)];
        painter.setPen(soft);
        painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + line * 1.1, slot, line),
                         Qt::AlignCenter, QString::number(s.pupils));
        painter.setPen(s.onStep > 0 ? QColor(Qt::black) : soft);
        painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + line * 2.0, slot, line),
                         Qt::AlignCenter,
                         s.onStep > 0 ? QString::number(s.onStep) : QStringLiteral("·"));
    }
    painter.restore();
    painter.setPen(Qt::black);
    // The row names end just left of the plot. Their offsets of 0.2, 1.1 and 2.0 lines repeat
    // those of the number rows and must change with them.
    painter.drawText(
        QRectF(area.left(), plot.bottom() + line * 0.2, plot.left() - area.left() - 2, line),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("шаг"));
    painter.drawText(
        QRectF(area.left(), plot.bottom() + line * 1.1, plot.left() - area.left() - 2, line),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("дошли"));
    painter.drawText(
        QRectF(area.left(), plot.bottom() + line * 2.0, plot.left() - area.left() - 2, line),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("сейчас"));
    painter.restore();
}

void paintPatternPicture(QPainter &painter, const QRectF &area, const PatternStats &stats)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();

    // Without key lines the extents below would keep their INT_MAX and INT_MIN starting values, so
    // a message takes the picture's place. This early way out needs its own restore().
    if (stats.keyLines.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Проверенных развёрток пока нет."));
        painter.restore();
        return;
    }

    int minCol = INT_MAX, minRow = INT_MAX, maxCol = INT_MIN, maxRow = INT_MIN;
    for (const KeyLineStats &k : stats.keyLines) {
        minCol = qMin(minCol, qMin(k.line.from.x(), k.line.to.x()));
        maxCol = qMax(maxCol, qMax(k.line.from.x(), k.line.to.x()));
        minRow = qMin(minRow, qMin(k.line.from.y(), k.line.to.y()));
        maxRow = qMax(maxRow, qMax(k.line.from.y(), k.line.to.y()));
    }
    // The legend's text takes the lines it needs at this width; the key gets the rest.
    const QString legend =
        QStringLiteral("Число у линии, её цвет и толщина: доля учеников, пропустивших её или "
                       "начертивших не тем типом; темнее и толще — чаще (проверено развёрток: %1)")
            .arg(stats.checkedRuns);
    const double legendHeight = painter
                                    .boundingRect(QRectF(0, 0, area.width(), area.height()),
                                                  Qt::AlignCenter | Qt::TextWordWrap, legend)
                                    .height();
    // The 2.6 lines at the foot hold the scale and its gaps: the legend's text ends 2.2 lines
    // above the bottom, which leaves 0.4 between it and the key.
    const QRectF drawing = area.adjusted(line, line, -line, -(legendHeight + line * 2.6));
    // One size for both directions keeps the cells square: a key of 10 by 5 cells in 500 by 400
    // gets min(50, 80) = 50 and is centred in the height left over. qMax(1, ...) avoids dividing
    // by zero when the key lies in a single column or row.
    const double cell = qMin(drawing.width() / qMax(1, maxCol - minCol),
                             drawing.height() / qMax(1, maxRow - minRow));
    const QPointF origin(drawing.center().x() - cell * (maxCol - minCol) / 2,
                         drawing.center().y() - cell * (maxRow - minRow) / 2);
    // From the board's column and row to the painter's coordinates, with the key's own top left
    // corner at origin.
    const auto at = [&](int col, int row) {
        return origin + QPointF((col - minCol) * cell, (row - minRow) * cell);
    };

    // The grid under the key, as on the board.
    painter.setPen(QPen(QColor(190, 225, 190), 0));
    for (int c = minCol; c <= maxCol; ++c)
        painter.drawLine(at(c, minRow), at(c, maxRow));
    for (int r = minRow; r <= maxRow; ++r)
        painter.drawLine(at(minCol, r), at(maxCol, r));

    for (const KeyLineStats &k : stats.keyLines) {
        const double share = troubleShare(k, stats.checkedRuns);
        const bool fold = k.line.kind == pattern::LineKind::Fold;
        // Wider as more missed it, too.
        QPen pen(troubleColour(share), (fold ? cell * 0.08 : cell * 0.16) * (1 + share),
                 fold ? Qt::DashDotDotLine : Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(at(k.line.from.x(), k.line.from.y()), at(k.line.to.x(), k.line.to.y()));
    }
    // Each line that was got wrong carries its share, so the picture reads without colour.
    QFont small = painter.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    const QFontMetricsF smallMetrics(small);
    // A pass of its own after all the lines, as otherwise a line drawn later would run through an
    // earlier label.
    for (const KeyLineStats &k : troubledLines(stats)) {
        const QString text =
            QStringLiteral("%1%").arg(std::lround(100 * troubleShare(k, stats.checkedRuns)));
        const QPointF middle =
            (at(k.line.from.x(), k.line.from.y()) + at(k.line.to.x(), k.line.to.y())) / 2;
        QRectF box(0, 0, smallMetrics.horizontalAdvance(text) + 4, smallMetrics.height());
        box.moveCenter(middle);
        // Nearly opaque white under the figures, so they can be read on a dark line.
        painter.fillRect(box, QColor(255, 255, 255, 230));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    // Brings back the full-size font, in which the legend's height was measured.
    painter.restore();
    painter.save();

    // Legend: what the colours mean, then the scale.
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left(), area.bottom() - line * 2.2 - legendHeight, area.width(), legendHeight),
        Qt::AlignCenter | Qt::TextWordWrap, legend);
    const double top = area.bottom() - line * 2.0;
    const double width = area.width() * 0.4;
    const double left = area.left() + (area.width() - width) / 2;
    // Dividing by 19 makes the first of the 20 patches exactly share 0 and the last exactly 1. The
    // extra half unit of width overlaps the next patch and hides the seams.
    for (int i = 0; i < 20; ++i)
        painter.fillRect(QRectF(left + width * i / 20, top, width / 20 + 0.5, line * 0.7),
                         troubleColour(i / 19.0));
    painter.drawText(QRectF(area.left(), top - line * 0.15, left - area.left() - line * 0.3, line),
                     Qt::AlignRight, QStringLiteral("никто"));
    painter.drawText(
        QRectF(left + width + line * 0.3, top - line * 0.15, area.right() - left - width, line),
        Qt::AlignLeft, QStringLiteral("все"));
    painter.restore();
}
