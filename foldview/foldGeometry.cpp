// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "foldview/foldGeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace fold
{

// Plane and solid helpers that let the fold checks measure outlines: cleaning, area, centre,
// distances, sampling, and cutting an outline with a line. Outlines are walked as closed rings,
// the last point joining the first through a modulo index, so no repeated closing point is needed.
// The functions keep no state. insideRuns() rests on strictlyInside(), which rests on the distance
// functions, while planeOf() supplies the planes that onPlane() tests against.
qreal cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

qreal dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The outline without its closing point and without points that lie on a straight run.
QPolygonF cleaned(const QPolygonF &polygon)
{
    QPolygonF points;
    for (const QPointF &p : polygon) {
        if (points.isEmpty() || QLineF(points.last(), p).length() > Eps) points << p;
    }
    while (points.size() > 1 && QLineF(points.first(), points.last()).length() <= Eps)
        points.removeLast();
    // The scan starts over after a removal because the neighbours have changed, and it stops at
    // three points so a triangle survives. For (0,0), (2,0), (4,0) the cross product at the middle
    // point is 0, so that point goes.
    bool merged = true;
    while (merged && points.size() > 3) {
        merged = false;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF prev = points[(i + points.size() - 1) % points.size()];
            const QPointF next = points[(i + 1) % points.size()];
            if (std::abs(cross(points[i] - prev, next - points[i])) <= Eps * Eps) {
                points.remove(i);
                merged = true;
                break;
            }
        }
    }
    return points;
}

qreal signedArea(const QPolygonF &polygon)
{
    qreal sum = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i)
        sum += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return sum / 2;
}

QPointF areaCentre(const QPolygonF &polygon)
{
    const qreal area = signedArea(polygon);
    // An outline with almost no area would make the division below blow up, so its points are
    // averaged instead; an empty one gives (0,0).
    if (std::abs(area) <= Eps * Eps) {
        QPointF sum;
        for (const QPointF &p : polygon)
            sum += p;
        return polygon.isEmpty() ? sum : sum / polygon.size();
    }
    QPointF sum;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        sum += (a + b) * cross(a, b);
    }
    // The sign of the area cancels against the sign of the cross products, so the direction of the
    // outline does not matter.
    return sum / (6 * area);
}

// The part of v across the direction of `axis`.
QPointF perpendicularPart(QPointF v, QLineF axis)
{
    // An axis of no length gives d = (0,0), and v comes back whole instead of as NaN.
    const QPointF d = (axis.p2() - axis.p1()) / std::max(axis.length(), 1e-9);
    return v - dot(v, d) * d;
}

qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const qreal length2 = dot(ab, ab);
    // Clamping t keeps the nearest point on the segment: for p (7,4) and the segment (0,0)-(4,0),
    // t is 28/16, cut to 1, and the distance is 5.
    const qreal t = length2 > 0 ? std::clamp(dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}

qreal distanceToOutline(QPointF p, const QPolygonF &polygon)
{
    qreal best = 1e300;
    for (qsizetype i = 0; i < polygon.size(); ++i)
        best = std::min(best, distanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return best;
}

bool strictlyInside(QPointF p, const QPolygonF &polygon)
{
    return polygon.containsPoint(p, Qt::OddEvenFill) && distanceToOutline(p, polygon) > Eps;
}

// The sample points inside a flat polygon, on the sampling grid.
QList<QPointF> samplesIn(const QPolygonF &polygon)
{
    QList<QPointF> points;
    const QRectF bounds = polygon.boundingRect();
    for (qreal y = std::floor(bounds.top()) + OffsetB; y < bounds.bottom(); y += Sample) {
        for (qreal x = std::floor(bounds.left()) + OffsetA; x < bounds.right(); x += Sample) {
            if (polygon.containsPoint({x, y}, Qt::OddEvenFill)) points << QPointF(x, y);
        }
    }
    return points;
}

// Where the line p0 + t u (flat) runs strictly inside `polygon`: intervals of t.
QList<std::pair<qreal, qreal>> insideRuns(const QPolygonF &polygon, QPointF p0, QPointF u)
{
    QList<qreal> ts;
    const qreal uu = dot(u, u);
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF e = polygon[(i + 1) % polygon.size()] - a;
        const qreal denominator = cross(u, e);
        if (std::abs(denominator) < 1e-9) {
            // An edge lying on the line itself gives no single crossing, so both its ends become
            // cuts.
            if (std::abs(cross(a - p0, u)) < 1e-9 * std::sqrt(uu)) {
                ts << dot(a - p0, u) / uu << dot(a + e - p0, u) / uu;
            }
            continue;
        }
        const qreal s = cross(a - p0, u) / denominator;
        if (s >= -1e-9 && s <= 1 + 1e-9) ts << cross(a - p0, e) / denominator;
    }
    std::sort(ts.begin(), ts.end());
    QList<std::pair<qreal, qreal>> runs;
    // The sorted cuts split the line into pieces that are wholly inside or outside, so testing the
    // middle is enough. Pieces that touch are joined, since a cut may fall at a mere corner.
    for (qsizetype i = 0; i + 1 < ts.size(); ++i) {
        if (ts[i + 1] - ts[i] <= Eps) continue;
        const QPointF middle = p0 + (ts[i] + ts[i + 1]) / 2 * u;
        if (!strictlyInside(middle, polygon)) continue;
        if (!runs.isEmpty() && std::abs(runs.last().second - ts[i]) <= Eps)
            runs.last().second = ts[i + 1];
        else
            runs.append({ts[i], ts[i + 1]});
    }
    return runs;
}

Plane planeOf(const QMatrix4x4 &m)
{
    return {m.mapVector({0, 0, 1}).normalized(), m.map(QVector3D(0, 0, 0))};
}

bool sameDirection(QVector3D a, QVector3D b)
{
    // Opposite vectors pass as well, so a plate matches whichever way its normal faces.
    return QVector3D::crossProduct(a, b).length() < Eps;
}

bool onPlane(QVector3D p, const Plane &plane)
{
    return std::abs(QVector3D::dotProduct(p - plane.origin, plane.normal)) < Eps;
}

QPointF flat(QVector3D p)
{
    return {p.x(), p.y()};
}

} // namespace fold
