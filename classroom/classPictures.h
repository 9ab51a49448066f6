// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSummary.h"

#include <QColor>
#include <QRectF>

class QPainter;

// The class's two pictures, painted on any device: the window's widgets and the class PDF
// share them.

// Per step, a bar of the average attempts and a bar of the share who opened help; under
// the steps, how many reached each and how many are on it now.
void paintStepChart(QPainter &painter, const QRectF &area,
                    const std::array<StepStats, StepCount> &stats);

// The chart's plot in `area` for text lines `line` high, and the step (1 to 12) under the
// point `at`, 0 for none.
QRectF stepChartPlot(const QRectF &area, double line);
int stepChartStepAt(const QRectF &area, double line, QPointF at);

// The key of the pattern, each line got wrong labelled with its share, each line coloured by the
// share of checked drawings that missed it or drew it of the wrong kind, darker and wider the
// more missed it: green-grey none, through orange, to dark red all.
void paintPatternPicture(QPainter &painter, const QRectF &area, const PatternStats &stats);

QColor troubleColour(double share);
inline const QColor AttemptsColour(70, 110, 190);
inline const QColor HelpColour(220, 120, 40);
