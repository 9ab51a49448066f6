// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QString>

// Reading a file that someone else put in the class folder: a regular file only (a FIFO
// or a device never blocks the reader), opened without waiting, at most `limit` bytes.
struct ClassFileRead {
    enum Status { Ok, Missing, NotRegular, TooBig, Unreadable };
    Status status = Unreadable;
    QByteArray bytes;
    qint64 owner = -1; // the account owning the file read; -1 unknown
};

// The one place the class folder's and the outbox's files are read; everything else goes
// through it, on top of the program's one reader of outside files (files/outsideFile.h).
ClassFileRead readClassFile(const QString &path, qsizetype limit);
