// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "foldview/foldPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace
{

// Plates are drawn this many cells apart along their normals per step of depth, so a tab
// pressed onto a wall lies on its inner side, as on the real part, and never in the same
// plane for the ordering below.
constexpr qreal Sheet = 0.03;
// Orders by the planes of the plates only up to this many; beyond, by depth alone.
constexpr int PlaneOrderLimit = 64;

const QColor TopSide(196, 206, 216);
const QColor UnderSide(166, 178, 192);
const QColor LooseSide(236, 196, 140);
const QColor FaultSide(236, 150, 150);
const QColor Contour(25, 25, 25);
const QColor Mark(200, 0, 0);

struct Shape {
    QList<QVector3D> points; // in view space, z towards the viewer
    QPolygonF screen;
    QVector3D normal; // in view space
    float depth = 0;  // of the centre
    QRectF bounds;
    QColor colour;
};

// Whether all of `points` lie on the side of the plane (`normal`, `origin`) that `sign`
// chooses, none of them farther than rounding on the other side.
bool allOnSide(const QList<QVector3D> &points, QVector3D normal, QVector3D origin, float sign)
{
    bool strictly = false;
    for (const QVector3D &p : points) {
        const float d = sign * QVector3D::dotProduct(p - origin, normal);
        if (d < -1e-4f) return false;
        strictly = strictly || d > 1e-4f;
    }
    return strictly;
}

// Whether `a` has to be painted before `b`: b lies wholly on the viewer's side of a's plane,
// or a wholly behind b's.
bool paintsBefore(const Shape &a, const Shape &b)
{
    if (std::abs(a.normal.z()) > 1e-4f &&
        allOnSide(b.points, a.normal, a.points.first(), a.normal.z() > 0 ? 1 : -1))
        return true;
    return std::abs(b.normal.z()) > 1e-4f &&
           allOnSide(a.points, b.normal, b.points.first(), b.normal.z() > 0 ? -1 : 1);
}

// Back to front: far shapes first, and of two shapes that overlap on the screen, the one
// behind the other's plane first.
QList<int> paintOrder(const QList<Shape> &shapes)
{
    QList<int> order(shapes.size());
    for (int i = 0; i < shapes.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return shapes[a].depth < shapes[b].depth; });
    if (shapes.size() > PlaneOrderLimit) return order;
    const qsizetype n = shapes.size();
    QList<QList<int>> after(n);
    QList<int> waiting(n, 0);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (!shapes[i].bounds.intersects(shapes[j].bounds)) continue;
            const bool ij = paintsBefore(shapes[i], shapes[j]);
            const bool ji = paintsBefore(shapes[j], shapes[i]);
            if (ij == ji) continue;
            const int first = ij ? i : j;
            const int second = ij ? j : i;
            after[first] << second;
            ++waiting[second];
        }
    }
    // The farthest shape that waits for none; in a cycle the farthest of all that are left.
    QList<int> result;
    QList<bool> done(n, false);
    while (result.size() < n) {
        int pick = -1;
        for (int i : std::as_const(order)) {
            if (!done[i] && waiting[i] == 0) {
                pick = i;
                break;
            }
        }
        if (pick < 0) {
            for (int i : std::as_const(order)) {
                if (!done[i]) {
                    pick = i;
                    break;
                }
            }
        }
        done[pick] = true;
        result << pick;
        for (int j : std::as_const(after[pick]))
            --waiting[j];
    }
    return result;
}

QColor shaded(const QColor &colour, qreal light)
{
    return QColor::fromRgbF(float(colour.redF() * light), float(colour.greenF() * light),
                            float(colour.blueF() * light));
}

// Draws the plates of `model` at `degrees` through `view` (world to view space, in cells),
// `scale` pixels a cell, centred in `area`.
void drawScene(QPainter &painter, const QRectF &area, const FoldModel &model, qreal degrees,
               const QMatrix4x4 &view, qreal scale, qreal markRadius)
{
    const QList<FoldPlate> &plates = model.plates();
    const QList<QMatrix4x4> placed = model.transforms(degrees);
    const QPointF middle = area.center();
    const auto toScreen = [&](QVector3D v) {
        return QPointF(middle.x() + scale * v.x(), middle.y() + scale * v.y());
    };
    QSet<int> faulty;
    for (const FoldFault &fault : model.faults()) {
        if (fault.kind == FoldFaultKind::Overlap || fault.kind == FoldFaultKind::Torn ||
            fault.kind == FoldFaultKind::SticksOut) {
            for (int p : fault.plates)
                faulty.insert(p);
        }
    }
    const QVector3D light = QVector3D(-0.35f, -0.55f, 0.75f).normalized();
    QList<Shape> shapes;
    shapes.reserve(plates.size());
    for (qsizetype i = 0; i < plates.size(); ++i) {
        const FoldPlate &plate = plates[i];
        if (plate.outline.size() < 3) continue;
        Shape shape;
        const QMatrix4x4 m = view * placed[i];
        const float lift = float(Sheet * std::max(0, plate.depth));
        QVector3D sum;
        for (const QPointF &p : plate.outline) {
            const QVector3D v = m.map(QVector3D(p.x(), p.y(), lift));
            shape.points << v;
            shape.screen << toScreen(v);
            sum += v;
        }
        shape.depth = sum.z() / shape.points.size();
        shape.normal = m.mapVector({0, 0, 1}).normalized();
        shape.bounds = shape.screen.boundingRect().adjusted(-1, -1, 1, 1);
        const QColor base = !plate.folds()            ? LooseSide
                            : faulty.contains(int(i)) ? FaultSide
                            : shape.normal.z() >= 0   ? TopSide
                                                      : UnderSide;
        const qreal bright = 0.5 + 0.5 * std::abs(QVector3D::dotProduct(shape.normal, light));
        shape.colour = shaded(base, std::min<qreal>(1.0, bright + 0.05));
        shapes << shape;
    }
    const qreal penWidth = std::clamp(scale / 9, 1.2, 3.0);
    QPen edge(Contour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(edge);
    if (shapes.size() > PlaneOrderLimit) {
        // A pattern of hundreds of pieces is a tangle whatever its look: drawn plainly, it
        // keeps the view as quick to turn as the box itself.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Contour, 1));
    }
    for (int i : paintOrder(shapes)) {
        painter.setBrush(shapes[i].colour);
        painter.drawPolygon(shapes[i].screen);
    }
    if (markRadius <= 0) return;
    const QList<FoldFault> &faults = model.faults();
    const qreal radius = markRadius;
    QFont font = painter.font();
    font.setPixelSize(int(radius * 1.3));
    font.setBold(true);
    painter.setFont(font);
    for (qsizetype k = 0; k < std::min<qsizetype>(faults.size(), FoldModel::ListedFaults); ++k) {
        const FoldFault &fault = faults[k];
        if (fault.anchorPlate < 0 && degrees < FoldModel::FullFold - 0.5)
            continue; // a gap exists only once the walls stand
        const QVector3D world =
            fault.anchorPlate >= 0 ? placed[fault.anchorPlate].map(fault.anchor) : fault.anchor;
        const QPointF at = toScreen(view.map(world));
        painter.setPen(QPen(Mark, 2));
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawEllipse(at, radius, radius);
        painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                         Qt::AlignCenter, QString::number(k + 1));
    }
}

} // namespace

FoldPainter::FoldPainter(const FoldModel &model) : m_model(model)
{
    const QRectF bounds = model.flatBounds();
    m_centre = QVector3D(bounds.center().x(), bounds.center().y(), model.boxHeight() / 2);
    // Whatever the fold and the turn, the picture stays within a sphere about the centre
    // that holds the plates flat and folded.
    qreal radius = 1;
    for (qreal degrees : {qreal(0), FoldModel::FullFold}) {
        for (const QList<QVector3D> &corners : model.foldedCorners(degrees)) {
            for (const QVector3D &p : corners)
                radius = std::max(radius, qreal((p - m_centre).length()));
        }
    }
    m_radius = radius;
}

QMatrix4x4 FoldPainter::view(const FoldCamera &camera) const
{
    QMatrix4x4 m;
    m.rotate(float(camera.tilt), 1, 0, 0);
    m.rotate(float(camera.turn), 0, 0, 1);
    m.translate(-m_centre);
    return m;
}

void FoldPainter::paint(QPainter &painter, const QRectF &area, qreal degrees,
                        const FoldCamera &camera, bool marks) const
{
    const qreal scale = std::min(area.width(), area.height()) / (2.1 * m_radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawScene(painter, area, m_model, degrees, view(camera), scale,
              marks ? std::clamp(scale * 0.45, 7.0, 11.0) : 0.0);
    painter.restore();
}

QImage foldPicture(const FoldModel &model, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (model.plates().isEmpty() || size.isEmpty()) return image;
    const FoldCamera camera{-30, 50};
    const FoldPainter fold(model);
    const QMatrix4x4 view = fold.view(camera);
    // Fitted to the folded pattern as this camera sees it.
    QRectF seen;
    for (const QList<QVector3D> &corners : model.foldedCorners(FoldModel::FullFold)) {
        for (const QVector3D &p : corners) {
            const QVector3D v = view.map(p);
            seen = seen.united(QRectF(v.x(), v.y(), 0, 0).adjusted(-1e-3, -1e-3, 1e-3, 1e-3));
        }
    }
    const QRectF area = QRectF(QPointF(0, 0), size).adjusted(8, 8, -8, -8);
    const qreal scale = std::min(area.width() / std::max(seen.width(), 1.0),
                                 area.height() / std::max(seen.height(), 1.0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // drawScene centres the view origin; shift so that the seen rectangle is centred.
    const QPointF shift = -seen.center() * scale;
    // Marks large enough to find on a printed page.
    drawScene(painter, area.translated(shift), model, FoldModel::FullFold, view, scale,
              std::max(7.0, size.height() / 24.0));
    return image;
}
