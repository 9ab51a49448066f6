// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/drawing.h"

#include <QList>
#include <QPoint>
#include <QRect>

// The geometry of a tab: the small tongue at the free edge of a flap (or, drawn wrongly, of a
// wall) that is glued on when the box is folded. A tab joins its plate along its root, a line
// as long as the flap's edge (the wall's height), not drawn (tab and plate are one piece of sheet),
// and reaches one cell out. The drawing's tab is a trapezoid whose corners are cut one cell by one
// cell; a pupil may draw it as a plain rectangle instead.
namespace pattern
{

enum class TabShape : quint8 { Trapezoid, Rectangle };

struct TabPlace {
    QPoint rootFrom; // the root's ends, a wall's height apart along a row or a column
    QPoint rootTo;
    QPoint out; // one cell, across the root, away from the plate

    friend bool operator==(const TabPlace &, const TabPlace &) = default;
};

// The three lines of the tab's outline from rootFrom round to rootTo, contour lines.
QList<Line> tabOutline(const TabPlace &place, TabShape shape);
// The same as unit steps, and the root's own three steps.
QList<Step> tabSteps(const TabPlace &place, TabShape shape);
QList<Step> rootSteps(const TabPlace &place);

// The edge of the plate `cells` (a rectangle of nodes) on `side`, as the place of a tab that
// points away from the plate: side 0 top, 1 right, 2 bottom, 3 left.
TabPlace edgePlace(QRect cells, int side);

// Every trapezoid tab among `steps` (each of its three steps a contour step of `steps`), in
// any of the four directions, in the order of their roots' nodes. A rectangle of three by one
// cells is no tab by itself (a plate that narrow is drawn as often), so only trapezoids are
// found.
// `rootCells`: the length of a tab's root, the height of the box's walls.
QList<TabPlace> findTrapezoidTabs(const QList<Step> &steps, int rootCells = 3);

} // namespace pattern
