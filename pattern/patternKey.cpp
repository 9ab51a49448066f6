// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternKey.h"

namespace pattern
{

QList<Line> KeyTab::outline() const
{
    const QPoint along = (rootTo - rootFrom) / 3;
    const QPoint nearFrom = rootFrom + out + along, nearTo = rootTo + out - along;
    return {{rootFrom, nearFrom, LineKind::Contour},
            {nearFrom, nearTo, LineKind::Contour},
            {nearTo, rootTo, LineKind::Contour}};
}

const AnswerKey &boxKey()
{
    static const AnswerKey key = [] {
        AnswerKey k;
        constexpr LineKind Contour = LineKind::Contour, Fold = LineKind::Fold;
        constexpr FaceRole Base = FaceRole::Base, Wall = FaceRole::Wall, Flap = FaceRole::Flap;
#define BOX_LINE(c1, r1, c2, r2, kind) k.lines.append({QPoint(c1, r1), QPoint(c2, r2), kind});
#define BOX_FACE(c, r, role) k.faces.append({QPointF(c, r), role});
#define BOX_TAB(c1, r1, c2, r2, dx, dy)                                                            \
    k.tabs.append({QPoint(c1, r1), QPoint(c2, r2), QPoint(dx, dy)});
#include "pattern/boxKey.inc"
#undef BOX_LINE
#undef BOX_FACE
#undef BOX_TAB
        Q_UNUSED(Contour);
        Q_UNUSED(Fold);
        Q_UNUSED(Base);
        Q_UNUSED(Wall);
        Q_UNUSED(Flap);
        return k;
    }();
    return key;
}

} // namespace pattern
