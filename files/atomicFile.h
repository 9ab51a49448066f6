// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one writer of every file the program writes: records, reports, the outbox, the
// teacher's CSV and PDF. A file is written whole or not at all, and never through a link:
//
// - a new file with a random name is created in the target's folder (exclusive create, no
//   link followed), its mode set explicitly (not left to the umask);
// - the bytes are written unbuffered, every error checked (a full disk, a quota and a
//   file-size limit fail here, never silently at a later flush), the file synced and closed;
// - it is renamed over the target: a link at the target's name is replaced, never written
//   through, and whoever reads the target sees the old file or the new one, nothing between.
//
// On any failure the temporary file is removed and the old file stays as it was.

// Whose name the target is, and so what may stand there before.
enum class WriteTarget {
    // A folder others write too (the class folder, the outbox): the target may be absent
    // or a regular file of this account; a link, pipe, folder, device or another account's
    // file is left alone and the write fails. The file is made rw-r----- (owner and the
    // folder's group; where the folder is set-group-ID, the system gives it that group).
    SharedFolder,
    // A path the user chose in a file dialog: a regular file there is replaced whoever owns
    // it, and keeps its permissions; a link there is replaced by the file, not followed. A
    // new file gets the usual permissions (0666 less the umask).
    ChosenPath,
};

enum class WriteProblem {
    None,
    FolderMissing, // the folder is not there, or is no folder
    NotPermitted,  // no right to create or replace a file there (a read-only folder or disk)
    BadName,       // the name is too long or otherwise refused by the file system
    TargetRefused, // the target's name holds something the write may not replace
    NoSpace,       // the disk or the quota is full, or the file-size limit is reached
    Failed,        // any other error of the system (input/output, a network share gone)
};

struct FileWrite {
    WriteProblem problem = WriteProblem::None;
    int systemError = 0; // errno of the failing call; 0 where the writer itself refused

    bool ok() const { return problem == WriteProblem::None; }
    // What went wrong in the program's words, with the system's message in parentheses:
    // "диск заполнен или достигнут предел размера файла (File too large)". Empty when ok.
    QString reason() const;
};

// Writes `bytes` as `name` in `folder` as described above. `name` is a bare file name.
// The folder itself is never created: an absent share must not become a local folder.
FileWrite writeFileAtomically(const QString &folder, const QString &name, const QByteArray &bytes,
                              WriteTarget target = WriteTarget::SharedFolder);

// Tests only: how temporary files are made. `names`: the names to try, in order (empty: the
// random ones); a name that exists already, whatever it is, is skipped for the next one.
// `named`: always the named temporary file, as on a file system without nameless ones.
// `{}` restores the usual.
struct TemporaryFilesForTests {
    std::function<QString(int attempt)> names;
    bool named = false;
};
void setTemporaryFilesForTests(TemporaryFilesForTests how);
