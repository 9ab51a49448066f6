// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "patternview/boardLines.h"

#include <algorithm>

QList<pattern::Line> patternLines(const QList<TSegment> &segments)
{
    QList<pattern::Line> lines;
    lines.reserve(segments.size());
    for (const TSegment &s : segments)
        lines.append({QPoint(s.Col1, s.Row1), QPoint(s.Col2, s.Row2),
                      s.DashDotDot ? pattern::LineKind::Fold : pattern::LineKind::Contour});
    return lines;
}

QList<pattern::Line> patternLines(const TFrame2 &board)
{
    const qsizetype count = std::clamp<qsizetype>(board.SegmentCount, 0, TFrame2::MaxSegments);
    return patternLines(QList<TSegment>(board.Segments.begin(), board.Segments.begin() + count));
}
