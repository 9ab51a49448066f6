// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classRecord.h"

#include <QHash>

// The teacher's reading of a class folder: every record file in it, each read within
// bounds; a file that cannot be used is skipped with a note, never fatal.

inline constexpr int MaxClassFiles = 20000;

struct ClassRun {
    PupilRecord record;
    QDateTime changed; // when the file last changed, by the folder's clock
};

struct FolderNote {
    QString file; // cleaned, fit to show
    QString text;
};

struct ClassSnapshot {
    QList<ClassRun> runs; // by start time, then pupil
    QList<FolderNote> notes;
    QString folderError; // the folder itself cannot be read
};

// Reads the folder again and again; a file whose size and time have not changed since
// the last scan is not read again.
class ClassFolderReader
{
public:
    explicit ClassFolderReader(const QString &folder) : m_folder(folder) {}
    ClassSnapshot scan();
    QString folder() const { return m_folder; }

private:
    struct Cached {
        qint64 size = -1;
        QDateTime modified;
        std::optional<PupilRecord> record;
        QString note;
    };
    QString m_folder;
    QHash<QString, Cached> m_cache;
};

// One record file read and judged: the record, or a note why not.
RecordParse readRecordFile(const QString &path, const QString &fileName);
