// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/faces.h"
#include "pattern/patternCheck.h"
#include "pattern/patternKey.h"

#include <QLineF>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QPolygonF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector3D>

// The pupil's flat pattern folded as drawn: every face that the lines enclose is a plate
// of sheet metal, every fold line between two faces a hinge that turns the plate beyond it
// by up to 90 degrees, every contour line a cut. No widget here: the view and the report
// draw what this computes.
//
// Coordinates: a flat plate lies in the plane z = 0 with x the board's column and y its row
// (rows grow downwards), both in cells; z is the height above the board, towards whoever
// looks at it. Folding lifts every plate to the side of z > 0 of the plate it hangs on.

// One face of the pattern as a plate.
struct FoldPlate {
    int face = -1;     // index in the face map
    QPolygonF outline; // flat, in node coordinates, open (the first point is not repeated)
    QPointF centre;    // of the outline's area, flat
    // The plate it hangs on and the hinge it turns about (flat, on both plates); -1 for the
    // base and for a plate that does not fold.
    int parent = -1;
    QPointF hingeFrom;
    QPointF hingeTo;
    qreal turn = 1; // +1 or -1: the sense of rotation about hingeFrom -> hingeTo that lifts it
    int depth = -1; // 0 the base, 1 a wall (hangs on the base), 2 and more a tab; -1 loose
    QString name; // as a pupil calls it: "дно", "левая стенка", "клапан верхней стенки слева"
    QString genitive; // the same in the genitive: "дна", "левой стенки", ...

    bool folds() const { return depth >= 0; }
};

enum class FoldFaultKind : quint8 {
    Loose,     // a plate that no fold line holds
    CutOff,    // a plate parted from the pattern by a contour line where a fold belongs
    NotFolded, // a wall left in one piece with the base: no fold line between them
    Gap,       // a side of the box left open, wholly or in part
    Overlap,   // two plates in the same place
    SticksOut, // a plate that reaches beyond the box
    Torn,      // two plates joined by a fold line that cannot both fold along it
};

struct FoldFault {
    FoldFaultKind kind = FoldFaultKind::Gap;
    QString text;         // one sentence in Russian, in the pupil's words
    QList<int> plates;    // the plates it concerns
    int anchorPlate = -1; // the marker moves with this plate; -1: it stays in the world
    QVector3D anchor;     // on that plate (flat, z = 0) or in the world, where to mark it
};

enum class FoldVerdict : quint8 {
    NoDrawing,    // nothing on the board
    NoFaces,      // lines, but they enclose nothing
    NothingFolds, // faces, but no fold line lies between two of them
    Closed,       // the box closed
    Faulty,       // folded, with faults
};

class FoldModel
{
public:
    FoldModel() = default;
    // The pattern of `drawing`, whose faces are `faces` (findFaces of the same drawing),
    // folded into a box whose walls are `height` cells high: the drawing's box unless told.
    FoldModel(const pattern::Drawing &drawing, const pattern::FaceMap &faces,
              qreal height = pattern::wallCells());
    // The same from plain lines: normalised, their faces found.
    static FoldModel fromLines(const QList<pattern::Line> &lines,
                               qreal height = pattern::wallCells());

    static constexpr qreal FullFold = 90;
    // Faults listed in the result line and marked in the view; the rest are counted.
    static constexpr int ListedFaults = 6;

    const QList<FoldPlate> &plates() const { return m_plates; }
    // The plate that stays flat; -1 when there is no plate.
    int base() const { return m_base; }
    // Plates in an order in which every plate comes after the one it hangs on.
    const QList<int> &foldOrder() const { return m_order; }

    // Where each plate lies with every hinge turned by `degrees` (0 flat, 90 folded): the
    // map from its flat coordinates into the world. Loose plates stay where they are.
    QList<QMatrix4x4> transforms(qreal degrees) const;
    // The corners of every plate's outline at `degrees`, in the order of its outline.
    QList<QList<QVector3D>> foldedCorners(qreal degrees) const;

    FoldVerdict verdict() const { return m_verdict; }
    const QList<FoldFault> &faults() const { return m_faults; }
    // The height of the walls of the folded box, in cells, as the drawing gives it; 0 when
    // nothing stands.
    qreal boxHeight() const { return m_height; }
    // One line for the pupil and the teacher: what happened when the pattern was folded.
    QString resultLine() const;
    // The same with the faults numbered as the view marks them.
    QString numberedResult() const;

    // What the check of the same drawing found: a box that closed is then told that it
    // differs from the drawing, and how, as the check says it; or that the check found
    // errors, which it names.
    void noteCheck(const pattern::PatternCheck &check);

    // The flat extent of all plates, for fitting a view.
    QRectF flatBounds() const { return m_bounds; }

private:
    void buildPlates(const pattern::Drawing &drawing, const pattern::FaceMap &faces);
    void buildTree(const pattern::Drawing &drawing, const pattern::FaceMap &faces);
    void namePlates(const pattern::Drawing &drawing, const pattern::FaceMap &faces);
    void analyse(const pattern::Drawing &drawing, const pattern::FaceMap &faces);
    void findLoose(const pattern::Drawing &drawing, const pattern::FaceMap &faces);
    QPolygonF findRim();
    void findTorn(const pattern::Drawing &drawing, const pattern::FaceMap &faces,
                  const QList<QMatrix4x4> &folded);
    void findGaps(const QPolygonF &rim, const QList<QMatrix4x4> &folded);
    void findSticking(const QPolygonF &rim, const QList<QMatrix4x4> &folded);
    void findOverlaps(const QList<QMatrix4x4> &folded);
    QString headline() const;
    // "Левая стенка и клапан ..." : two plates named, the shallower, higher, lefter first.
    QString pairText(int a, int b) const;

    QList<FoldPlate> m_plates;
    QList<int> m_order;
    int m_base = -1;
    qreal m_height = 0;
    FoldVerdict m_verdict = FoldVerdict::NoDrawing;
    QList<FoldFault> m_faults;
    QRectF m_bounds;
    // The fold steps between the base and the plates that hang on it, flat, with the plate.
    QList<std::pair<int, QLineF>> m_baseHinges;
    // Plates that hang on a part of the base that is a wall left unfolded: named with it.
    QSet<int> m_explainedPlates;
    QStringList m_differences;       // of a pattern that folds but differs from the drawing
    bool m_checkFoundErrors = false; // the check of the same drawing named errors
    // Sides of the base (top, bottom, left, right) whose wall is named as not folding.
    QSet<int> m_explainedSides;
};
