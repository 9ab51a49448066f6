// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/drawing.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"
#include "pattern/tabs.h"

#include <QList>
#include <QRect>
#include <QRectF>

#include <array>

// Where the key lies on the pupil's drawing: the key turned and mirrored each of the eight
// ways, with what the check needs to know of each face and line, and the search for the
// placement that lays the most of it on the drawing.
namespace pattern
{

// The key placed without its shift (see Placement), as a point that need not be a node.
QPointF placeF(const Placement &placement, QPointF keyPoint);

// A line of the key as a teacher names it: its kind and the two faces it lies between
// (indexes into AnswerKey::faces, -1 for the outside, the smaller first).
struct Feature {
    LineKind kind;
    int faceA;
    int faceB;
};

// The key turned and mirrored one of the eight ways, its corner at node (0, 0).
struct OrientedKey {
    Placement orientation;
    Drawing drawing;
    QList<int> stepFeature; // per step of `drawing`
    QList<Feature> features;
    // Per key face: its bounds and area measured without tabs (each tab's root closed), and
    // the middles of the whole cells it holds.
    QList<QRectF> faceBounds;
    QList<double> faceArea;
    QList<QList<QPointF>> faceCells;
    QList<TabPlace> tabs; // per key tab, placed
    QList<int> tabFace;   // per key tab, the face (a flap) it belongs to
};

// Of `key`, computed once for each key (compared by its lines).
const std::array<OrientedKey, 8> &orientedKeys(const AnswerKey &key = boxKey());

// The placement (orientation and shift) that lays the most of the key on `drawing` on a grid
// of `grid` cells, the key wholly on the grid. Every pair of a key step and a drawn step of
// one direction votes for the shift that lays one on the other: two votes when the kinds
// agree, one when they do not.
struct Found {
    int orientation = 0; // index into orientedKeys()
    QPoint shift;
};
Found findPlacement(const Drawing &drawing, int grid, const AnswerKey &key = boxKey());

} // namespace pattern
