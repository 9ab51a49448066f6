// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "files/outsideFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// How a task text is prepared for the task memo. A task text is a short page: it is read
// with the reader of outside files (readOutsideFile, at most TaskTextLimit bytes), so that a
// file of any size, a pipe or a device in its place neither freezes nor blocks the window.

// The most that is read of a task text; what lies beyond is not shown.
inline constexpr qint64 TaskTextLimit = 1024 * 1024;

// The longest line the memo is given: longer lines are broken (see breakOverlongLines).
inline constexpr qsizetype LongestMemoLine = 4096;

// The most lines the memo is given: each line is a block of the memo, some 450 bytes
// however short, so a megabyte of line ends alone would take 450 MB (bench_taskText). A
// task text is a few lines; what lies beyond is not shown.
inline constexpr qsizetype TaskTextMaxLines = 1000;

// The line the memo ends with when the file was longer than what was read.
QString taskTextCutNote();
// The line the memo ends with when the text had more lines than the memo is given.
QString taskTextLinesCutNote();

// The text of a task file for the memo: decoded from Windows-1251, every line end one
// '\n', at most TaskTextMaxLines lines, and, when the file was cut or had more lines, the
// note that says so as its last line.
QString taskTextFromBytes(const OutsideFile &file);

// Breaks every line longer than `longest` characters after its last space in the second
// half of the `longest` characters, or hard at `longest` if that half has no space. Only
// line ends are added; no character is lost. Linear in the length of the text.
QString breakOverlongLines(const QString &text, qsizetype longest = LongestMemoLine);
