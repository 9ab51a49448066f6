// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"

// The class on paper: A4 landscape; first the chart of the steps with the hardest steps and
// their commonest wrong answers, and the picture of the pattern with its numbers and the
// lines most missed; then the table of runs (as many pages as it takes).
QByteArray classPdf(const ClassSnapshot &snapshot, const QString &folderShown,
                    const QDateTime &now);

// The table's headings and cells, shared by the window and the PDF.
QStringList classTableHeadings();
QStringList classTableCells(const ClassRun &run, const QDateTime &now);
