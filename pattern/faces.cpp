// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/faces.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <tuple>
#include <vector>

namespace pattern
{

namespace
{

enum Quarter { Top, Right, Bottom, Left };

// Corners of a quarter in doubled coordinates relative to its cell's top-left corner, in the
// order that makes its shoelace sum positive, with the quarter across each side: side i runs
// from corner i to corner i + 1.
struct QuarterShape {
    std::array<QPoint, 3> corner;
};
constexpr std::array<QuarterShape, 4> Shapes{{
    {{QPoint(0, 0), QPoint(2, 0), QPoint(1, 1)}}, // top
    {{QPoint(2, 0), QPoint(2, 2), QPoint(1, 1)}}, // right
    {{QPoint(2, 2), QPoint(0, 2), QPoint(1, 1)}}, // bottom
    {{QPoint(0, 2), QPoint(0, 0), QPoint(1, 1)}}, // left
}};

class Raster
{
public:
    Raster(QPoint origin, int width, int height, const Drawing &drawing)
        : origin(origin), width(width), height(height),
          blocked(size_t((width + 1) * (height + 1)) * 4, false)
    {
        for (const Step &s : drawing.steps) {
            const QPoint n = s.anchor() - origin;
            blocked[index(n.x(), n.y(), s.direction())] = true;
        }
    }

    bool isBlocked(int nx, int ny, StepDirection d) const { return blocked[index(nx, ny, d)]; }

    // The quarter across side `side` of quarter (cx, cy, q), or -1 where a step divides them
    // or the raster ends.
    int across(int cx, int cy, int q, int side) const
    {
        // Sides follow Shapes: side 0 is the cell's outer side, 1 and 2 the half diagonals.
        static constexpr std::array<std::array<int, 3>, 4> inner{{
            {-1, Right, Left},
            {-1, Bottom, Top},
            {-1, Left, Right},
            {-1, Top, Bottom},
        }};
        if (side > 0) {
            const int other = inner[q][side];
            // The half diagonal between two quarters belongs to one of the diagonals.
            const bool downRight = (q == Top && other == Left) || (q == Left && other == Top) ||
                                   (q == Right && other == Bottom) ||
                                   (q == Bottom && other == Right);
            const StepDirection d = downRight ? StepDirection::DownRight : StepDirection::DownLeft;
            return isBlocked(cx, cy, d) ? -1 : quarter(cx, cy, other);
        }
        switch (q) {
        case Top:
            return cy > 0 && !isBlocked(cx, cy, StepDirection::Across) ? quarter(cx, cy - 1, Bottom)
                                                                       : -1;
        case Right:
            return cx + 1 < width && !isBlocked(cx + 1, cy, StepDirection::Down)
                       ? quarter(cx + 1, cy, Left)
                       : -1;
        case Bottom:
            return cy + 1 < height && !isBlocked(cx, cy + 1, StepDirection::Across)
                       ? quarter(cx, cy + 1, Top)
                       : -1;
        default:
            return cx > 0 && !isBlocked(cx, cy, StepDirection::Down) ? quarter(cx - 1, cy, Right)
                                                                     : -1;
        }
    }

    // The quarter on the other side of side `side`, whether or not a step lies there.
    int beyond(int cx, int cy, int q, int side) const
    {
        static constexpr std::array<std::array<int, 3>, 4> inner{{
            {-1, Right, Left},
            {-1, Bottom, Top},
            {-1, Left, Right},
            {-1, Top, Bottom},
        }};
        if (side > 0) return quarter(cx, cy, inner[q][side]);
        switch (q) {
        case Top:
            return cy > 0 ? quarter(cx, cy - 1, Bottom) : -1;
        case Right:
            return cx + 1 < width ? quarter(cx + 1, cy, Left) : -1;
        case Bottom:
            return cy + 1 < height ? quarter(cx, cy + 1, Top) : -1;
        default:
            return cx > 0 ? quarter(cx - 1, cy, Right) : -1;
        }
    }

    int quarter(int cx, int cy, int q) const { return (cy * width + cx) * 4 + q; }

    QPoint origin;
    int width;
    int height;

private:
    size_t index(int nx, int ny, StepDirection d) const
    {
        return size_t((ny * (width + 1) + nx) * 4 + int(d));
    }
    std::vector<bool> blocked;
};

// One side of a quarter on a face's boundary, in doubled coordinates, the face on its
// positive side.
struct Side {
    int face;
    QPoint from;
    QPoint to;

    friend bool operator<(const Side &l, const Side &r)
    {
        return std::make_tuple(l.face, l.from.y(), l.from.x()) <
               std::make_tuple(r.face, r.from.y(), r.from.x());
    }
};

// The outer boundary of one face from its boundary sides (sorted by their start): the
// closed ring of largest area, collinear corners merged.
QPolygonF outerRing(const Side *first, const Side *last)
{
    const auto count = size_t(last - first);
    std::vector<bool> used(count, false);
    std::vector<QPoint> ring, best;
    double bestArea = 0;
    for (size_t start = 0; start < count; ++start) {
        if (used[start]) continue;
        ring.clear();
        size_t at = start;
        while (true) {
            used[at] = true;
            ring.push_back(first[at].from);
            const Side probe{first[at].face, first[at].to, QPoint()};
            auto next = std::lower_bound(first, last, probe);
            while (next != last && next->from == probe.from && used[size_t(next - first)])
                ++next;
            if (next == last || next->from != probe.from) break;
            at = size_t(next - first);
        }
        double area = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPoint p = ring[i], q = ring[(i + 1) % ring.size()];
            area += double(p.x()) * q.y() - double(q.x()) * p.y();
        }
        if (area > bestArea) {
            bestArea = area;
            best.swap(ring);
        }
    }
    // Merge collinear corners.
    QPolygonF outline;
    for (size_t i = 0; i < best.size(); ++i) {
        const QPoint prev = best[(i + best.size() - 1) % best.size()];
        const QPoint p = best[i], next = best[(i + 1) % best.size()];
        const QPoint u = p - prev, v = next - p;
        if (qint64(u.x()) * v.y() - qint64(u.y()) * v.x() != 0) outline.append(QPointF(p) / 2.0);
    }
    if (!outline.isEmpty()) outline.append(outline.first());
    return outline;
}

} // namespace

FaceMap findFaces(const Drawing &drawing, Outlines outlines)
{
    FaceMap map;
    if (drawing.steps.isEmpty()) return map;
    int minX = drawing.steps.first().a.x(), maxX = minX;
    int minY = drawing.steps.first().a.y(), maxY = minY;
    for (const Step &s : drawing.steps) {
        minX = std::min({minX, s.a.x(), s.b.x()});
        maxX = std::max({maxX, s.a.x(), s.b.x()});
        minY = std::min({minY, s.a.y(), s.b.y()});
        maxY = std::max({maxY, s.a.y(), s.b.y()});
    }
    // One empty cell all round, so the outside is one region that rings the drawing.
    const Raster raster(QPoint(minX - 1, minY - 1), maxX - minX + 2, maxY - minY + 2, drawing);
    map.m_origin = raster.origin;
    map.m_width = raster.width;
    map.m_height = raster.height;
    QList<int> &label = map.m_quarterFace;
    label.fill(-2, qsizetype(raster.width) * raster.height * 4);

    QList<int> stack;
    const auto flood = [&](int first, int face) {
        label[first] = face;
        stack.append(first);
        while (!stack.isEmpty()) {
            const int q = stack.takeLast();
            const int cell = q / 4, cx = cell % raster.width, cy = cell / raster.width;
            for (int side = 0; side < 3; ++side) {
                const int n = raster.across(cx, cy, q % 4, side);
                if (n >= 0 && label[n] == -2) {
                    label[n] = face;
                    stack.append(n);
                }
            }
        }
    };
    flood(0, -1);
    QList<int> quarterCount;
    for (int q = 0; q < label.size(); ++q) {
        if (label[q] == -2) {
            flood(q, int(quarterCount.size()));
            quarterCount.append(0);
        }
        if (label[q] >= 0) ++quarterCount[label[q]];
    }

    // Bounds from the corners of every quarter, in doubled coordinates.
    struct Box {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    };
    std::vector<Box> bounds(quarterCount.size());
    std::vector<Side> sides;
    for (int q = 0; q < label.size(); ++q) {
        const int face = label[q];
        if (face < 0) continue;
        const int cell = q / 4, cx = cell % raster.width, cy = cell / raster.width;
        const QPoint base = (raster.origin + QPoint(cx, cy)) * 2;
        const auto &shape = Shapes[q % 4];
        Box &b = bounds[size_t(face)];
        for (QPoint corner : shape.corner) {
            const QPoint c = base + corner;
            b = {std::min(b.left, c.x()), std::min(b.top, c.y()), std::max(b.right, c.x()),
                 std::max(b.bottom, c.y())};
        }
        if (outlines == Outlines::Skipped) continue;
        for (int side = 0; side < 3; ++side) {
            const int n = raster.beyond(cx, cy, q % 4, side);
            if (n < 0 || label[n] != face)
                sides.push_back(
                    {face, base + shape.corner[side], base + shape.corner[(side + 1) % 3]});
        }
    }
    std::sort(sides.begin(), sides.end());
    map.faces.reserve(quarterCount.size());
    const Side *first = sides.data();
    for (int face = 0; face < quarterCount.size(); ++face) {
        const Side *last = first;
        while (last != sides.data() + sides.size() && last->face == face)
            ++last;
        Face f;
        f.id = face;
        f.area = quarterCount[face] / 4.0;
        if (outlines == Outlines::Traced) f.outline = outerRing(first, last);
        const Box &b = bounds[size_t(face)];
        f.bounds = QRectF(QPointF(b.left, b.top) / 2.0, QPointF(b.right, b.bottom) / 2.0);
        map.faces.append(f);
        first = last;
    }

    const auto faceOf = [&](QPoint cell, int q) {
        const QPoint c = cell - raster.origin;
        return label[raster.quarter(c.x(), c.y(), q)];
    };
    for (int i = 0; i < drawing.steps.size(); ++i) {
        const Step &s = drawing.steps[i];
        const QPoint n = s.anchor();
        const QPointF middle = s.middle();
        // A diagonal passes two quarters on each side: one edge where both halves see the
        // same faces, else an edge per half.
        const auto appendDiagonal = [&](int left1, int right1, int left2, int right2) {
            if (left1 == left2 && right1 == right2) {
                map.edges.append({i, s.a, s.b, left1, right1});
            } else {
                map.edges.append({i, s.a, middle, left1, right1});
                map.edges.append({i, middle, s.b, left2, right2});
            }
        };
        switch (s.direction()) {
        case StepDirection::Across:
            map.edges.append({i, s.a, s.b, faceOf(n - QPoint(0, 1), Bottom), faceOf(n, Top)});
            break;
        case StepDirection::Down:
            map.edges.append({i, s.a, s.b, faceOf(n, Left), faceOf(n - QPoint(1, 0), Right)});
            break;
        case StepDirection::DownRight:
            appendDiagonal(faceOf(n, Top), faceOf(n, Left), faceOf(n, Right), faceOf(n, Bottom));
            break;
        case StepDirection::DownLeft:
            appendDiagonal(faceOf(n, Right), faceOf(n, Top), faceOf(n, Bottom), faceOf(n, Left));
            break;
        }
    }
    return map;
}

int FaceMap::faceAt(QPointF p) const
{
    // Probe four points around p, off every line; p lies in one face when all four agree.
    constexpr double e = 1e-3;
    constexpr std::array<QPointF, 4> jitter{QPointF(e, e * 0.37), QPointF(-e, e * 0.41),
                                            QPointF(e * 0.43, -e), QPointF(-e * 0.39, -e)};
    int found = -2;
    for (const QPointF &j : jitter) {
        const QPointF r = p + j - QPointF(m_origin);
        const int cx = int(std::floor(r.x())), cy = int(std::floor(r.y()));
        if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height) return -1;
        const double fx = r.x() - cx, fy = r.y() - cy;
        const double u = fx - fy, v = fx + fy - 1;
        const int q = u > 0 ? (v < 0 ? Top : Right) : (v > 0 ? Bottom : Left);
        const int face = m_quarterFace[(cy * m_width + cx) * 4 + q];
        if (found != -2 && face != found) return -1;
        found = face;
    }
    return found;
}

} // namespace pattern
