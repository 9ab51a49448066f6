// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers
#pragma once

#include <QString>

// Where the lesson reads its file `name` (a task text or a help page) from.
//
// `folder/name` wins whenever anything of that name is there, even a file that cannot be
// read: a teacher's own copy always replaces the supplied one, and a broken copy is
// reported, never passed over in silence. Otherwise the installed data folder
// `<folder of executablePath>/../share/tarvelo`, found relative to the program so that a
// moved install still finds it, is used when it holds the file. Otherwise `folder/name`
// again, so that opening it fails and the caller reports "Cannot open file <name>" as
// before. An empty `folder` is the working folder: the bare name is returned.
QString dataFilePath(const QString &folder, const QString &executablePath, const QString &name);
