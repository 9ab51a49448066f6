// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/patternCheck.h"

#include <QColor>
#include <QRect>

class QPainter;

// The checked drawing as a picture: the grid, the pupil's lines as drawn, and the check laid
// over them. A missing line is red on a wide pale band, an extra one wine-red and struck
// through at every cell, one of the wrong kind blue between two thin rails: told apart by
// their drawing as well as by their colours. The check window, its legend and the teacher's
// report paint it alike, each at its own size.
namespace pattern
{

const QColor &markColour(StepMark mark);
// The name of each colour in the legend: "верно", "не хватает", "лишняя", "не тот тип линии".
QString markName(StepMark mark);
// How each mark is drawn, in words: "красная линия на широкой светлой полосе".
QString markLook(StepMark mark);

// A straight run of steps with one mark and one kind, drawn as one line so that a
// dash-dot-dot pattern runs on across its cells.
struct MarkedRun {
    QPoint from;
    QPoint to;
    LineKind kind;
    StepMark mark;
};
QList<MarkedRun> markedRuns(const PatternCheck &check);

// The nodes the picture shows: the board's grid (0 to gridCells) and every step and oblique
// line beyond it (lines out of reach are cut at the edge).
QRect shownNodes(const PatternCheck &check, int gridCells = GridCells);

struct PatternPictureStyle {
    double cell = 20; // one cell, in the painter's units
    double thick = 3; // contour line
    double thin = 1;  // fold line
    double gridLine = 1;
    QColor gridColour = QColor(140, 200, 140);
    QColor paper = Qt::white;
    bool frameBoard = true; // frame the board's grid when the picture shows more
};

// Paints `check` with the top-left node of `nodes` at `topLeft`.
void paintCheckedPattern(QPainter &painter, QPointF topLeft, QRect nodes, const PatternCheck &check,
                         const PatternPictureStyle &style, int gridCells = GridCells);

// A legend's sample: one line of `kind` marked `mark`, across `area`, drawn as the picture
// draws it, on the picture's white paper.
void paintMarkSample(QPainter &painter, const QRectF &area, StepMark mark, LineKind kind,
                     double thick, double thin);

} // namespace pattern
