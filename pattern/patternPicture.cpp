// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pattern
{

const QColor &markColour(StepMark mark)
{
    // Colours that stay apart for colour-blind eyes (vermillion, wine, blue), each at least
    // 3:1 against the white paper; the marks differ in their drawing as well (markStyle).
    static const QColor right(0, 0, 0), missing(213, 94, 0), extra(170, 51, 119), wrong(0, 90, 178);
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

QString markLook(StepMark mark)
{
    switch (mark) {
    case StepMark::Right:
        return QStringLiteral("чёрная линия");
    case StepMark::Missing:
        return QStringLiteral("красная линия на широкой светлой полосе");
    case StepMark::Extra:
        return QStringLiteral("лиловая линия, перечёркнутая поперёк");
    case StepMark::WrongKind:
        break;
    }
    return QStringLiteral("синяя линия между двумя тонкими");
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

namespace
{
// The band under a missing line: its colour a third over the paper.
QColor paleBand(const QColor &paper)
{
    const QColor &c = markColour(StepMark::Missing);
    const auto mix = [](int a, int b) { return (2 * a + b) / 3; };
    return QColor(mix(paper.red(), c.red()), mix(paper.green(), c.green()),
                  mix(paper.blue(), c.blue()));
}
} // namespace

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
    // Lines end at the picture's edge, their width and marks kept whole there.
    const double w = style.thick;
    const QRectF shown = area.adjusted(-2 * w, -2 * w, 2 * w, 2 * w);
    painter.setClipRect(shown);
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
            // The gaps of a dash-dot-dot line show the paper, also over the grid; on a missing
            // line's band, the band.
            const QColor gap = mark == StepMark::Missing ? paleBand(style.paper) : style.paper;
            painter.setPen(
                QPen(gap, pen(kind, colour, marked).widthF(), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(at(from), at(to));
        }
        painter.setPen(pen(kind, colour, marked));
        painter.drawLine(at(from), at(to));
    };
    // What tells the marks apart without their colours: a missing line lies on a wide pale
    // band, an extra one is struck through across at every cell, a line of the wrong kind
    // runs between two thin rails.
    const auto band = [&](QPointF from, QPointF to) {
        painter.setPen(QPen(paleBand(style.paper), style.thick * 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(at(from), at(to));
    };
    const auto strike = [&](QPointF from, QPointF to) {
        const QPointF a = at(from), b = at(to);
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0) return;
        const QPointF across = QPointF(-along.y(), along.x()) / length * (style.thick * 1.6);
        // One a cell; a line far beyond the picture is struck only where it shows.
        const int ticks = int(std::clamp(std::lround(length / style.cell), 1L, 1L << 20));
        painter.setPen(QPen(markColour(StepMark::Extra), std::max(1.0, style.thick / 2),
                            Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < ticks; ++i) {
            const QPointF middle = a + along * ((i + 0.5) / ticks);
            if (!shown.contains(middle)) continue;
            painter.drawLine(middle - across, middle + across);
        }
    };
    const auto rails = [&](QPointF from, QPointF to) {
        const QPointF a = at(from), b = at(to);
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0) return;
        const QPointF aside = QPointF(-along.y(), along.x()) / length * (style.thick * 1.3);
        painter.setPen(QPen(markColour(StepMark::WrongKind), std::max(1.0, style.thick / 3),
                            Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(a + aside, b + aside);
        painter.drawLine(a - aside, b - aside);
    };
    const QList<MarkedRun> runs = markedRuns(check);
    // The bands under every line, so that they hide none.
    for (const MarkedRun &run : runs)
        if (run.mark == StepMark::Missing) band(run.from, run.to);
    // Right lines first, the marks over them; contour under fold lines.
    for (StepMark mark : {StepMark::Right, StepMark::Missing, StepMark::WrongKind, StepMark::Extra})
        for (LineKind kind : {LineKind::Contour, LineKind::Fold})
            for (const MarkedRun &run : runs)
                if (run.mark == mark && run.kind == kind) {
                    draw(run.from, run.to, run.kind, run.mark);
                    if (mark == StepMark::WrongKind) rails(run.from, run.to);
                    if (mark == StepMark::Extra) strike(run.from, run.to);
                }
    // Oblique and faraway lines whole; the clip ends those that run off the picture.
    for (const Line &line : check.extraLines) {
        draw(line.from, line.to, line.kind, StepMark::Extra);
        strike(line.from, line.to);
    }
    painter.restore();
}

void paintMarkSample(QPainter &painter, const QRectF &area, StepMark mark, LineKind kind,
                     double thick, double thin)
{
    PatternCheck sample;
    sample.empty = false;
    sample.steps.append({Step{QPoint(0, 0), QPoint(1, 0), kind}, mark, false});
    PatternPictureStyle style;
    style.cell = area.width() - 2 * thick;
    style.gridColour = Qt::transparent;
    style.frameBoard = false;
    style.thick = thick;
    style.thin = thin;
    // The paper of the sample: the whole area, so that the sample reads on any palette.
    painter.fillRect(area, style.paper);
    paintCheckedPattern(painter, QPointF(area.left() + thick, area.center().y()), QRect(0, 0, 2, 1),
                        sample, style, 1);
}

} // namespace pattern
