// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classFolder.h"

// The class on paper: A4 landscape, the table of runs (as many pages as it takes), then
// the chart of the steps and the picture of the pattern.
QByteArray classPdf(const ClassSnapshot &snapshot, const QString &folderShown,
                    const QDateTime &now);

// The table's headings and cells, shared by the window and the PDF.
QStringList classTableHeadings();
QStringList classTableCells(const ClassRun &run, const QDateTime &now);
