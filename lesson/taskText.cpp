// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "lesson/taskText.h"

#include <QStringDecoder>

QString taskTextCutNote()
{
    return QStringLiteral("[Текст задания слишком длинный: показан только его первый мегабайт.]");
}

QString taskTextLinesCutNote()
{
    return QStringLiteral("[Текст задания слишком длинный: показаны только его первые %1 строк.]")
        .arg(TaskTextMaxLines);
}

QString taskTextFromBytes(const OutsideFile &file)
{
    QStringDecoder decoder("windows-1251");
    QString text = decoder.decode(file.bytes);
    // Every line of the file is a line of the memo, whatever its line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The end of the last line the memo is given, if more follows it.
    qsizetype end = -1;
    for (qsizetype lines = 0; lines < TaskTextMaxLines; ++lines) {
        end = text.indexOf(QLatin1Char('\n'), end + 1);
        if (end < 0) break;
    }
    const bool tooManyLines = end >= 0 && end + 1 < text.size();
    if (tooManyLines) text.truncate(end + 1);
    if (tooManyLines || file.cut) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
        text += tooManyLines ? taskTextLinesCutNote() : taskTextCutNote();
    }
    return text;
}

QString breakOverlongLines(const QString &text, qsizetype longest)
{
    if (longest < 2) return text;
    QString out;
    out.reserve(text.size() + text.size() / (longest / 2) + 1);
    // Positions in `out`: where the current line starts and its last space, if any. Only
    // the current line is ever searched or moved, so each character costs a bounded time.
    qsizetype lineStart = 0;
    qsizetype lastSpace = -1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += c;
            lineStart = out.size();
            lastSpace = -1;
            continue;
        }
        if (out.size() - lineStart == longest) {
            // The line is full and goes on: break it after a space in its second half,
            // else hard here. What follows the break (under half a line) starts the next.
            const qsizetype cut = lastSpace >= lineStart + longest / 2 ? lastSpace + 1 : out.size();
            out.insert(cut, QLatin1Char('\n'));
            lineStart = cut + 1;
            lastSpace = -1;
        }
        if (c == QLatin1Char(' ')) lastSpace = out.size();
        out += c;
    }
    return out;
}
