// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/trayVariant.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QSize>
#include <QString>

class QPainter;

// The introduction's drawing of a tray, painted from its sizes: the legend of the drawing's
// lines, the tray in oblique view with its length, width and height, and its dimensioned flat
// pattern "Коробочка" from the tray's key. Painted with QPainter in the units of the drawing
// (615 x 327), so that it is sharp at any scale.
namespace pattern
{

inline constexpr QSize TrayPictureSize(615, 327);

// One dimension written on the drawing.
struct PictureDimension {
    enum class Place : quint8 { Pattern, Pictorial };
    Place place;
    QString text; // the number written, in millimetres
    // On the pattern: the two nodes of the key it measures between, in cells, across the
    // board (their columns) or down (their rows). On the pictorial: (0, 0) to (cells, 0).
    QLineF measured;
    bool across = true;
    QString what; // what it measures: "язычок", "высота", "ширина", "длина", ...
};

// The dimensions of the drawing of `sizes`, in the order they are drawn.
QList<PictureDimension> trayDimensions(const TraySizes &sizes);

// Paints the drawing of `sizes` with its top-left corner at the painter's origin, in the
// drawing's units (scale the painter for another size).
void paintTrayPicture(QPainter &painter, const TraySizes &sizes);
// The drawing as an image of `scale` times its size (device pixel ratio `scale`).
QImage trayPicture(const TraySizes &sizes, qreal scale = 1);

// What a screen reader says of the drawing: its parts and every size on it.
QString trayPictureDescription(const TraySizes &sizes);

// Where the pattern's node (0, 0) lies in the drawing, and one cell's size there.
QPointF patternOrigin(const TraySizes &sizes);
inline constexpr double PatternCellPixels = 12;

} // namespace pattern
