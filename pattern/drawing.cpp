// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/drawing.h"

#include <QString>

#include <algorithm>
#include <cstdlib>

namespace pattern
{

namespace
{

constexpr int Span = 2 * NodeReach + 1;

bool isBefore(QPoint p, QPoint q)
{
    return p.y() < q.y() || (p.y() == q.y() && p.x() < q.x());
}

bool withinReach(QPoint p)
{
    return std::abs(p.x()) <= NodeReach && std::abs(p.y()) <= NodeReach;
}

// A step packed into one number whose order is the canonical order of steps; the two
// lowest bits carry the kinds drawn on it (1 contour, 2 fold).
quint32 packed(QPoint anchor, StepDirection direction, quint32 kinds)
{
    const quint32 node = quint32(anchor.y() + NodeReach) * Span + quint32(anchor.x() + NodeReach);
    return ((node * 4 + quint32(direction)) << 2) | kinds;
}

Line canonicalLine(const Line &line)
{
    if (isBefore(line.to, line.from)) return {line.to, line.from, line.kind};
    return line;
}

} // namespace

Step stepAt(QPoint anchor, StepDirection direction, LineKind kind)
{
    switch (direction) {
    case StepDirection::Across:
        return {anchor, anchor + QPoint(1, 0), kind};
    case StepDirection::Down:
        return {anchor, anchor + QPoint(0, 1), kind};
    case StepDirection::DownRight:
        return {anchor, anchor + QPoint(1, 1), kind};
    case StepDirection::DownLeft:
        break;
    }
    return {anchor + QPoint(1, 0), anchor + QPoint(0, 1), kind};
}

Drawing normalise(const QList<Line> &lines)
{
    Drawing drawing;
    drawing.inputLines = int(lines.size());
    std::vector<quint32> keys;
    keys.reserve(lines.size() * 4);
    for (const Line &line : lines) {
        const QPoint d = line.to - line.from;
        if (d.isNull()) {
            ++drawing.zeroLength;
            continue;
        }
        if (!withinReach(line.from) || !withinReach(line.to)) {
            drawing.faraway.append(line);
            continue;
        }
        const int n = std::max(std::abs(d.x()), std::abs(d.y()));
        if ((d.x() != 0 && d.y() != 0 && std::abs(d.x()) != std::abs(d.y()))) {
            const Line c = canonicalLine(line);
            if (!drawing.oblique.contains(c)) drawing.oblique.append(c);
            continue;
        }
        // Walk from the upper end, so every step comes out with its ends in canonical order.
        const Line c = canonicalLine(line);
        const QPoint unit = (c.to - c.from) / n;
        const StepDirection direction = unit.y() == 0   ? StepDirection::Across
                                        : unit.x() == 0 ? StepDirection::Down
                                        : unit.x() > 0  ? StepDirection::DownRight
                                                        : StepDirection::DownLeft;
        const QPoint anchorShift = direction == StepDirection::DownLeft ? QPoint(-1, 0) : QPoint();
        const quint32 kinds = line.kind == LineKind::Fold ? 2u : 1u;
        QPoint node = c.from;
        for (int i = 0; i < n; ++i, node += unit)
            keys.push_back(packed(node + anchorShift, direction, kinds));
    }
    std::sort(keys.begin(), keys.end());
    drawing.steps.reserve(qsizetype(keys.size()));
    for (size_t i = 0; i < keys.size();) {
        const quint32 step = keys[i] >> 2;
        quint32 kinds = 0;
        for (; i < keys.size() && keys[i] >> 2 == step; ++i)
            kinds |= keys[i] & 3u;
        const auto direction = StepDirection(step & 3u);
        const quint32 node = step >> 2;
        const QPoint anchor(int(node % Span) - NodeReach, int(node / Span) - NodeReach);
        const LineKind kind = (kinds & 1u) ? LineKind::Contour : LineKind::Fold;
        drawing.steps.append(stepAt(anchor, direction, kind));
        if (kinds == 3u) drawing.conflicts.append(drawing.steps.constLast());
    }
    return drawing;
}

QList<Line> linesFromBytes(QByteArrayView bytes)
{
    constexpr qsizetype LineBytes = 9;
    QList<Line> lines;
    lines.reserve(bytes.size() / LineBytes);
    const auto word = [&](qsizetype at) {
        return int(qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8));
    };
    for (qsizetype at = 0; at + LineBytes <= bytes.size(); at += LineBytes) {
        const LineKind kind = (quint8(bytes[at + 8]) & 1u) ? LineKind::Fold : LineKind::Contour;
        lines.append({QPoint(word(at), word(at + 2)), QPoint(word(at + 4), word(at + 6)), kind});
    }
    return lines;
}

QString normalisedFault(const Drawing &drawing)
{
    for (qsizetype i = 0; i < drawing.steps.size(); ++i) {
        const Step &s = drawing.steps[i];
        const QPoint d = s.b - s.a;
        if (!isBefore(s.a, s.b) || std::abs(d.x()) > 1 || std::abs(d.y()) > 1)
            return QStringLiteral("step %1 is not a unit step in canonical order").arg(i);
        if (!withinReach(s.a) || !withinReach(s.b))
            return QStringLiteral("step %1 lies beyond reach").arg(i);
        if (i > 0) {
            const Step &p = drawing.steps[i - 1];
            if (packed(p.anchor(), p.direction(), 0) >= packed(s.anchor(), s.direction(), 0))
                return QStringLiteral("steps %1 and %2 are unsorted or equal").arg(i - 1).arg(i);
        }
    }
    for (const Step &c : drawing.conflicts) {
        if (c.kind != LineKind::Contour || !drawing.steps.contains(c))
            return QStringLiteral("a conflict is not a contour step of the drawing");
    }
    for (const Line &line : drawing.oblique) {
        const QPoint d = line.to - line.from;
        if (d.x() == 0 || d.y() == 0 || std::abs(d.x()) == std::abs(d.y()))
            return QStringLiteral("an oblique line runs in a grid direction");
    }
    return {};
}

} // namespace pattern
