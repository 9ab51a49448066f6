// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "board/ris_frame.h"
#include "pattern/drawing.h"

#include <QList>

// The board's lines as the pattern check reads them: contour for a thick solid line, fold
// for a thin dash-dot-dot one.
QList<pattern::Line> patternLines(const QList<TSegment> &segments);
// Lines 1 to SegmentCount of the board.
QList<pattern::Line> patternLines(const TFrame2 &board);
