// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pages/answerText.h"

#include <algorithm>

namespace answerText
{

// Zero and negative numbers alike give the dash.
QString chosen(int number)
{
    return number > 0 ? QString::number(number) : Nothing;
}

QString questions(const QList<int> &chosenPerQuestion)
{
    QStringList parts;
    for (qsizetype q = 0; q < chosenPerQuestion.size(); ++q)
        parts << QStringLiteral("%1: %2").arg(q + 1).arg(chosen(chosenPerQuestion[q]));
    // An empty list gives an empty string here, not the dash.
    return parts.join(QStringLiteral("; "));
}

QString ticked(QList<int> numbers)
{
    // The list is a copy, so sorting leaves the caller's order alone; 3, 1 becomes "1, 3".
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    return parts.isEmpty() ? Nothing : parts.join(QStringLiteral(", "));
}

QString lists(const QStringList &picked)
{
    QStringList parts;
    // The number is filled in first, so a "%1" inside the picked text stays as it is. A pick of
    // spaces only counts as none.
    for (qsizetype l = 0; l < picked.size(); ++l)
        parts << QStringLiteral("%1: %2").arg(l + 1).arg(
            picked[l].trimmed().isEmpty() ? Nothing : picked[l].trimmed());
    return parts.join(QStringLiteral("; "));
}

QString letters(const QStringList &words)
{
    QStringList parts;
    // Words go in unchanged, so "_" for an empty cell must already be in them.
    for (const QString &word : words)
        parts << word;
    return parts.join(QStringLiteral(", "));
}

} // namespace answerText
