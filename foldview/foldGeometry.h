// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QLineF>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>

#include <algorithm>
#include <utility>

// The plane and solid geometry the fold model works with: flat outlines in cells, planes of
// folded plates, boxes that bound them. No naming, no rules of the box here.
namespace fold
{

// Lengths below this many cells count as zero: the pattern lies on a grid of whole cells, so
// any real distance is far larger and rounding far smaller.
inline constexpr qreal Eps = 1e-3;
// Sampling step and offsets, in cells: the offsets keep every sample off the grid lines and
// off the diagonals of the cells, in whichever way a fold turned the plate.
inline constexpr qreal Sample = 0.25;
inline constexpr qreal OffsetA = 0.11;
inline constexpr qreal OffsetB = 0.13;

struct Plane {
    QVector3D normal;
    QVector3D origin;
};

// The bounds of a folded plate in the world.
struct Box3 {
    QVector3D low{1e30f, 1e30f, 1e30f};
    QVector3D high{-1e30f, -1e30f, -1e30f};

    void add(QVector3D p)
    {
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
    bool meets(const Box3 &other) const
    {
        for (int i = 0; i < 3; ++i) {
            if (low[i] > other.high[i] + Eps || other.low[i] > high[i] + Eps) return false;
        }
        return true;
    }
};

qreal cross(QPointF a, QPointF b);

qreal dot(QPointF a, QPointF b);

// The outline without its closing point and without points that lie on a straight run.
QPolygonF cleaned(const QPolygonF &polygon);

qreal signedArea(const QPolygonF &polygon);

QPointF areaCentre(const QPolygonF &polygon);

// The part of v across the direction of `axis`.
QPointF perpendicularPart(QPointF v, QLineF axis);

qreal distanceToSegment(QPointF p, QPointF a, QPointF b);

qreal distanceToOutline(QPointF p, const QPolygonF &polygon);

bool strictlyInside(QPointF p, const QPolygonF &polygon);

// The sample points inside a flat polygon, on the sampling grid.
QList<QPointF> samplesIn(const QPolygonF &polygon);

// Where the line p0 + t u (flat) runs strictly inside `polygon`: intervals of t.
QList<std::pair<qreal, qreal>> insideRuns(const QPolygonF &polygon, QPointF p0, QPointF u);

Plane planeOf(const QMatrix4x4 &m);

bool sameDirection(QVector3D a, QVector3D b);

bool onPlane(QVector3D p, const Plane &plane);

QPointF flat(QVector3D p);

} // namespace fold
