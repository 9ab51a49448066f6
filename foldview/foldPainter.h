// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "foldview/foldModel.h"

#include <QImage>
#include <QMatrix4x4>
#include <QRectF>
#include <QSize>

class QPainter;

// Where the folded pattern is seen from: turned about the vertical by `turn` degrees, then
// tilted by `tilt` degrees from looking straight down onto the board (0) towards looking
// along it (90).
struct FoldCamera {
    qreal turn = -25;
    qreal tilt = 55;

    static constexpr qreal MinTilt = -85;
    static constexpr qreal MaxTilt = 85;

    friend bool operator==(const FoldCamera &, const FoldCamera &) = default;
};

// Draws a folded pattern with QPainter alone: shaded plates back to front, the thick
// contour on their edges, and the numbered places of the faults.
class FoldPainter
{
public:
    explicit FoldPainter(const FoldModel &model);

    // The model folded by `degrees` (0 flat, 90 folded) in `area`. The scale depends on the
    // pattern only, so the picture does not swell or shrink as it folds or turns. With
    // `marks`, the listed faults get numbered rings, as numberedResult() counts them.
    void paint(QPainter &painter, const QRectF &area, qreal degrees, const FoldCamera &camera,
               bool marks = true) const;

    // The world (see FoldModel) as seen by `camera`, centred on the pattern, in cells.
    QMatrix4x4 view(const FoldCamera &camera) const;

private:
    const FoldModel &m_model;
    QVector3D m_centre;
    qreal m_radius = 1;
};

// The size of the report's picture, in pixels: about 300 dots an inch at the size the report
// prints it.
inline constexpr QSize FoldReportPictureSize(480, 400);

// A small picture of the pattern folded, seen from above at an angle, with the faults
// marked: the picture of the teacher's report. Fitted to the folded box.
QImage foldPicture(const FoldModel &model, QSize size);
