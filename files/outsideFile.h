// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QString>

// One reader for every file the program takes from outside: task texts, help pages, their
// pictures and style sheets, class records. Whatever stands at the path (a pipe without a
// writer, a device, a socket, a folder, a link to any of them, a file of gigabytes), the
// reader returns at once with at most `maxBytes` bytes or a reason, never waiting and never
// reading without bound.

enum class OutsideFileProblem {
    None,       // read
    Missing,    // nothing at the path (or a link to nothing)
    NotRegular, // a folder, pipe, socket or device: refused unread
    Unreadable, // no right to read it, or reading failed
};

struct OutsideFile {
    QByteArray bytes; // at most maxBytes
    bool cut = false; // the file held more than maxBytes; `bytes` are its first maxBytes
    OutsideFileProblem problem = OutsideFileProblem::None;
    qint64 owner = -1; // the user id owning the file read (from the open descriptor); -1 unread

    bool ok() const { return problem == OutsideFileProblem::None; }
};

// Reads at most `maxBytes` bytes of the regular file at `path`, links followed. The file is
// opened without waiting (O_NONBLOCK), checked on the open descriptor (so it cannot be
// swapped between check and read) and read until `maxBytes` + 1 bytes or its end, whatever
// size it claims.
OutsideFile readOutsideFile(const QString &path, qint64 maxBytes);

// What went wrong, in the program's words, to follow "Файл <name> ": e.g. "не найден".
// Empty for OutsideFileProblem::None.
QString outsideFileProblemText(OutsideFileProblem problem);
