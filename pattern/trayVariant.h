// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/patternKey.h"

#include <QList>
#include <QString>

// A variant of the lesson's tray: a tray of the drawing's design (a base, four walls, a flap
// at each end of two opposite walls, a trapezoid tab on each flap) of other sizes, so that
// pupils side by side draw different patterns. Its key is computed from its sizes; variant 0
// is the drawing's own tray.
namespace pattern
{

// The sizes of a tray in the board's cells of 5 mm. In the flat pattern as it is drawn the
// base's length runs down the board and its width across; the flaps hang at the ends of the
// two walls along the width (the upper and the lower wall) and fold onto the walls along
// the length. The drawing's tray: length 12 (60 mm), width 10 (50 mm), height 3 (15 mm).
struct TraySizes {
    int length = 12;
    int width = 10;
    int height = 3;

    // The flat pattern's extent in cells: a tab, a flap, the width, a flap, a tab across;
    // a wall, the length, a wall down.
    int patternColumns() const { return width + 2 * height + 2; }
    int patternRows() const { return length + 2 * height; }

    friend bool operator==(const TraySizes &, const TraySizes &) = default;
};

// Whether `sizes` make a tray of the drawing's design whose pattern fits a board of
// `gridCells` cells each way and folds closed: walls at least 3 cells high (a tab's root is
// the flap's edge, and the tab is one cell high with corners of one cell by one cell), a base
// at least 2 cells wide, and a length that holds the tabs of both flaps folded onto one wall
// without their overlapping (they may meet): 2 × (height + 1) cells at least.
bool isTray(const TraySizes &sizes, int gridCells);

// The key of the tray's flat pattern, its corner at node (0, 0): lines in the order the
// outline runs, then the cuts between the flaps and the side walls, then the fold lines;
// a point inside each face; the four tabs.
AnswerKey variantKey(const TraySizes &sizes);

// The built-in variants, numbered from 0 (the drawing's tray); all distinct, each a tray.
const QList<TraySizes> &builtInVariants();
inline constexpr int DrawingVariant = 0;
int variantCount();
// The sizes of variant `number`; the drawing's tray for a number that is not built in.
TraySizes variantSizes(int number);
// The key of built-in variant `number`, computed once.
const AnswerKey &builtInKey(int number);

// Millimetres of `cells` cells, as the drawing writes them: "15".
QString millimetres(int cells);
// "60 × 50 × 15 мм": length, width and height of the tray.
QString traySizesText(const TraySizes &sizes);

} // namespace pattern
