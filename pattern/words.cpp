// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "pattern/words.h"

namespace pattern
{

// Uppercases a text's first letter and picks the Russian plural for an error count.
QString capitalised(QString text)
{
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QString errorCountText(int count)
{
    // The last two digits matter too: 21 gives "ошибка", but 11 and 12 keep "ошибок".
    const int last = count % 10, lastTwo = count % 100;
    QString word = QStringLiteral("ошибок");
    if (last == 1 && lastTwo != 11)
        word = QStringLiteral("ошибка");
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = QStringLiteral("ошибки");
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

} // namespace pattern
