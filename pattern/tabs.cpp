// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/tabs.h"

#include <QRect>
#include <QSet>

namespace pattern
{

// Turns a tab's place into the outline drawn for it, and finds such places again in a drawing. The
// search works by construction: each drawn diagonal suggests candidate places, tabSteps builds the
// outline each would have, and a candidate counts when the drawing holds that whole outline as
// contour.
QList<Line> tabOutline(const TabPlace &place, TabShape shape)
{
    // One cell along the root, whatever its length.
    const QPoint root = place.rootTo - place.rootFrom;
    // The max keeps a root of no length from dividing by zero.
    const QPoint along = root / std::max(1, root.manhattanLength());
    const QPoint cut = shape == TabShape::Trapezoid ? along : QPoint();
    // For a root from (1, 0) to (1, 3) with out (-1, 0), the trapezoid's far side runs from (0, 1)
    // to (0, 2), the rectangle's from (0, 0) to (0, 3).
    const QPoint nearFrom = place.rootFrom + place.out + cut;
    const QPoint nearTo = place.rootTo + place.out - cut;
    return {{place.rootFrom, nearFrom, LineKind::Contour},
            {nearFrom, nearTo, LineKind::Contour},
            {nearTo, place.rootTo, LineKind::Contour}};
}

QList<Step> tabSteps(const TabPlace &place, TabShape shape)
{
    return normalise(tabOutline(place, shape)).steps;
}

QList<Step> rootSteps(const TabPlace &place)
{
    return normalise({{place.rootFrom, place.rootTo, LineKind::Contour}}).steps;
}

TabPlace edgePlace(QRect cells, int side)
{
    // QRect of nodes: left/top are the first nodes, right()+1/bottom()+1 the last.
    const QPoint tl = cells.topLeft();
    const QPoint br = tl + QPoint(cells.width(), cells.height());
    // Roots run left to right or top to bottom on whichever side, the same order findTrapezoidTabs
    // gives, so places from both compare equal.
    switch (side) {
    case 0:
        return {tl, QPoint(br.x(), tl.y()), QPoint(0, -1)};
    case 1:
        return {QPoint(br.x(), tl.y()), br, QPoint(1, 0)};
    case 2:
        return {QPoint(tl.x(), br.y()), br, QPoint(0, 1)};
    default:
        return {tl, QPoint(tl.x(), br.y()), QPoint(-1, 0)};
    }
}

QList<TabPlace> findTrapezoidTabs(const QList<Step> &steps, int rootCells)
{
    // Ends are matched in stored order, so `steps` must order them as normalise does.
    QSet<QPair<QPoint, QPoint>> contour;
    for (const Step &s : steps)
        if (s.kind == LineKind::Contour) contour.insert({s.a, s.b});
    const auto drawn = [&](const Step &s) { return contour.contains({s.a, s.b}); };
    QList<TabPlace> found;
    QSet<QPair<QPoint, QPoint>> roots;
    // A tab's first step is a diagonal from its root's end: try each diagonal step drawn.
    for (const Step &s : steps) {
        if (s.kind != LineKind::Contour || s.a.x() == s.b.x() || s.a.y() == s.b.y()) continue;
        for (const QPoint from : {s.a, s.b}) {
            const QPoint d = (from == s.a ? s.b : s.a) - from;
            // A diagonal alone does not tell which way the root runs, so both are tried: (-1, 1)
            // from (1, 0) gives a root to (-2, 0) or, with three cells, to (1, 3).
            for (const bool alongX : {true, false}) {
                const QPoint along = alongX ? QPoint(d.x(), 0) : QPoint(0, d.y());
                const QPoint out = d - along;
                const TabPlace place{from, from + along * rootCells, out};
                const QList<Step> outline = tabSteps(place, TabShape::Trapezoid);
                if (!std::all_of(outline.begin(), outline.end(), drawn)) continue;
                // One tab, whichever end it was found from.
                const QPoint a = std::min(place.rootFrom, place.rootTo, [](QPoint p, QPoint q) {
                    return std::make_pair(p.y(), p.x()) < std::make_pair(q.y(), q.x());
                });
                const QPoint b = a == place.rootFrom ? place.rootTo : place.rootFrom;
                // The diagonal at the root's other end leads to this same ordered pair.
                if (roots.contains({a, b})) continue;
                roots.insert({a, b});
                found.append({a, b, out});
            }
        }
    }
    return found;
}

} // namespace pattern
