// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

// Drawings of the flat pattern that a pupil makes, right and wrong, built from the key: the
// table that the check and the fold are tested against, and that the check window and the
// fold view are looked at with.

#include "pattern/drawing.h"
#include "pattern/patternKey.h"
#include "pattern/tabs.h"

#include <QList>

#include <functional>

namespace tableDrawings
{
using namespace pattern;

// A drawing as unit steps, so that a case can change a piece of a line.
using Steps = QList<Step>;

inline Steps keySteps()
{
    return normalise(boxKey().lines).steps;
}

inline Steps stepsOf(const QList<Line> &lines)
{
    return normalise(lines).steps;
}

inline Line contour(int x1, int y1, int x2, int y2)
{
    return {QPoint(x1, y1), QPoint(x2, y2), LineKind::Contour};
}

inline Line fold(int x1, int y1, int x2, int y2)
{
    return {QPoint(x1, y1), QPoint(x2, y2), LineKind::Fold};
}

// `steps` with every step on the places of `drop` taken out (of either kind) and `add` in.
inline Steps changed(Steps steps, const QList<Line> &drop, const QList<Line> &add)
{
    const Steps dropped = stepsOf(drop);
    steps.removeIf([&](const Step &s) {
        return std::any_of(dropped.begin(), dropped.end(),
                           [&](const Step &d) { return d.a == s.a && d.b == s.b; });
    });
    return steps + stepsOf(add);
}

inline QList<Line> linesOf(const Steps &steps, QPoint by = {})
{
    QList<Line> lines;
    for (const Step &s : steps)
        lines.append({s.a + by, s.b + by, s.kind});
    return lines;
}

inline QList<Line> mapped(const QList<Line> &lines, const std::function<QPoint(QPoint)> &map)
{
    QList<Line> out;
    for (const Line &l : lines)
        out.append({map(l.from), map(l.to), l.kind});
    return out;
}

// The key's four tabs and what closes each flap without one.
inline QList<Line> keyTabLines()
{
    QList<Line> lines;
    for (const KeyTab &t : boxKey().tabs)
        lines += t.outline();
    return lines;
}
inline QList<Line> keyTabRoots()
{
    QList<Line> lines;
    for (const KeyTab &t : boxKey().tabs)
        lines.append({t.rootFrom, t.rootTo, LineKind::Contour});
    return lines;
}
inline QList<Line> keyTabRectangles()
{
    QList<Line> lines;
    for (const KeyTab &t : boxKey().tabs)
        lines += tabOutline({t.rootFrom, t.rootTo, t.out}, TabShape::Rectangle);
    return lines;
}

// The flap of the corner at column x0 (1 or 14) and row y0 (0 or 15) hinged on the side wall
// instead: its fold and its cut change kinds, its tab moves to the edge across from the cut.
inline Steps flapOnSideWall(Steps steps, int x0, int y0)
{
    const int hingeX = x0 == 1 ? 4 : 14;
    const int cutY = y0 == 0 ? 3 : 15;
    const int edgeY = y0 == 0 ? 0 : 18;
    const int tabX = x0 == 1 ? 1 : 17;
    const KeyTab *tab = nullptr;
    for (const KeyTab &t : boxKey().tabs)
        if (t.rootFrom.x() == tabX && std::min(t.rootFrom.y(), t.rootTo.y()) == y0) tab = &t;
    Q_ASSERT(tab);
    const int outY = y0 == 0 ? -1 : 1;
    return changed(steps,
                   tab->outline() + QList{contour(hingeX, y0, hingeX, y0 + 3),
                                          contour(x0, cutY, x0 + 3, cutY),
                                          contour(x0, edgeY, x0 + 3, edgeY)},
                   QList{contour(hingeX, y0, hingeX, y0 + 3), fold(x0, cutY, x0 + 3, cutY),
                         Line{tab->rootFrom, tab->rootTo, LineKind::Contour}} +
                       tabOutline({QPoint(x0, edgeY), QPoint(x0 + 3, edgeY), QPoint(0, outY)},
                                  TabShape::Trapezoid));
}

struct Named {
    const char *name;
    QList<Line> lines;
    int grid = BoxCells;
};

// The table: the key, turned, mirrored, and the pupils' drawings, each on its board.
inline QList<Named> all()
{
    Steps other = keySteps();
    for (int x0 : {1, 14})
        for (int y0 : {0, 15})
            other = flapOnSideWall(other, x0, y0);
    return {
        {"the key", boxKey().lines},
        {"turned", mapped(boxKey().lines, [](QPoint p) { return QPoint(18 - p.y(), p.x()); })},
        {"mirrored", mapped(boxKey().lines, [](QPoint p) { return QPoint(18 - p.x(), p.y()); })},
        {"one fold missing", linesOf(changed(keySteps(), {fold(4, 3, 14, 3)}, {}))},
        {"a fold drawn as contour",
         linesOf(changed(keySteps(), {fold(4, 15, 14, 15)}, {contour(4, 15, 14, 15)}))},
        {"a wall one cell short",
         linesOf(changed(keySteps(), {contour(1, 3, 1, 15)},
                         {contour(2, 3, 2, 15), contour(1, 3, 2, 3), contour(1, 15, 2, 15)}))},
        {"a tab on the wrong wall",
         linesOf(changed(
             keySteps(), boxKey().tabs[0].outline() + QList{contour(1, 3, 1, 6)},
             QList{contour(1, 0, 1, 3)} +
                 tabOutline({QPoint(1, 3), QPoint(1, 6), QPoint(-1, 0)}, TabShape::Trapezoid)))},
        {"tabs left out", linesOf(changed(keySteps(), keyTabLines(), keyTabRoots()))},
        {"rectangular tabs", linesOf(changed(keySteps(), keyTabLines(), keyTabRectangles()))},
        {"flaps on the other walls", linesOf(other, QPoint(1, 1)), 20},
        {"each flap on a different wall",
         linesOf(flapOnSideWall(flapOnSideWall(keySteps(), 14, 0), 1, 15), QPoint(1, 1)), 20},
        {"an empty board", {}},
        {"a few random lines",
         {contour(2, 2, 9, 2), fold(5, 1, 5, 8), contour(1, 0, 6, 0), contour(3, 12, 8, 17)}},
        {"one line only", {contour(1, 0, 17, 0)}},
    };
}

} // namespace tableDrawings
