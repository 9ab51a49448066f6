// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classRecord.h"
#include "classroom/classSettings.h"

#include <QStringList>

#include <QHash>

// The teacher's reading of a class folder: every record file in it, each read within
// bounds; a file that cannot be used is skipped with a note, never fatal.

inline constexpr int MaxClassFiles = 20000;

// What the record's content bears out (classSummary.h, checkRecordContent).
struct ContentCheck {
    std::optional<int> patternScore; // by checking the record's drawing again
    QStringList disagreements;       // in Russian, fit to show
    bool otherVariant = false;       // the drawing is another variant's tray, checked again
    QByteArray contentHash;          // SHA-256 of the record as the program writes it
};

// What the teacher's side made of a run (classSummary.h, judgeRuns): the mark worked out
// from the record's content, and why the record is not trusted, if it is not.
struct RunVerdict {
    bool judged = false;
    int mark = 0;
    std::optional<int> patternScore; // by checking the record's drawing again
    QStringList disagreements;       // stored results that the content does not bear out
    bool otherAccount = false; // "изменена другой учётной записью"
    bool otherVariant = false; // the drawing is another variant's tray (ContentCheck)
    bool accepted = false;     // the teacher has accepted this very content
    QString fingerprint;       // of the content and its file's owner, for acceptance

    bool doubtful() const { return otherAccount || !disagreements.isEmpty(); }
    // Counts in the marks, the chart and the pattern picture.
    bool counts() const { return !doubtful() || accepted; }
};

struct ClassRun {
    PupilRecord record;
    QDateTime changed; // when the file last changed, by the folder's clock
    qint64 owner = -1; // the account owning the file; -1 unknown
    std::optional<ContentCheck> content;
    RunVerdict verdict;
};

struct FolderNote {
    QString file; // cleaned, fit to show
    QString text;
};

struct ClassSnapshot {
    QList<ClassRun> runs; // by start time, then pupil
    QList<FolderNote> notes;
    QString folderError; // the folder itself cannot be read
    // The class's list (roster.csv in the folder), if the teacher put one there.
    std::optional<QList<RosterEntry>> roster;
};

// The note of a record file the teacher's account has no right to read.
inline const QString UnreadableRecordNote = QStringLiteral("файл нельзя прочитать");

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
        qint64 owner = -1;
    };
    QString m_folder;
    QHash<QString, Cached> m_cache;
};

// One record file read and judged: the record, or a note why not.
RecordParse readRecordFile(const QString &path, const QString &fileName);
