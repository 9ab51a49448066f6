// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "lessonFacts/lessonFacts.h"
#include "pattern/drawing.h"

#include <QList>
#include <QPointF>
#include <QSize>

// The answer key: a tray's flat pattern in the board's cells of 5 mm. The key of the
// introduction's drawing "Коробочка" is variant 0's, computed from its sizes
// (trayVariant.h) like every variant's.
namespace pattern
{

// The key's extent: 18 x 18 cells of CellMillimetres (lessonFacts), 90 x 90 mm.
inline constexpr int BoxCells = 18;

enum class FaceRole : quint8 { Base, Wall, Flap };

struct KeyFace {
    QPointF inside; // a point inside the face, off every line
    FaceRole role;
};

// A trapezoid tab: it joins its flap along the root line from rootFrom to rootTo (the
// flap's edge, not drawn) and points one cell towards `out`; its corners are one cell by one cell.
struct KeyTab {
    QPoint rootFrom;
    QPoint rootTo;
    QPoint out;

    // The three steps of its outline: a diagonal, one cell parallel to the root, a diagonal.
    QList<Line> outline() const;
};

struct AnswerKey {
    QList<Line> lines; // contour and fold lines from node to node
    QList<KeyFace> faces;
    QList<KeyTab> tabs;
};

// The key of the drawing's own tray, variant 0.
const AnswerKey &boxKey();

// The height of the box's walls as the drawing gives it, in cells (15 mm: 3 cells); of
// `key`'s box for another key.
int wallCells();
int wallCells(const AnswerKey &key);
// The cells the key spans: its largest column and row (its corner is node (0, 0)).
QSize keyCells(const AnswerKey &key);

} // namespace pattern
