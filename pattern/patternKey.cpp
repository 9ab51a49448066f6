// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/patternKey.h"

#include "pattern/trayVariant.h"

namespace pattern
{

QList<Line> KeyTab::outline() const
{
    // One cell along the root, whatever its length (the flap's edge, the tray's height).
    const QPoint root = rootTo - rootFrom;
    const QPoint along = root / root.manhattanLength();
    const QPoint nearFrom = rootFrom + out + along, nearTo = rootTo + out - along;
    return {{rootFrom, nearFrom, LineKind::Contour},
            {nearFrom, nearTo, LineKind::Contour},
            {nearTo, rootTo, LineKind::Contour}};
}

QSize keyCells(const AnswerKey &key)
{
    QSize cells(0, 0);
    for (const Line &l : key.lines)
        cells =
            cells.expandedTo(QSize(std::max(l.from.x(), l.to.x()), std::max(l.from.y(), l.to.y())));
    return cells;
}

const AnswerKey &boxKey()
{
    return builtInKey(DrawingVariant);
}

} // namespace pattern
