// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "files/cleanedText.h"

namespace
{
bool dropped(char32_t c)
{
    if (c == QChar::ReplacementCharacter) return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}
} // namespace

QString cleanedText(const QString &text, qsizetype limit)
{
    limit = qMax<qsizetype>(limit, 0);
    QString out;
    out.reserve(qMin(text.size(), limit + 2));
    bool space = false; // a space is due before the next character kept
    // Only as much of the text is read as can still be kept, however long it is.
    for (qsizetype i = 0; i < text.size() && out.size() <= limit;) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        i += units;
        if (QChar::isSpace(c)) {
            space = !out.isEmpty();
            continue;
        }
        if (dropped(c)) continue;
        if (space) out += QLatin1Char(' ');
        space = false;
        if (units == 2) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    if (out.size() > limit) {
        out.truncate(limit);
        if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
        if (!out.isEmpty() && out.back() == QLatin1Char(' ')) out.chop(1);
    }
    return out;
}
