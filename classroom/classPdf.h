// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"
#include "classroom/classSummary.h"

// The class on paper: A4 landscape; first the chart of the steps with the hardest steps and
// their commonest wrong answers, and the picture of the pattern with its numbers and the
// lines most missed; then the table of runs (as many pages as it takes).
QByteArray classPdf(const ClassSnapshot &snapshot, const QString &folderShown,
                    const QDateTime &now);

// The table's headings and cells, shared by the window and the PDF; with `variants` (when
// hasVariants) the column of each pupil's variant after the pattern's score.
QStringList classTableHeadings(bool variants = false);
QStringList classTableCells(const ClassRun &run, const QDateTime &now, bool variants = false);
inline constexpr int VariantColumn = 5;
// Whether any run drew a variant of the tray, or a pattern of another variant's.
bool hasVariants(const QList<ClassRun> &runs);
// The title of the pattern's picture: which variant's lines it counts, when runs differ.
QString patternPictureTitle(const PatternStats &stats);
