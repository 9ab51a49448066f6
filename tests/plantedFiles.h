// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// What a classmate can leave at a name the program writes, for the tests of the writer:
// "link to a file", "link to nothing", "link to a folder", "named pipe", "folder" and
// "classmate's file" (root only: a file given to another account).

inline constexpr uid_t ClassmateUid = 54321;
// What the pupil's own file behind a planted link holds, and must hold after.
extern const QByteArray VictimBytes;

QStringList plantedKinds();

// Plants `kind` at `path`; a link points at `victim` (made a file of the pupil's own for
// "link to a file", a folder for "link to a folder").
bool plant(const QString &kind, const QString &path, const QString &victim);

// The planted thing as it was: the same kind, a link pointing where it did, the victim
// and a classmate's file unchanged. Fails the running test otherwise.
void verifyUntouched(const QString &kind, const QString &path, const QString &victim);

// Small file helpers of these tests.
QByteArray contentOf(const QString &path);
bool put(const QString &path, const QByteArray &bytes);
struct stat lstatOf(const QString &path);     // st_mode 0 when nothing is there
QStringList entriesOf(const QString &folder); // every entry, hidden ones too, by name
