// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPoint>

// The pupil's drawing as plain lines, and the same drawing normalised into unit steps
// between neighbouring grid nodes. No widget and no board here: the caller turns the
// board's lines into Line values.
namespace pattern
{

// Contour: the thick solid line. Fold: the thin dash-dot-dot line.
enum class LineKind : quint8 { Contour, Fold };

// One drawn line between two grid nodes (x = column, y = row), in either direction.
struct Line {
    QPoint from;
    QPoint to;
    LineKind kind = LineKind::Contour;

    friend bool operator==(const Line &, const Line &) = default;
};

// The four directions a unit step can take.
enum class StepDirection : quint8 {
    Across, // one column to the right
    Down,   // one row down
    DownRight,
    DownLeft
};

// A line between two neighbouring nodes: one cell across, down or diagonal. Its ends are in
// canonical order: `a` is the end with the smaller row, or with the smaller column on one row.
struct Step {
    QPoint a;
    QPoint b;
    LineKind kind = LineKind::Contour;

    StepDirection direction() const
    {
        if (b.y() == a.y()) return StepDirection::Across;
        if (b.x() == a.x()) return StepDirection::Down;
        return b.x() > a.x() ? StepDirection::DownRight : StepDirection::DownLeft;
    }
    // The node that names the step together with its direction: `a`, or for a step down to
    // the left the top-left corner of its cell.
    QPoint anchor() const { return b.x() < a.x() ? QPoint(b.x(), a.y()) : a; }
    QPointF middle() const { return QPointF(a + b) / 2.0; }

    friend bool operator==(const Step &, const Step &) = default;
};

// The step from `anchor` in `direction`, with its ends in canonical order.
Step stepAt(QPoint anchor, StepDirection direction, LineKind kind = LineKind::Contour);

// Nodes whose coordinates lie in [-NodeReach, NodeReach] are split into steps; a line with
// an end beyond (no board draws one, but a file or a fuzzer may) is kept whole, so a line
// miles long costs nothing.
inline constexpr int NodeReach = 64;

// A drawing normalised: every line split into unit steps, duplicates, overlaps and
// reversed directions merged. Contour wins where both kinds lie on one step.
struct Drawing {
    QList<Step> steps;     // sorted by anchor row, column, then direction; no duplicates
    QList<Step> conflicts; // steps on which both kinds were drawn (in `steps` as contour)
    QList<Line> oblique;   // lines in no grid direction (not across, down or at 45 degrees),
                           // ends in canonical order, no duplicates; never split
    QList<Line> faraway;   // lines with an end beyond NodeReach, kept as drawn
    int zeroLength = 0;    // lines whose ends coincide, dropped
    int inputLines = 0;

    bool isEmpty() const { return steps.isEmpty() && oblique.isEmpty() && faraway.isEmpty(); }
};

Drawing normalise(const QList<Line> &lines);

// The fuzzing entry: any bytes become lines (nine bytes a line: four little-endian 16-bit
// coordinates and a kind byte whose lowest bit chooses fold; a shorter tail is ignored).
QList<Line> linesFromBytes(QByteArrayView bytes);
// Whether `drawing` keeps the promises of normalise: unit steps only, canonical ends,
// sorted, no duplicates, conflicts among the steps as contour. An empty string when it
// does, else what is broken.
QString normalisedFault(const Drawing &drawing);

} // namespace pattern
