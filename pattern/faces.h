// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/drawing.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

// The faces of a drawing: the regions of the plane that its lines (of either kind) enclose.
// A fold step between two different faces is a hinge; a teacher compares the sizes of the
// faces with the drawing of the part.
namespace pattern
{

// Whether findFaces traces each face's outline, or gives only its area and bounds (which
// the check needs, at a fraction of the cost).
enum class Outlines : quint8 { Traced, Skipped };

struct Face {
    int id = 0; // its index in FaceMap::faces
    // The outer boundary in node coordinates (x = column, y = row), closed (the last point
    // repeats the first), collinear points merged. It runs counter-clockwise in these
    // coordinates (a positive shoelace sum), which on the screen, rows growing downwards,
    // looks clockwise.
    QPolygonF outline; // empty when findFaces skipped the outlines
    double area = 0;   // in cells; a diagonal half-cell counts 0.5, holes do not count
    QRectF bounds;     // of the outline, in node coordinates
};

// One unit step with the faces on its two sides, -1 for the outside. Left and right are as
// seen on the board (rows growing downwards) walking from `from` to `to`. A diagonal step
// crossed by the other diagonal of its cell may part different faces on its two halves: it
// is then listed twice, once per half, `from` or `to` at the middle of the cell.
struct FaceEdge {
    int step = 0; // index in Drawing::steps
    QPointF from;
    QPointF to;
    int faceLeft = -1;
    int faceRight = -1;

    bool isHinge() const { return faceLeft >= 0 && faceRight >= 0 && faceLeft != faceRight; }
};

class FaceMap
{
public:
    QList<Face> faces;
    QList<FaceEdge> edges; // in the order of Drawing::steps

    // The face that holds point p (node coordinates), -1 outside every face or exactly on
    // a line where the quarter cell it falls in is not one face's.
    int faceAt(QPointF p) const;

private:
    friend FaceMap findFaces(const Drawing &drawing, Outlines outlines);
    // Each cell of the raster is cut by its diagonals into four quarters (top, right, bottom,
    // left); every quarter holds the face it lies in.
    QPoint m_origin; // node at the top-left corner of the raster
    int m_width = 0;
    int m_height = 0;
    QList<int> m_quarterFace;
};

// Steps only: oblique and faraway lines enclose nothing here.
FaceMap findFaces(const Drawing &drawing, Outlines outlines = Outlines::Traced);

} // namespace pattern
