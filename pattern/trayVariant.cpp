// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/trayVariant.h"

#include "lessonFacts/lessonFacts.h"

namespace pattern
{

bool isTray(const TraySizes &s, int gridCells)
{
    return s.height >= 3 && s.width >= 2 && s.length >= 2 * (s.height + 1) &&
           s.patternColumns() <= gridCells && s.patternRows() <= gridCells;
}

AnswerKey variantKey(const TraySizes &s)
{
    // Columns: the tabs' tips, the flaps' outer edges, the base's sides (the flaps' folds),
    // the other flaps' outer edges, the other tabs' tips. Rows: the top, the base's top and
    // bottom, the foot.
    const int c0 = 0, c1 = 1, c2 = c1 + s.height, c3 = c2 + s.width, c4 = c3 + s.height,
              c5 = c4 + 1;
    const int r0 = 0, r1 = s.height, r2 = r1 + s.length, r3 = r2 + s.height;
    AnswerKey k;
    const auto line = [&k](int x1, int y1, int x2, int y2, LineKind kind) {
        k.lines.append({QPoint(x1, y1), QPoint(x2, y2), kind});
    };
    constexpr LineKind Contour = LineKind::Contour, Fold = LineKind::Fold;
    // Outline, clockwise from the top left corner of the upper wall's flap.
    line(c1, r0, c4, r0, Contour);
    line(c4, r0, c5, r0 + 1, Contour);
    line(c5, r0 + 1, c5, r1 - 1, Contour);
    line(c5, r1 - 1, c4, r1, Contour);
    line(c4, r1, c4, r2, Contour);
    line(c4, r2, c5, r2 + 1, Contour);
    line(c5, r2 + 1, c5, r3 - 1, Contour);
    line(c5, r3 - 1, c4, r3, Contour);
    line(c4, r3, c1, r3, Contour);
    line(c1, r3, c0, r3 - 1, Contour);
    line(c0, r3 - 1, c0, r2 + 1, Contour);
    line(c0, r2 + 1, c1, r2, Contour);
    line(c1, r2, c1, r1, Contour);
    line(c1, r1, c0, r1 - 1, Contour);
    line(c0, r1 - 1, c0, r0 + 1, Contour);
    line(c0, r0 + 1, c1, r0, Contour);
    // Cuts between the flaps and the side walls.
    line(c1, r1, c2, r1, Contour);
    line(c3, r1, c4, r1, Contour);
    line(c1, r2, c2, r2, Contour);
    line(c3, r2, c4, r2, Contour);
    // Fold lines.
    line(c2, r0, c2, r3, Fold);
    line(c3, r0, c3, r3, Fold);
    line(c2, r1, c3, r1, Fold);
    line(c2, r2, c3, r2, Fold);

    const qreal middleX = (c2 + c3) / 2.0, middleY = (r1 + r2) / 2.0;
    k.faces = {
        {QPointF(middleX, middleY), FaceRole::Base}, {QPointF(middleX, r0 + 1), FaceRole::Wall},
        {QPointF(middleX, r3 - 1), FaceRole::Wall},  {QPointF(c1 + 1, middleY), FaceRole::Wall},
        {QPointF(c4 - 1, middleY), FaceRole::Wall},  {QPointF(c1 + 1, r0 + 1), FaceRole::Flap},
        {QPointF(c4 - 1, r0 + 1), FaceRole::Flap},   {QPointF(c1 + 1, r3 - 1), FaceRole::Flap},
        {QPointF(c4 - 1, r3 - 1), FaceRole::Flap}};
    k.tabs = {{QPoint(c1, r0), QPoint(c1, r1), QPoint(-1, 0)},
              {QPoint(c4, r0), QPoint(c4, r1), QPoint(1, 0)},
              {QPoint(c1, r2), QPoint(c1, r3), QPoint(-1, 0)},
              {QPoint(c4, r2), QPoint(c4, r3), QPoint(1, 0)}};
    return k;
}

const QList<TraySizes> &builtInVariants()
{
    // Neighbouring numbers differ in at least two sizes, so that one pupil's pattern is
    // plainly not the next one's.
    static const QList<TraySizes> variants{
        {12, 10, 3}, // the drawing's tray, 60 × 50 × 15 mm
        {10, 8, 3},  {12, 6, 3},  {10, 8, 4}, {8, 10, 3},  {11, 7, 3}, {10, 6, 4}, {9, 9, 3},
        {12, 8, 3},  {10, 10, 3}, {9, 6, 3},  {11, 10, 3}, {10, 5, 4}, {12, 4, 3},
    };
    return variants;
}

int variantCount()
{
    return int(builtInVariants().size());
}

TraySizes variantSizes(int number)
{
    const QList<TraySizes> &all = builtInVariants();
    return number >= 0 && number < all.size() ? all[number] : all[DrawingVariant];
}

const AnswerKey &builtInKey(int number)
{
    static const QList<AnswerKey> keys = [] {
        QList<AnswerKey> k;
        for (const TraySizes &s : builtInVariants())
            k.append(variantKey(s));
        return k;
    }();
    return keys[number >= 0 && number < keys.size() ? number : DrawingVariant];
}

QString millimetres(int cells)
{
    return QString::number(qRound(cells * CellMillimetres));
}

QString traySizesText(const TraySizes &s)
{
    return QStringLiteral("%1 × %2 × %3 мм")
        .arg(millimetres(s.length), millimetres(s.width), millimetres(s.height));
}

} // namespace pattern
