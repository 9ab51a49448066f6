// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternPicture.h"

#include <QPainter>

#include <algorithm>

namespace pattern
{

const QColor &markColour(StepMark mark)
{
    static const QColor right(0, 0, 0), missing(255, 0, 0), extra(255, 140, 0), wrong(0, 0, 255);
    switch (mark) {
    case StepMark::Right:
        return right;
    case StepMark::Missing:
        return missing;
    case StepMark::Extra:
        return extra;
    case StepMark::WrongKind:
        break;
    }
    return wrong;
}

QString markName(StepMark mark)
{
    switch (mark) {
    case StepMark::Right:
        return QStringLiteral("верно");
    case StepMark::Missing:
        return QStringLiteral("не хватает");
    case StepMark::Extra:
        return QStringLiteral("лишняя");
    case StepMark::WrongKind:
        break;
    }
    return QStringLiteral("не тот тип линии");
}

QList<MarkedRun> markedRuns(const PatternCheck &check)
{
    // Steps sorted by line: direction, then the line's offset, then the position along it.
    struct Item {
        int direction, line, along;
        const MarkedStep *step;
    };
    QList<Item> items;
    items.reserve(check.steps.size());
    for (const MarkedStep &m : check.steps) {
        const QPoint n = m.step.anchor();
        const auto d = m.step.direction();
        int line = 0, along = 0;
        switch (d) {
        case StepDirection::Across:
            line = n.y(), along = n.x();
            break;
        case StepDirection::Down:
            line = n.x(), along = n.y();
            break;
        case StepDirection::DownRight:
            line = n.x() - n.y(), along = n.y();
            break;
        case StepDirection::DownLeft:
            line = n.x() + n.y(), along = n.y();
            break;
        }
        items.append({int(d), line, along, &m});
    }
    std::sort(items.begin(), items.end(), [](const Item &l, const Item &r) {
        return std::tie(l.direction, l.line, l.along) < std::tie(r.direction, r.line, r.along);
    });
    QList<MarkedRun> runs;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Step &s = items[i].step->step;
        const StepMark mark = items[i].step->mark;
        if (i > 0) {
            const Item &p = items[i - 1];
            MarkedRun &last = runs.last();
            if (p.direction == items[i].direction && p.line == items[i].line &&
                p.along + 1 == items[i].along && last.kind == s.kind && last.mark == mark &&
                last.to == s.a) {
                last.to = s.b;
                continue;
            }
        }
        runs.append({s.a, s.b, s.kind, mark});
    }
    return runs;
}

QRect shownNodes(const PatternCheck &check, int gridCells)
{
    int left = 0, top = 0, right = gridCells, bottom = gridCells;
    const auto take = [&](QPoint p) {
        if (std::abs(p.x()) > NodeReach || std::abs(p.y()) > NodeReach) return;
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    };
    for (const MarkedStep &m : check.steps)
        take(m.step.a), take(m.step.b);
    for (const Line &l : check.extraLines)
        take(l.from), take(l.to);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void paintCheckedPattern(QPainter &painter, QPointF topLeft, QRect nodes, const PatternCheck &check,
                         const PatternPictureStyle &style, int gridCells)
{
    painter.save();
    const auto at = [&](QPointF node) {
        return topLeft + (node - QPointF(nodes.topLeft())) * style.cell;
    };
    const QRectF area(at(nodes.topLeft()), at(nodes.bottomRight()));
    painter.fillRect(area, style.paper);
    painter.setPen(QPen(style.gridColour, style.gridLine));
    for (int x = nodes.left(); x <= nodes.right(); ++x)
        painter.drawLine(at(QPointF(x, nodes.top())), at(QPointF(x, nodes.bottom())));
    for (int y = nodes.top(); y <= nodes.bottom(); ++y)
        painter.drawLine(at(QPointF(nodes.left(), y)), at(QPointF(nodes.right(), y)));
    if (style.frameBoard && nodes != QRect(QPoint(0, 0), QPoint(gridCells, gridCells))) {
        // The board's own grid framed, so that lines beyond it show as such.
        painter.setPen(QPen(style.gridColour.darker(160), style.gridLine * 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(at(QPointF(0, 0)), at(QPointF(gridCells, gridCells))));
    }
    // Lines end at the picture's edge, their width kept whole there.
    const double w = style.thick;
    painter.setClipRect(area.adjusted(-w, -w, w, w));
    painter.setRenderHint(QPainter::Antialiasing);

    // A marked fold line is drawn twice as wide as a right one, so that its colour shows; its
    // dashes keep their length.
    const auto pen = [&](LineKind kind, const QColor &colour, bool marked) {
        if (kind == LineKind::Contour)
            return QPen(colour, style.thick, Qt::SolidLine, Qt::SquareCap);
        const double width = marked ? std::min(style.thin * 2, style.thick) : style.thin;
        QPen dashed(colour, width, Qt::CustomDashLine, Qt::FlatCap);
        const double k = style.thin / width;
        dashed.setDashPattern({18 * k, 4 * k, 1.5 * k, 4 * k, 1.5 * k, 4 * k}); // dash-dot-dot
        return dashed;
    };
    const auto draw = [&](QPointF from, QPointF to, LineKind kind, StepMark mark) {
        const QColor &colour = markColour(mark);
        const bool marked = mark != StepMark::Right;
        if (kind == LineKind::Fold) {
            // The gaps of a dash-dot-dot line show the paper, also over the grid.
            painter.setPen(
                QPen(style.paper, pen(kind, colour, marked).widthF(), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(at(from), at(to));
        }
        painter.setPen(pen(kind, colour, marked));
        painter.drawLine(at(from), at(to));
    };
    // Right lines first, the marks over them; contour under fold lines.
    const QList<MarkedRun> runs = markedRuns(check);
    for (StepMark mark : {StepMark::Right, StepMark::Missing, StepMark::WrongKind, StepMark::Extra})
        for (LineKind kind : {LineKind::Contour, LineKind::Fold})
            for (const MarkedRun &run : runs)
                if (run.mark == mark && run.kind == kind)
                    draw(run.from, run.to, run.kind, run.mark);
    // Oblique and faraway lines whole; the clip ends those that run off the picture.
    for (const Line &line : check.extraLines)
        draw(line.from, line.to, line.kind, StepMark::Extra);
    painter.restore();
}

} // namespace pattern
