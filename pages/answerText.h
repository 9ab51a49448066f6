// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An answer as the pupil gave it, as a short text for the class record and the teacher's
// window; one form per kind of page, free of widgets. Choices are numbered from 1 in the
// page's keyboard order; "—" stands for nothing chosen.
namespace answerText
{

inline const QString Nothing = QStringLiteral("—");

// One choice of a group of buttons (steps 1, 2 per question, step 10): "2", or "—".
QString chosen(int number);
// Questions of one page, each with its choice (0: none): "1: 2; 2: 1; 3: —".
QString questions(const QList<int> &chosenPerQuestion);
// The boxes ticked (steps 4 and 9): "1, 3", or "—".
QString ticked(QList<int> numbers);
// The lists of a page, each with the text of its pick (empty: none): "1: 30°; 2: —".
QString lists(const QStringList &picked);
// The words of letter cells (steps 3 and 6), each the letters of its open cells in order,
// an empty cell as "_": "ГОЛЕНЬ, ДНО".
QString letters(const QStringList &words);

} // namespace answerText
