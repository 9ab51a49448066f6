// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QString>

#include <optional>

class QWidget;

// The two questions asked before the teacher's report is saved, both modal and in Russian.

// The pupil's name, cleaned (cleanedText), possibly empty; nothing when the pupil cancels.
std::optional<QString> askPupilName(QWidget *parent);

// The file to save the report in, starting from `proposed` (a full path); a file that
// exists is chosen only after the dialog's own question whether to replace it. Empty when
// the pupil cancels.
QString askReportPath(QWidget *parent, const QString &proposed);
