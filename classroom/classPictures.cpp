// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "classroom/classPictures.h"

#include <QPainter>

#include <cmath>

QColor troubleColour(double share)
{
    share = qBound(0.0, share, 1.0);
    // Green to yellow over the first half, yellow to red over the second.
    if (share < 0.5) return QColor::fromRgbF(float(share * 2 * 0.9), 0.65f, 0.1f);
    return QColor::fromRgbF(0.9f, float(0.65 * (1 - share) * 2), 0.1f);
}

void paintStepChart(QPainter &painter, const QRectF &area,
                    const std::array<StepStats, StepCount> &stats)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const QRectF plot = area.adjusted(line * 2.2, line * 2.2, -line * 2.2, -line * 2.4);

    double maxAttempts = 3;
    for (const StepStats &s : stats)
        maxAttempts = qMax(maxAttempts, std::ceil(s.averageAttempts));

    // Legend.
    painter.setPen(Qt::NoPen);
    painter.setBrush(AttemptsColour);
    painter.drawRect(
        QRectF(area.left() + line * 2.2, area.top() + line * 0.3, line * 0.8, line * 0.8));
    painter.setBrush(HelpColour);
    const double second = area.left() + area.width() / 2;
    painter.drawRect(QRectF(second, area.top() + line * 0.3, line * 0.8, line * 0.8));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(area.left() + line * 3.2, area.top() + line),
                     QStringLiteral("средние попытки (левая шкала)"));
    painter.drawText(QPointF(second + line, area.top() + line),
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
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.1, plot.width(), line * 0.9),
                     Qt::AlignCenter, QStringLiteral("шаг урока"));
    painter.restore();
}

void paintPatternPicture(QPainter &painter, const QRectF &area, const PatternStats &stats)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();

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
    const QRectF drawing = area.adjusted(line, line, -line, -line * 4.6);
    const double cell = qMin(drawing.width() / qMax(1, maxCol - minCol),
                             drawing.height() / qMax(1, maxRow - minRow));
    const QPointF origin(drawing.center().x() - cell * (maxCol - minCol) / 2,
                         drawing.center().y() - cell * (maxRow - minRow) / 2);
    const auto at = [&](int col, int row) {
        return origin + QPointF((col - minCol) * cell, (row - minRow) * cell);
    };

    // The grid under the key, as on the board.
    painter.setPen(QPen(QColor(190, 225, 190), 0));
    for (int c = minCol; c <= maxCol; ++c)
        painter.drawLine(at(c, minRow), at(c, maxRow));
    for (int r = minRow; r <= maxRow; ++r)
        painter.drawLine(at(minCol, r), at(maxCol, r));

    const double checked = qMax(1, stats.checkedRuns);
    for (const KeyLineStats &k : stats.keyLines) {
        const double share = (k.missed + k.wrongKind) / checked;
        const bool fold = k.line.kind == pattern::LineKind::Fold;
        QPen pen(troubleColour(share), fold ? cell * 0.08 : cell * 0.16,
                 fold ? Qt::DashDotDotLine : Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(at(k.line.from.x(), k.line.from.y()), at(k.line.to.x(), k.line.to.y()));
    }

    // Legend: what the colours mean, then the scale.
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.bottom() - line * 4.3, area.width(), line * 2.2),
                     Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Цвет линии: доля учеников, пропустивших её или начертивших "
                                    "не тем типом (проверено развёрток: %1)")
                         .arg(stats.checkedRuns));
    const double top = area.bottom() - line * 2.0;
    const double width = area.width() * 0.4;
    const double left = area.left() + (area.width() - width) / 2;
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
